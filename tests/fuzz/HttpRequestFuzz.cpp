// Arbitrary bytes from a client to the HTTP host: the host's own connection
// code and Poco's request parsing serve one loopback connection on which
// the bytes were sent and the sending side ended. What comes back must be a
// row of whole HTTP responses with the statuses the host gives, one 200 for
// each request the module (a recording stand-in) ran, and no body handed to
// the module beyond the limit.
#include "HostConnection.h"

#include <Poco/Exception.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/TCPServerConnection.h>
#include <Poco/String.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t bodyLimit = 4096;
// Sent before anything is read: what fits the loopback buffers.
constexpr std::size_t maxInput = 64 * 1024;

std::vector<std::size_t> moduleBodies;

HttpAnswer recordingModule(const WebRequest& request)
{
    moduleBodies.push_back(request.body.size());
    return {200, "text/plain", ""};
}

struct Host {
    Host()
    {
        HttpHostSettings settings;
        settings.maxBodyBytes = bodyLimit;
        settings.ioTimeout = 200ms;
        context = std::make_shared<HostContext>(settings, recordingModule);
        factory = std::make_unique<HostConnectionFactory>(context, hostServerParams(settings, 1, 1));
        listener.bind(Poco::Net::SocketAddress("127.0.0.1", 0), true);
        listener.listen();
    }
    std::shared_ptr<HostContext> context;
    std::unique_ptr<HostConnectionFactory> factory;
    Poco::Net::ServerSocket listener;
};

std::string receiveAll(Poco::Net::StreamSocket& socket)
{
    std::string received;
    char buffer[16384];
    for (;;) {
        const int n = socket.receiveBytes(buffer, sizeof buffer);
        if (n <= 0)
            return received;
        received.append(buffer, static_cast<std::size_t>(n));
    }
}

// What the host sent for the input at hand, shown when a check fails.
std::string answered;

void check(bool condition)
{
    if (condition)
        return;
    std::fprintf(stderr, "the host answered (%zu bytes):\n%s\n", answered.size(), answered.c_str());
    std::abort();
}

// Walks the responses; returns how many had status 200.
int checkResponses(const std::string& output)
{
    static const std::set<int> statuses {100, 200, 400, 413, 501, 505};
    int ok = 0;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t headEnd = output.find("\r\n\r\n", at);
        check(headEnd != std::string::npos);
        const std::string head = Poco::toLower(output.substr(at, headEnd + 2 - at));
        check(head.rfind("http/1.1 ", 0) == 0 || head.rfind("http/1.0 ", 0) == 0);
        check(head.size() > 12 && head[12] == ' ');
        const int status = std::atoi(head.substr(9, 3).c_str());
        check(statuses.count(status) == 1);
        at = headEnd + 4;
        if (status == 100)
            continue;
        ok += status == 200;
        const std::size_t lengthAt = head.find("\r\ncontent-length: ");
        const bool closes = head.find("\r\nconnection: close\r\n") != std::string::npos;
        if (lengthAt == std::string::npos) {
            // Poco's own refusal of a head it cannot read: nothing after it.
            check(closes && status == 400);
            return ok;
        }
        const std::size_t length = std::strtoull(head.c_str() + lengthAt + 18, nullptr, 10);
        // An answer to HEAD keeps the length of the body it leaves out.
        if (at + length > output.size()) {
            check(closes);
            return ok;
        }
        at += length;
        if (status != 200)
            check(closes && at == output.size());
    }
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    if (size > maxInput)
        return 0;
    moduleBodies.clear();
    Poco::Net::StreamSocket client(host.listener.address());
    Poco::Net::StreamSocket served = host.listener.acceptConnection();
    std::size_t sent = 0;
    while (sent < size)
        sent += static_cast<std::size_t>(client.sendBytes(data + sent, static_cast<int>(size - sent)));
    client.shutdownSend();
    {
        const std::unique_ptr<Poco::Net::TCPServerConnection> connection(host.factory->createConnection(served));
        try {
            connection->run();
        } catch (const Poco::Exception&) {
            // Reported and dropped by Poco's server in the same way.
        }
        served.close();
    }
    answered = receiveAll(client);
    check(checkResponses(answered) == static_cast<int>(moduleBodies.size()));
    for (const std::size_t body : moduleBodies)
        check(body <= bodyLimit);
    return 0;
}
