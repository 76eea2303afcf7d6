#include "WebRequestHandler.h"

#include "BodyFraming.h"
#include "XmlText.h"

#include <Poco/Buffer.h>
#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/HTTPServerSession.h>
#include <Poco/URI.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <istream>
#include <variant>

using namespace std::chrono;
using Poco::Net::HTTPRequest;
using Poco::Net::HTTPResponse;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

namespace {

constexpr milliseconds lingerAfterRefusal {1000};

// A failure before the web module could answer, in the form of its fixed
// fault document, so that SOAP clients show the text.
HttpAnswer faultAnswer(int status, const std::string& text)
{
    return {status, "text/xml; charset=\"utf-8\"",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
            htmlEscaped(std::string_view(text)) +
            "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>"};
}

// Sends the answer at once, so that the connection may be closed after it.
void send(const HTTPServerRequest& request, HTTPServerResponse& response, const HttpAnswer& answer)
{
    response.setStatusAndReason(static_cast<HTTPResponse::HTTPStatus>(answer.status));
    if (!answer.contentType.empty())
        response.setContentType(answer.contentType);
    response.setContentLength64(static_cast<Poco::Int64>(answer.body.size()));
    std::ostream& out = response.send();
    if (request.getMethod() != Poco::Net::HTTPRequest::HTTP_HEAD)
        out.write(answer.body.data(), static_cast<std::streamsize>(answer.body.size()));
    out.flush();
}

bool plainHostAndPort(const std::string& host)
{
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']' || c == '%';
    });
}

bool servedVersion(const std::string& version)
{
    return version == HTTPRequest::HTTP_1_0 || version == HTTPRequest::HTTP_1_1;
}

// Whether the client has stopped sending (or the connection broke).
bool inputEnded(HTTPServerRequest& request)
{
    auto* impl = dynamic_cast<Poco::Net::HTTPServerRequestImpl*>(&request);
    try {
        return impl && impl->socket().poll(Poco::Timespan(0), Poco::Net::Socket::SELECT_READ) &&
            impl->socket().available() == 0;
    } catch (const Poco::Exception&) {
        return true;
    }
}

enum class Body { Whole, TooLarge, Incomplete };

// Reads the body as framed, but never more than `limit` bytes.
Body readBody(HTTPServerRequest& request, const BodyFraming::Framing& framing, std::size_t limit, std::string& body)
{
    // A request with neither a length nor chunks has no body; Poco would
    // read until the client closes.
    if (std::holds_alternative<BodyFraming::NoBody>(framing))
        return Body::Whole;
    const auto* length = std::get_if<BodyFraming::Length>(&framing);
    if (length)
        body.reserve(static_cast<std::size_t>(length->bytes));
    std::istream& in = request.stream();
    std::string chunk(64 * 1024, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        body.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (body.size() > limit)
            return Body::TooLarge;
    }
    if (in.bad() || (length && body.size() < length->bytes))
        return Body::Incomplete;
    // Poco ends a chunked body quietly where the input ends; one that the
    // client's end cut short is not what it meant (a client that stops
    // sending right after a whole chunked body is taken the same way).
    if (!length && inputEnded(request))
        return Body::Incomplete;
    return Body::Whole;
}

// Whether bytes came beyond the body before it was answered: a client whose
// length was short of what it sent, or one smuggling a second request
// behind the first. Either way the body is not what the client meant; what
// the check takes from Poco's buffer goes with the connection.
bool bytesBeyondBody(HTTPServerRequest& request)
{
    auto* impl = dynamic_cast<Poco::Net::HTTPServerRequestImpl*>(&request);
    if (!impl)
        return false;
    Poco::Buffer<char> buffered(0);
    impl->session().drainBuffer(buffered);
    try {
        return buffered.size() > 0 || impl->socket().available() > 0;
    } catch (const Poco::Exception&) {
        return true; // broken: nobody to answer, and nothing runs
    }
}

bool hasBody(const BodyFraming::Framing& framing)
{
    const auto* length = std::get_if<BodyFraming::Length>(&framing);
    return std::holds_alternative<BodyFraming::Chunked>(framing) || (length && length->bytes > 0);
}

class WebRequestHandler : public Poco::Net::HTTPRequestHandler {
public:
    WebRequestHandler(const HostContext& context, ConnectionRegistry::Ticket& ticket)
        : _context(context)
        , _ticket(ticket)
    {
    }

    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override
    {
        const HttpHostSettings& settings = _context.settings;
        _ticket.setDeadline(steady_clock::now() + settings.requestTimeout);
        handle(request, response);
        _ticket.setDeadline(steady_clock::now() + settings.keepAliveTimeout + settings.headTimeout);
    }

private:
    void handle(HTTPServerRequest& request, HTTPServerResponse& response)
    {
        if (_ticket.closed()) {
            // Poco takes a head cut short by the shutdown for a whole one.
            response.setKeepAlive(false);
            return;
        }
        // Poco takes any third word of the request line for the version and
        // would answer in it.
        if (!servedVersion(request.getVersion())) {
            response.setVersion(HTTPRequest::HTTP_1_1);
            const std::string& version = request.getVersion();
            const bool http = version.size() == 8 && version.rfind("HTTP/", 0) == 0 &&
                std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.' &&
                std::isdigit(static_cast<unsigned char>(version[7]));
            refuse(request, response, http ? 505 : 400, http ? "HTTP version not supported" : "Not an HTTP request");
            return;
        }
        WebRequest web;
        web.method = request.getMethod();
        try {
            const Poco::URI uri(request.getURI());
            web.path = uri.getPath().empty() ? "/" : uri.getPath();
            web.query = uri.getRawQuery();
        } catch (const Poco::SyntaxException&) {
            response.setKeepAlive(false);
            send(request, response, {400, "text/plain; charset=utf-8", "Bad request URI"});
            return;
        }
        if (request.has("SOAPAction"))
            web.soapAction = request.get("SOAPAction");
        web.baseUrl = requestBaseUrl(request);

        const std::size_t limit = _context.settings.maxBodyBytes;
        const BodyFraming::Framing framing = BodyFraming::of(request, limit);
        if (const auto* refused = std::get_if<BodyFraming::Refused>(&framing)) {
            refuse(request, response, refused->status, refused->reason);
            return;
        }
        switch (readBody(request, framing, limit, web.body)) {
        case Body::Whole: break;
        case Body::TooLarge: refuse(request, response, 413, tooLargeText()); return;
        case Body::Incomplete:
            // The client went away or ran out of time: nobody to answer.
            response.setKeepAlive(false);
            return;
        }
        if (hasBody(framing) && bytesBeyondBody(request)) {
            refuse(request, response, 400, "Bytes beyond the end of the request body");
            return;
        }

        HttpAnswer answer;
        try {
            answer = _context.handler(web);
        } catch (const std::exception& error) {
            answer = faultAnswer(500, error.what());
        } catch (...) {
            answer = faultAnswer(500, "Internal error");
        }
        send(request, response, answer);
    }

    std::string tooLargeText() const
    {
        return "Request body too large (at most " + std::to_string(_context.settings.maxBodyBytes) + " bytes)";
    }

    // Answers without executing the request and closes: what follows its
    // head is not read, so the connection cannot go on.
    void refuse(HTTPServerRequest& request, HTTPServerResponse& response, int status, const std::string& reason)
    {
        response.setKeepAlive(false);
        send(request, response, faultAnswer(status, reason));
        if (auto* impl = dynamic_cast<Poco::Net::HTTPServerRequestImpl*>(&request))
            closeGracefully(impl->socket(), lingerAfterRefusal);
    }

    const HostContext& _context;
    ConnectionRegistry::Ticket& _ticket;
};

} // namespace

WebRequestHandlerFactory::WebRequestHandlerFactory(
    std::shared_ptr<HostContext> context, std::unique_ptr<ConnectionRegistry::Ticket> ticket)
    : _context(std::move(context))
    , _ticket(std::move(ticket))
{
}

Poco::Net::HTTPRequestHandler* WebRequestHandlerFactory::createRequestHandler(const HTTPServerRequest& request)
{
    // Poco answers "Expect: 100-continue" after this, in the request's
    // version: a request in none that we serve gets no interim answer, only
    // its refusal. The request is Poco's own, not a constant.
    if (!servedVersion(request.getVersion()))
        const_cast<HTTPServerRequest&>(request).erase("Expect");
    return new WebRequestHandler(*_context, *_ticket);
}

std::string requestBaseUrl(const HTTPServerRequest& request)
{
    if (request.has("Host")) {
        std::string host = request.get("Host");
        host.erase(0, host.find_first_not_of(" \t"));
        host.erase(host.find_last_not_of(" \t") + 1);
        if (plainHostAndPort(host))
            return "http://" + host;
    }
    return "http://" + request.serverAddress().toString();
}
