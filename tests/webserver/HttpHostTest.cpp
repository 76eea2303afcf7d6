// The HTTP host on loopback, with a recording stand-in for the web module:
// what reaches the module, what goes back, and how the host deals with
// bodies too large, clients too slow, ports taken and IPv6.
#include "HttpHost.h"
#include "HttpTestClient.h"
#include "SoapTestClient.h"

#include <Poco/Net/IPAddress.h>
#include <Poco/Net/ServerSocket.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

class HttpHostTest : public ::testing::Test {
protected:
    void start(HttpHostSettings settings = {})
    {
        // The port is overwritten even when the caller set one, so tests never compete for a fixed
        // port.
        settings.port = 0;
        // The request is recorded inside its own block, so the lock is released before answer
        // runs. An answer that throws never leaves the mutex held.
        host = std::make_unique<THttpHost>(settings, [this](const WebRequest& request) {
            {
                std::lock_guard lock(mutex);
                received.push_back(request);
            }
            // When no answer was set, every request gets 200 with "ok".
            return answer ? answer(request) : HttpAnswer {200, "text/plain", "ok"};
        });
        ASSERT_EQ(host->start(), std::nullopt);
        // A nonzero port confirms that the host actually bound.
        ASSERT_NE(host->port(), 0);
    }

    std::vector<WebRequest> requests()
    {
        std::lock_guard lock(mutex);
        return received;
    }

    // The base URL the module should see when the client gives no usable Host: loopback with the
    // bound port.
    std::string ownAddress() const { return "http://127.0.0.1:" + std::to_string(host->port()); }

    // Set before start(): the module's answer.
    std::function<HttpAnswer(const WebRequest&)> answer;
    std::unique_ptr<THttpHost> host;
    std::mutex mutex;
    std::vector<WebRequest> received;
};

TEST_F(HttpHostTest, HandsTheWholeRequestToTheModule)
{
    // All 256 byte values, including NUL and bytes above 127, to show that the body reaches the
    // module unchanged.
    std::string everyByte;
    for (int c = 0; c < 256; ++c)
        everyByte += static_cast<char>(c);
    // soapAction is nullopt when the header is absent, and "" when the header is sent empty. The
    // module is expected to tell the two apart.
    struct Case {
        HttpCall call;
        std::string path;
        std::string query;
        std::optional<std::string> soapAction;
    };
    // %49 in the path arrives decoded as "/wsdl/Ivantlo", while the query "a=%20b" is handed on as
    // sent. The 300000-byte case sets the call's trailing flag, the same one the body-limit test
    // uses for its chunked upload.
    const std::vector<Case> cases = {
        {{"GET", "/"}, "/", "", std::nullopt},
        {{"GET", "/soap/Ivantlo?intf=Ivantlo&types=1"}, "/soap/Ivantlo", "intf=Ivantlo&types=1", std::nullopt},
        {{"POST", "/soap", {{"SOAPAction", "\"urn:vantloIntf-Ivantlo#getroomcount\""}}, "<Envelope/>"}, "/soap", "",
            "\"urn:vantloIntf-Ivantlo#getroomcount\""},
        {{"POST", "/soap/Ivantlo", {{"SOAPAction", ""}}, "<Envelope/>"}, "/soap/Ivantlo", "", ""},
        {{"POST", "/soap/Ivantlo", {}, everyByte}, "/soap/Ivantlo", "", std::nullopt},
        {{"POST", "/soap/Ivantlo", {}, std::string(300000, 'x'), true}, "/soap/Ivantlo", "", std::nullopt},
        {{"PUT", "/wsdl/%49vantlo?a=%20b"}, "/wsdl/Ivantlo", "a=%20b", std::nullopt},
    };
    start();
    // One session serves every case, so the single connection counted at the end shows that
    // keep-alive held, even across the large body.
    Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.call.method + " " + c.call.path);
        EXPECT_EQ(exchange(session, c.call).body, "ok");
        // Each exchange must add exactly one request, so no case is dropped or delivered twice.
        ASSERT_EQ(requests().size(), i + 1);
        const WebRequest seen = requests().back();
        EXPECT_EQ(seen.method, c.call.method);
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.query, c.query);
        EXPECT_EQ(seen.soapAction, c.soapAction);
        EXPECT_EQ(seen.body, c.call.body);
        EXPECT_EQ(seen.baseUrl, ownAddress());
    }
    EXPECT_EQ(host->connections(), 1) << "every request on one kept-alive connection";
}

TEST_F(HttpHostTest, WritesTheModulesAnswerAndTurnsItsFailuresIntoFaults)
{
    // The /fail path throws. Its message holds angle brackets, so the fault text must survive its
    // round trip through the XML envelope.
    answer = [](const WebRequest& request) -> HttpAnswer {
        if (request.path == "/fail")
            throw std::runtime_error("broken <here>");
        return {403, "text/html; charset=\"utf-8\"", "<h1>Forbidden (403)</h1>"};
    };
    start();
    Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
    const HttpReply forbidden = exchange(session, {"GET", "/wsdl/admin"});
    EXPECT_EQ(forbidden.status, 403);
    // The module's content type, quotes included, is written back unchanged.
    EXPECT_EQ(forbidden.contentType, "text/html; charset=\"utf-8\"");
    EXPECT_EQ(forbidden.body, "<h1>Forbidden (403)</h1>");

    const HttpReply failed = exchange(session, {"POST", "/fail", {}, "x"});
    // An exception from the module becomes status 500 with a SOAP fault whose faultstring is the
    // exception's message.
    EXPECT_EQ(failed.status, 500);
    const SoapAnswer fault = readAnswer({failed.status, failed.contentType, failed.body});
    EXPECT_TRUE(fault.fault);
    EXPECT_EQ(fault.faultstring, "broken <here>");
    // The same session still gets answers after the 500, here 403 because only /fail throws.
    EXPECT_EQ(exchange(session, {"GET", "/"}).status, 403) << "the connection goes on";
}

TEST_F(HttpHostTest, BaseUrlIsTheHostTheClientNamed)
{
    start();
    const std::string own = ownAddress();
    // A host name, an IPv4 or bracketed IPv6 address, with or without a port, is taken as given. A
    // value holding quotes or angle brackets, or an empty one, falls back to the host's own
    // address.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"zolvo.example:8080", "http://zolvo.example:8080"},
        {"192.168.1.20:8080", "http://192.168.1.20:8080"},
        {"[2001:db8::7]:8080", "http://[2001:db8::7]:8080"},
        {"zolvo.example", "http://zolvo.example"},
        {"\"><script>", own},
        {"", own},
    };
    for (const auto& [hostHeader, baseUrl] : cases) {
        SCOPED_TRACE(hostHeader);
        RawClient client(host->port());
        // Connection: close makes the host end the connection after answering, so readUntilClosed
        // returns.
        client.send("GET /wsdl/Ivantlo HTTP/1.1\r\nHost: " + hostHeader + "\r\nConnection: close\r\n\r\n");
        ASSERT_TRUE(client.readUntilClosed());
        EXPECT_EQ(requests().back().baseUrl, baseUrl);
    }
    RawClient oldClient(host->port());
    // HTTP/1.0 without any Host header also gets the host's own address.
    oldClient.send("GET / HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(oldClient.readUntilClosed());
    EXPECT_EQ(requests().back().baseUrl, own) << "no Host header at all";
}

// Poco takes any third word of the request line for the version; the host
// answers only HTTP/1.0 and 1.1, and always in a version that is HTTP.
TEST_F(HttpHostTest, RefusesRequestsInNoVersionItServes)
{
    start();
    // A third word that is not HTTP is answered 400. HTTP/2.0 is answered 505 (version not
    // supported). With Expect: 100-continue the refusal must come without an interim Continue,
    // which would invite the client to send its body.
    const std::vector<std::pair<std::string, int>> cases = {
        {"HEAD / HQTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505},
        {"POST /soap POST/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nab", 400},
    };
    for (const auto& [request, status] : cases) {
        SCOPED_TRACE(request);
        RawClient client(host->port());
        client.send(request);
        const auto got = client.readUntilClosed();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->rfind("HTTP/1.1 " + std::to_string(status) + " ", 0), 0u) << *got;
        EXPECT_EQ(got->find("Continue"), std::string::npos) << "no interim answer";
    }
    // None of the refused requests reached the module.
    EXPECT_TRUE(requests().empty());
}

TEST_F(HttpHostTest, ServesIpv6Loopback)
{
    start();
    // The test is skipped, not failed, on a system without IPv6.
    if (!host->listensOnIpv6())
        GTEST_SKIP() << "the system offers no IPv6";
    HttpReply reply;
    try {
        // A Poco exception here means there is no usable ::1, which is also grounds to skip.
        reply = httpCall(host->port(), {"GET", "/"}, "::1");
    } catch (const Poco::Exception& error) {
        GTEST_SKIP() << "no IPv6 loopback: " << error.displayText();
    }
    EXPECT_EQ(reply.body, "ok");
    // An IPv6 base URL is written with the address in brackets, as URLs require.
    EXPECT_EQ(requests().back().baseUrl, "http://[::1]:" + std::to_string(host->port()));
}

TEST_F(HttpHostTest, RefusesABodyBeyondTheLimitWithoutReadingIt)
{
    HttpHostSettings settings;
    settings.maxBodyBytes = 1000;
    start(settings);

    // Exactly 1000 bytes is still accepted. The limit refuses only what goes beyond it.
    EXPECT_EQ(httpCall(host->port(), {"POST", "/soap", {}, std::string(1000, 'a')}).body, "ok") << "at the limit";
    EXPECT_EQ(requests().size(), 1u);

    // Only the head goes out: the answer comes although the body never does.
    RawClient declared(host->port());
    // Only a fragment of the declared 100,000,000 bytes is sent, so an answer can only come from
    // judging the declared length alone.
    declared.send("POST /soap/Ivantlo HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n<SOAP-ENV:Envelope");
    const auto refusal = declared.readUntilClosed();
    ASSERT_TRUE(refusal) << "the connection is closed after the refusal";
    EXPECT_EQ(refusal->rfind("HTTP/1.1 413", 0), 0u) << *refusal;
    // The refusal is a SOAP fault document, not bare HTML.
    EXPECT_NE(refusal->find("<faultstring>Request body too large"), std::string::npos) << *refusal;

    // A chunked body has no declared length. Its 5000 bytes are refused by count, and the
    // connection is not kept alive afterwards.
    const HttpReply chunked = httpCall(host->port(), {"POST", "/soap", {}, std::string(5000, 'a'), true});
    EXPECT_EQ(chunked.status, 413);
    EXPECT_FALSE(chunked.keepAlive);
    EXPECT_EQ(requests().size(), 1u) << "no refused request reaches the module";
}

TEST_F(HttpHostTest, DropsClientsThatStallOrTrickle)
{
    HttpHostSettings settings;
    // Each read may wait 300 ms and the whole request 1500 ms. The trickling client below keeps
    // within the first limit, so only the second can end it.
    settings.ioTimeout = 300ms;
    settings.requestTimeout = 1500ms;
    start(settings);

    // Every place taken by a client (of a machine of its own) that stopped
    // in the middle of its request.
    std::vector<std::unique_ptr<RawClient>> stalled;
    for (int i = 0; i < settings.maxConnections; ++i) {
        // Each client binds its own 127.0.1.x source address, so a limit per address refuses none
        // of them and all maxConnections places fill.
        stalled.push_back(std::make_unique<RawClient>(host->port(), "127.0.0.1", "127.0.1." + std::to_string(i + 1)));
        stalled.back()->send("GET / HTTP/1.1\r\nHo");
    }
    for (auto& client : stalled)
        EXPECT_EQ(client->readUntilClosed(), std::string()) << "closed without an answer";

    // One that sends a byte just before each read would time out.
    RawClient trickling(host->port());
    trickling.send("GET / HTTP/1.1\r\nX-Padding: ");
    bool dropped = false;
    for (int i = 0; i < 200 && !dropped; ++i) {
        std::this_thread::sleep_for(100ms);
        // The client counts as dropped when the host has closed the connection or a send fails.
        dropped = trickling.closedByServer() || !trickling.send("a");
    }
    EXPECT_TRUE(dropped) << "still served after 20 s of trickling";

    EXPECT_EQ(httpCall(host->port(), {"GET", "/"}).status, 200) << "the places are free again";
    // Only this request reached the module. Neither the stalled nor the trickling client completed
    // a head.
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(HttpHostTest, ThousandSlowClientsOfOneMachineLeaveRoomForEveryoneElse)
{
    HttpHostSettings settings;
    // Eight rounds of 250 ms plus the calls take over 2 s, so the head timeout passes while the
    // slow clients are still sending.
    settings.headTimeout = 2s;
    start(settings);

    // Clients of another machine that send their request heads a byte at a time.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 1000; ++i) {
        slow.push_back(std::make_unique<RawClient>(host->port(), "127.0.0.1", "127.0.0.2"));
        slow.back()->send("G");
    }
    // Meanwhile this machine's requests are answered, round after round.
    for (int round = 0; round < 8; ++round) {
        // Each round adds one byte, so "GEEEEEEEE" never completes a request head.
        for (auto& client : slow)
            client->send("E");
        EXPECT_EQ(httpCall(host->port(), {"GET", "/"}).status, 200) << "round " << round;
        // Connections from the slow address stay within the per-address cap. The +1 leaves room
        // for this test's own call.
        EXPECT_LE(host->connections(), settings.maxConnectionsPerAddress + 1);
        std::this_thread::sleep_for(250ms);
    }
    // Each slow client was refused, dropped or, without its head in time,
    // closed unanswered.
    for (auto& client : slow) {
        // Waits headTimeout plus 5 s, 7 s in all, for each client. An answer that is not empty
        // must be the too-many-connections refusal.
        const std::optional<std::string> got = client->readUntilClosed(settings.headTimeout + 5s);
        ASSERT_TRUE(got.has_value()) << "still open";
        if (!got->empty()) {
            EXPECT_NE(got->find(tooManyConnectionsText), std::string::npos) << *got;
        }
    }
}

TEST_F(HttpHostTest, ATakenPortFailsTheStartWithTheBindError)
{
    Poco::Net::ServerSocket ipv4Holder;
    // The holder binds the IPv4 wildcard on a free port without address reuse, so the host cannot
    // bind the same port.
    ipv4Holder.bind(Poco::Net::SocketAddress(Poco::Net::IPAddress::wildcard(Poco::Net::IPAddress::IPv4), 0), false);
    ipv4Holder.listen();
    HttpHostSettings settings;
    settings.port = ipv4Holder.address().port();
    THttpHost blocked(settings, [](const WebRequest&) { return HttpAnswer {}; });
    // A failed start gives the bind error as text and leaves the host stopped with port 0.
    EXPECT_EQ(blocked.start(), std::string("Could not bind socket. Address and port are already in use."));
    EXPECT_FALSE(blocked.running());
    EXPECT_EQ(blocked.port(), 0);

    THttpHost first(HttpHostSettings {.port = 0}, [](const WebRequest&) { return HttpAnswer {}; });
    ASSERT_EQ(first.start(), std::nullopt);
    THttpHost second(HttpHostSettings {.port = first.port()}, [](const WebRequest&) { return HttpAnswer {}; });
    // A second host on the first host's port fails with portInUseText, and the first keeps
    // serving.
    EXPECT_EQ(second.start(), std::string(portInUseText));
    EXPECT_EQ(httpCall(first.port(), {"GET", "/"}).status, 200) << "the first host is untouched";

    if (!first.listensOnIpv6())
        return;
    Poco::Net::ServerSocket ipv6Holder;
    // The last argument of bind6 makes the socket IPv6-only, so the port is taken on IPv6 alone.
    // The host must still refuse to start rather than serve on IPv4 only.
    ipv6Holder.bind6(
        Poco::Net::SocketAddress(Poco::Net::IPAddress::wildcard(Poco::Net::IPAddress::IPv6), 0), false, false, true);
    ipv6Holder.listen();
    THttpHost ipv6Blocked(
        HttpHostSettings {.port = ipv6Holder.address().port()}, [](const WebRequest&) { return HttpAnswer {}; });
    EXPECT_EQ(ipv6Blocked.start(), std::string(portInUseText)) << "taken on IPv6 only";
}

TEST_F(HttpHostTest, StopEndsKeptAliveConnectionsAndStartOpensAgain)
{
    start();
    Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
    // A 5 s timeout lets the exchange after stop() fail quickly instead of hanging.
    session.setTimeout(Poco::Timespan(5, 0));
    ASSERT_EQ(exchange(session, {"GET", "/"}).status, 200);
    host->stop();
    EXPECT_FALSE(host->running());
    // stop() also closes the kept-alive connection, so the old session's next exchange throws.
    EXPECT_THROW(exchange(session, {"GET", "/"}), Poco::Exception);

    // The same host object can be started again after stop().
    ASSERT_EQ(host->start(), std::nullopt);
    EXPECT_EQ(httpCall(host->port(), {"GET", "/"}).status, 200);
}

} // namespace
