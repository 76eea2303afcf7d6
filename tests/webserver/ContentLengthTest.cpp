// How the HTTP host takes the length of a request body, on loopback with
// raw sockets and a recording stand-in for the web module: every length it
// cannot trust is answered 4xx (or the connection closed) without the
// request reaching the module, and the host goes on answering others.
#include "HttpHost.h"
#include "HttpTestClient.h"

#include <Poco/String.h>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// One way of framing a request body: head is placed between the Host line and the blank line that
// ends the request head, and body follows that blank line byte for byte.
struct LengthCase {
    const char* what;
    std::string head; // the header lines about the body, each ending in CRLF
    std::string body;
    // When true the test shuts its sending side after the body, so the host sees the end of the
    // stream instead of waiting for more bytes.
    bool halfClose = false; // the client stops sending after the body
    // With 0 the answer must be empty: the host closes the connection without writing a status
    // line.
    int status = 0; // the answer's status; 0: closed without one
};

// gtest prints a parameter through this in failure messages, so a failing case shows its
// description and not its raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out)
{
    *out << c.what;
}

// A complete second request. Packed after a body, it would run as /smuggled if the host framed the
// body wrongly, and the check that only /other reached the module would fail.
const std::string smuggled = "GET /smuggled HTTP/1.1\r\nHost: x\r\n\r\n";

// Each case is answered with the status given or closed silently. For example, 9223372036854775807
// still fits a signed 64-bit value, so it parses and is then refused as larger than the 1000-byte
// limit (413). 9223372036854775808 no longer fits, so it is refused as malformed (400). The two
// shorter bodies declare 20 bytes and send 5, so the host waits out ioTimeout and closes.
const std::vector<LengthCase> untrustedLengths = {
    {"not a number", "Content-Length: abc\r\n", "abc", false, 400},
    {"empty", "Content-Length: \r\n", "", false, 400},
    {"negative", "Content-Length: -5\r\n", "hello", false, 400},
    {"plus sign", "Content-Length: +5\r\n", "hello", false, 400},
    {"hexadecimal", "Content-Length: 0x5\r\n", "hello", false, 400},
    {"thousands separator", "Content-Length: 1,0\r\n", "0123456789", false, 400},
    {"space inside", "Content-Length: 5 5\r\n", "hello", false, 400},
    {"space before the colon", "Content-Length : 5\r\n", "hello", false, 400},
    {"overflowing 2^63", "Content-Length: 9223372036854775808\r\n", "hello", false, 400},
    {"overflowing 2^64", "Content-Length: 18446744073709551621\r\n", "hello", false, 400},
    {"largest 64-bit number", "Content-Length: 9223372036854775807\r\n", "hello", false, 413},
    {"beyond the body limit", "Content-Length: 1001\r\n", "hello", false, 413},
    {"two lengths that differ", "Content-Length: 5\r\nContent-Length: 10\r\n", "hello", false, 400},
    {"length and chunks", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", false, 400},
    {"chunks and length", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "5\r\nhello\r\n0\r\n\r\n", false, 400},
    {"chunks named twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n",
        false, 400},
    {"unknown coding", "Transfer-Encoding: gzip\r\n", "hello", false, 501},
    {"body shorter, client waits", "Content-Length: 20\r\n", "hello", false, 0},
    {"body shorter, client stops", "Content-Length: 20\r\n", "hello", true, 0},
    {"chunks cut short, client stops", "Transfer-Encoding: chunked\r\n", "10\r\nhello", true, 0},
    {"body longer: a request behind it", "Content-Length: 5\r\n", "hello" + smuggled, false, 400},
    {"chunked body, a request behind it", "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n" + smuggled, false,
        400},
};

class ContentLength : public ::testing::TestWithParam<LengthCase> {
protected:
    void SetUp() override
    {
        HttpHostSettings settings;
        // Port 0 lets the system choose a free port. host->port() reports the chosen one.
        settings.port = 0;
        // This is the limit that the 1001 case and the largest 64-bit number exceed.
        settings.maxBodyBytes = 1000;
        // A body that stops coming ends the connection soon.
        settings.ioTimeout = 500ms;
        // The handler runs on the host's own threads, so every access to received goes through
        // mutex. Any request that reaches it is recorded and answered 200.
        host = std::make_unique<THttpHost>(settings, [this](const WebRequest& request) {
            std::lock_guard lock(mutex);
            received.push_back(request);
            return HttpAnswer {200, "text/plain", "ok"};
        });
        // start() gives nullopt on success and an error text otherwise.
        ASSERT_EQ(host->start(), std::nullopt);
    }

    // Copies the list under the lock, so the assertions work on a snapshot that the host threads
    // cannot change.
    std::vector<WebRequest> requests()
    {
        std::lock_guard lock(mutex);
        return received;
    }

    std::unique_ptr<THttpHost> host;
    std::mutex mutex;
    std::vector<WebRequest> received;
};

TEST_P(ContentLength, IsRefusedAndNothingRuns)
{
    const LengthCase& c = GetParam();
    RawClient client(host->port());
    // The case's header lines come after Host, and the extra CRLF closes the head before the body.
    ASSERT_TRUE(client.send("POST /soap/Ivantlo HTTP/1.1\r\nHost: x\r\n" + c.head + "\r\n" + c.body));
    if (c.halfClose)
        client.stopSending();

    // Others are answered while it waits.
    EXPECT_EQ(httpCall(host->port(), {"GET", "/other"}).status, 200);

    // Gives nullopt if the host still keeps the connection open after 15 s. Otherwise it gives
    // every byte received.
    const std::optional<std::string> answer = client.readUntilClosed(15s);
    ASSERT_TRUE(answer.has_value()) << "the connection is closed";
    if (c.status == 0) {
        EXPECT_EQ(*answer, "") << "closed without an answer";
    } else {
        // rfind with position 0 only matches at the start, so this is a prefix check on the status
        // line.
        EXPECT_EQ(answer->rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << *answer;
        // Lower-casing makes the header name case irrelevant. The refusal must also close the
        // connection, so that no bytes left on it are read as a further request.
        EXPECT_NE(Poco::toLower(*answer).find("\r\nconnection: close\r\n"), std::string::npos) << *answer;
    }
    // This is counted before /after is sent. Exactly one entry means that neither the refused POST
    // nor any request packed behind it ran.
    ASSERT_EQ(requests().size(), 1u) << "only the other client's request ran";
    EXPECT_EQ(requests().front().path, "/other");
    EXPECT_EQ(httpCall(host->port(), {"GET", "/after"}).status, 200) << "the host goes on";
}

// Keeps only letters and digits, because gtest needs plain identifiers. For example, "overflowing
// 2^63" becomes "overflowing263".
std::string caseName(const ::testing::TestParamInfo<LengthCase>& tested)
{
    std::string name;
    for (const char* p = tested.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Untrusted, ContentLength, ::testing::ValuesIn(untrustedLengths), caseName);

// The same framing rules leave plain lengths, a repeated equal length and
// chunks alone, keep-alive included.
TEST_F(ContentLength, TakesWhatIsPlain)
{
    RawClient client(host->port());
    // The spaces around 5 are accepted. Each request waits for its answer before the next is sent
    // on the same kept-alive connection.
    ASSERT_TRUE(client.send("POST /a HTTP/1.1\r\nHost: x\r\nContent-Length:  5 \r\n\r\nhello"));
    ASSERT_TRUE(client.waitForAnswers(1));
    // Two equal lengths are taken as one, unlike the differing pair in the refused cases.
    ASSERT_TRUE(client.send("POST /b HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc"));
    ASSERT_TRUE(client.waitForAnswers(2));
    // The coding name in other case is accepted. Connection: close makes the host end the
    // connection after the third answer, so readUntilClosed returns.
    ASSERT_TRUE(client.send(
        "POST /c HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: Chunked\r\nConnection: close\r\n\r\n2\r\nxy\r\n0\r\n\r\n"));
    const auto answers = client.readUntilClosed();
    ASSERT_TRUE(answers.has_value());
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 3u) << *answers;
    EXPECT_EQ(seen[0].body, "hello");
    EXPECT_EQ(seen[1].body, "abc");
    EXPECT_EQ(seen[2].body, "xy");
}

} // namespace
