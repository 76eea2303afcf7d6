// The web service under concurrent clients: the limit of 32 connections
// served at once, and many calls at once on a store that changes meanwhile.
#include "Cp1252.h"
#include "HttpHost.h"
#include "HttpTestClient.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "Picture.h"
#include "ServedStandInTest.h"
#include "SoapTestClient.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// One value serves as both the host's connection limit per address and the number of client
// threads in the load tests, so each load client holds a connection of its own.
constexpr int servedAtOnce = 32;
// The clients share this machine's address, each standing for a machine of its own.
const HttpHostSettings oneAddressForAll {.port = 0, .maxConnectionsPerAddress = servedAtOnce};

// The answer ignores the request, because the limit tests only look at whether a connection is
// served (200) or refused (503).
HttpAnswer fixedAnswer(const WebRequest&)
{
    return {200, "text/plain", "ok"};
}

// A 20 second timeout makes a host that neither answers nor closes fail the test instead of
// hanging it.
std::unique_ptr<Poco::Net::HTTPClientSession> heldSession(std::uint16_t port)
{
    auto session = std::make_unique<Poco::Net::HTTPClientSession>("127.0.0.1", port);
    session->setTimeout(Poco::Timespan(20, 0));
    return session;
}

TEST(WebConnectionLimit, TheConnectionBeyondThirtyTwoIsRefusedUntilOneCloses)
{
    THttpHost host(oneAddressForAll, fixedAnswer);
    // start() returns nullopt when the host started, and port 0 in the settings lets it choose a
    // free port, which port() reads back.
    ASSERT_EQ(host.start(), std::nullopt);
    const std::uint16_t port = host.port();
    std::vector<std::unique_ptr<Poco::Net::HTTPClientSession>> held;
    for (int i = 0; i < servedAtOnce; ++i) {
        held.push_back(heldSession(port));
        // exchange asks for keep-alive, so after its 200 each session stays open and keeps one of
        // the 32 places taken.
        ASSERT_EQ(exchange(*held.back(), {"GET", "/"}).status, 200);
    }
    EXPECT_EQ(host.connections(), servedAtOnce);

    // A SOAP call to the service path gets the same refusal as a plain GET, and the reply also
    // says the connection will not be kept.
    const HttpReply refused = httpCall(port, {"POST", "/soap/Ivantlo", {}, callEnvelope("getroomcount")});
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "Maximum number of concurrent connections exceeded.  Please try again later");
    EXPECT_FALSE(refused.keepAlive);
    // readUntilClosed returns nullopt if the socket is still open after ten seconds, so the host
    // must really close it after the 503; rfind at position 0 checks that the reply begins with
    // that status line.
    RawClient raw(port);
    raw.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    const auto whole = raw.readUntilClosed();
    ASSERT_TRUE(whole) << "closed after the answer";
    EXPECT_EQ(whole->rfind("HTTP/1.1 503", 0), 0u);

    // Resetting the first held session's connection frees one place, and erasing it leaves only
    // open sessions for the final loop.
    held.front()->reset();
    held.erase(held.begin());
    // The host notices the close a moment later.
    bool served = false;
    // This allows up to 200 tries 25 ms apart, about five seconds; each try has its own session,
    // which closes when httpCall returns.
    for (int attempt = 0; attempt < 200 && !served; ++attempt) {
        served = httpCall(port, {"GET", "/"}).status == 200;
        if (!served)
            std::this_thread::sleep_for(25ms);
    }
    EXPECT_TRUE(served);
    // The 31 remaining sessions were never closed and must still be served on their existing
    // connections.
    for (auto& session : held)
        EXPECT_EQ(exchange(*session, {"GET", "/"}).status, 200) << "the others go on being served";
}

// No client lets go of its connection before all 40 have an answer, so no place frees up: 32
// answers of 200 and 8 of 503 are expected.
TEST(WebConnectionLimit, OfFortyClientsArrivingTogetherThirtyTwoAreServed)
{
    THttpHost host(oneAddressForAll, fixedAnswer);
    ASSERT_EQ(host.start(), std::nullopt);
    constexpr int clients = 40;
    std::atomic<int> ok {0}, refused {0}, other {0};
    // The barrier counts all 40 threads, and a thread whose call threw still arrives, or the
    // others would wait forever.
    std::barrier allAnswered(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            // Each keeps its connection until every client has its answer.
            auto session = heldSession(host.port());
            try {
                // Any status other than 200 or 503, or a Poco exception such as a timeout, counts
                // as other, and the test allows none.
                const int status = exchange(*session, {"GET", "/"}).status;
                (status == 200 ? ok : status == 503 ? refused : other)++;
            } catch (const Poco::Exception&) {
                other++;
            }
            allAnswered.arrive_and_wait();
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ok, servedAtOnce);
    EXPECT_EQ(refused, clients - servedAtOnce);
    EXPECT_EQ(other, 0);
}

// Two whole houses the store switches between while the clients call: any
// answer that mixes them was read from a half-changed store.
struct House {
    // Rooms below this index get a description and all rooms above it are cleared.
    int rooms;
    // The name, code and model flag go to appliance 0 of room 0, the one that the load tests read
    // and switch.
    const char* lampName;
    int lampCode;
    bool oudModel;
    std::string expectedSwitch; // the first bytes of the Switch report
};
// The two houses differ in every field, so a mixed answer shows.
const House houseA {5, "Lamp in the hall", 0x11, false, "005a112305"};
const House houseB {10, "Reading lamp by the window", 0x22, true, "005a222205"};

// Writes straight into store, so callers either wrap it in one write or use a store of their own;
// room 1 is named "Room" in both houses.
void furnish(TLoadSave& store, const House& house)
{
    for (int r = 0; r < nrofRuimtes; ++r)
        store.Ruimtes[r].Omschrijving = r < house.rooms ? "Room" : "";
    Apparaat& lamp = store.Ruimtes[0].Apparaten[0];
    lamp.Omschrijving = house.lampName;
    lamp.Code = house.lampCode;
    lamp.OudModel = house.oudModel;
}

class WebServiceUnderLoad : public ServedStandInTest {
protected:
    // No thread saw a mixed answer, and every Switch report is one house's, whole.
    void expectWholeAnswersAndReports(const std::vector<std::vector<std::string>>& mistakes, int switchCalls)
    {
        // Each thread wrote only its own vector, and the failures are reported here on the main
        // thread after all joins.
        for (const auto& threadMistakes : mistakes)
            for (const std::string& mistake : threadMistakes)
                ADD_FAILURE() << mistake;
        // Exactly one report is expected per counted switch call, whether or not that call
        // answered NOERROR.
        ASSERT_TRUE(waitForTrace(static_cast<std::size_t>(switchCalls)));
        const std::vector<Report> reports = written();
        ASSERT_EQ(reports.size(), static_cast<std::size_t>(switchCalls));
        // A report of reportSize bytes is 2 * reportSize hex digits: expectedSwitch fixes the
        // first 10 and every digit after them must be 0.
        const std::string restZero(2 * reportSize - 10, '0');
        for (const Report& report : reports) {
            const std::string hex = reportToHex(report);
            EXPECT_TRUE(hex == houseA.expectedSwitch + restZero || hex == houseB.expectedSwitch + restZero) << hex;
        }
    }
};

TEST_F(WebServiceUnderLoad, EveryAnswerAndEveryReportIsWholeWhileTheStoreChanges)
{
    // The store starts as house A, and clearing the trace afterwards keeps only the reports of the
    // clients' switch calls.
    store->write([](TLoadSave& s) { furnish(s, houseA); });
    device.clearTrace();
    std::atomic<bool> stop {false};
    std::thread editor([&] {
        for (int i = 0; !stop; ++i) {
            // Each house is written whole inside one write, with i = 0 giving house B and i = 1
            // house A; yield gives the other threads room to take their turn.
            store->write([&](TLoadSave& s) { furnish(s, i % 2 ? houseA : houseB); });
            std::this_thread::yield();
        }
    });

    constexpr int rounds = 10;
    std::atomic<int> switchCalls {0};
    // There is one vector per client, indexed by c, so no two threads touch the same vector.
    std::vector<std::vector<std::string>> mistakes(servedAtOnce);
    std::vector<std::thread> clients;
    for (int c = 0; c < servedAtOnce; ++c) {
        clients.emplace_back([&, c] {
            Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
            session.setTimeout(Poco::Timespan(60, 0));
            auto expectOneOf = [&](const char* what, const QString& got, const QString& a, const QString& b) {
                if (got != a && got != b)
                    mistakes[c].push_back(std::string(what) + ": " + got.toStdString());
            };
            try {
                for (int i = 0; i < rounds; ++i) {
                    // Each answer is checked on its own, because the editor may switch houses
                    // between two calls of the same round.
                    expectOneOf("getroomcount", soapCall(session, "getroomcount").response,
                        QString::number(houseA.rooms), QString::number(houseB.rooms));
                    expectOneOf("getappname", soapCall(session, "getappname", roomApp(0, 0)).response,
                        QString::fromLatin1(houseA.lampName), QString::fromLatin1(houseB.lampName));
                    // switchCalls counts every attempt, failed ones included, and that count is
                    // the number of reports checked later.
                    if (const SoapAnswer on = soapCall(session, "apparaatAan", roomApp(0, 0)); on.error != "NOERROR")
                        mistakes[c].push_back("apparaatAan: " + on.error.toStdString());
                    switchCalls++;
                }
            } catch (const Poco::Exception& error) {
                // An exception ends this client's rounds and is recorded as a failure.
                mistakes[c].push_back("the call failed: " + error.displayText());
            }
        });
    }
    for (auto& client : clients)
        client.join();
    // The editor is stopped only after every client is done, so the store changes throughout all
    // the calls.
    stop = true;
    editor.join();

    expectWholeAnswersAndReports(mistakes, switchCalls);
}

// The store is re-created under the clients' feet, from the files of house
// A or house B, while the GUI thread renames a room and gives it a picture in
// one edit: every answer and every report belongs to one whole house.
TEST_F(WebServiceUnderLoad, ReCreatingTheStoreWhileClientsCallAndTheGuiEdits)
{
    QTemporaryDir folderA, folderB;
    // Each folder gets a private TLoadSave saved with SaveCfg, so the files that recreate reads
    // hold one whole house each.
    for (const auto& [dir, house] : {std::pair(&folderA, &houseA), std::pair(&folderB, &houseB)}) {
        TLoadSave saved(dir->path());
        furnish(saved, *house);
        saved.SaveCfg();
    }
    // The GUI loop renames room 1 to "Den" or "Study", so any of these three names is a valid
    // answer.
    const QStringList roomOneNames = {QStringLiteral("Room"), QStringLiteral("Den"), QStringLiteral("Study")};
    // The clients meet a whole house from their first call on.
    TLoadSave::setDataFolder(folderA.path());
    TLoadSave::recreate();
    device.clearTrace();

    constexpr int recreations = 100;
    std::atomic<bool> recreating {true};
    std::atomic<int> switchCalls {0};
    // The extra last vector takes the recreator thread's failures.
    std::vector<std::vector<std::string>> mistakes(servedAtOnce + 1);
    std::vector<std::thread> clients;
    for (int c = 0; c < servedAtOnce; ++c) {
        clients.emplace_back([&, c] {
            Poco::Net::HTTPClientSession session("127.0.0.1", host->port());
            session.setTimeout(Poco::Timespan(60, 0));
            auto expectOneOf = [&](const char* what, const QString& got, const QStringList& allowed) {
                if (!allowed.contains(got))
                    mistakes[c].push_back(std::string(what) + ": " + got.toStdString());
            };
            try {
                // Each client makes at least three rounds and goes on while recreations last, so
                // its calls overlap the recreations.
                for (int round = 0; round < 3 || recreating; ++round) {
                    expectOneOf("getroomcount", soapCall(session, "getroomcount").response,
                        {QString::number(houseA.rooms), QString::number(houseB.rooms)});
                    expectOneOf(
                        "getroomname", soapCall(session, "getroomname", {{"aRoom", "1"}}).response, roomOneNames);
                    expectOneOf("getappname", soapCall(session, "getappname", roomApp(0, 0)).response,
                        {QString::fromLatin1(houseA.lampName), QString::fromLatin1(houseB.lampName)});
                    if (const SoapAnswer on = soapCall(session, "apparaatAan", roomApp(0, 0)); on.error != "NOERROR")
                        mistakes[c].push_back("apparaatAan: " + on.error.toStdString());
                    switchCalls++;
                }
            } catch (const Poco::Exception& error) {
                mistakes[c].push_back("the call failed: " + error.displayText());
            }
        });
    }
    std::thread recreator([&] {
        try {
            for (int i = 0; i < recreations; ++i) {
                // i = 0 loads house B and i = 1 house A, alternating over the 100 recreations.
                TLoadSave::setDataFolder((i % 2 ? folderA : folderB).path());
                TLoadSave::recreate();
            }
        } catch (const std::exception& error) {
            mistakes[servedAtOnce].push_back(std::string("recreate failed: ") + error.what());
        }
        // This flag is cleared even after a failure, so that the GUI loop and the clients come to
        // an end.
        recreating = false;
    });

    // The GUI thread: one edit is one write, on whichever store is in use.
    const Picture picture(130, 80, 24, rgb(10, 20, 30));
    for (int i = 0; recreating; ++i) {
        // instance() is fetched again on each edit, so after a recreation the edit lands on the
        // new store; the rename and the picture go in one write.
        TLoadSave::instance()->write([&](TLoadSave& s) {
            setShortString(s.Ruimtes[1].Omschrijving, i % 2 ? QStringLiteral("Den") : QStringLiteral("Study"));
            giveRuimtePicture(s, 1, picture);
        });
        // Events posted to the main thread are handled between edits, as the GUI thread would
        // handle them.
        QCoreApplication::processEvents();
    }
    // The recreator is joined first, and the clients finish their current round once recreating is
    // false.
    recreator.join();
    for (auto& client : clients)
        client.join();

    expectWholeAnswersAndReports(mistakes, switchCalls);
}

} // namespace
