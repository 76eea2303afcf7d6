// The desktop program's save on a stop signal, cut short: a copy of `zolvo`
// offscreen in a folder of its own holding the old set of data files, an
// appliance picture changed through its web service, SIGTERM (which saves)
// and SIGKILL a random moment later, spread over the time the stop takes.
// Every data file stays whole, and recovery leaves the whole old set or the
// whole new one. ZOLVO_DESKTOP_CRASH_ROUNDS sets the number of rounds
// (tools/crash-test.sh).
#include "CrashRounds.h"
#include "RealProgram.h"
#include "TestPictures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <csignal>

namespace {

// The answer to a setImage call of appliance (0, 0) through the service.
QByteArray setImage(const QByteArray& jpeg)
{
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                            "<q1:setImage xmlns:q1=\"urn:vantloIntf-Ivantlo\"><aRoom>0</aRoom><aApp>0</aApp><aImage>" +
        jpeg.toBase64() + "</aImage></q1:setImage></soap:Body></soap:Envelope>";
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), servicePort);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("POST /soap/Ivantlo HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
                 "SOAPAction: \"urn:vantloIntf-Ivantlo#setImage\"\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    while (socket.waitForReadyRead(30000) || socket.bytesAvailable() > 0)
        answer += socket.readAll();
    return answer;
}

class DesktopCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOLVO_PROGRAM), folder.filePath(QStringLiteral("zolvo"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZOLVO_VIRTUAL_DEVICE"), folder.filePath(QStringLiteral("no-zolvo.sock")));
        // What is timed is the save, not a leak check at the end.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        jpeg = jpegFile(halves(130, 80, rgb(200, 30, 30), rgb(30, 30, 200)));
    }

    void TearDown() override
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
    }

    // When the save begins and ends after SIGTERM.
    struct SaveTimes {
        std::chrono::microseconds begins {};
        std::chrono::microseconds ends {};
    };

    // Starts the program on `files`, changes the picture and stops it with
    // SIGTERM, and SIGKILL after `killAfter` unless it is nullopt.
    SaveTimes stopRound(const FileBytes& files, std::optional<std::chrono::microseconds> killAfter = std::nullopt)
    {
        resetDataFiles(folder.path(), files);
        QDir(folder.filePath(QStringLiteral("appImages"))).removeRecursively();
        EXPECT_TRUE(waitFor(portIsFree, 30000)) << "port 8080 is in use by another program";
        running.start(folder.filePath(QStringLiteral("zolvo")));
        EXPECT_TRUE(waitFor([] { return serviceStatus().has_value(); }, startPatienceMs)) << "the program is up";
        const QByteArray answer = setImage(jpeg);
        EXPECT_TRUE(answer.contains("NOERROR")) << answer.toStdString();
        SaveWatch watch(folder.path());
        ::kill(static_cast<pid_t>(running.processId()), SIGTERM);
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            ::kill(static_cast<pid_t>(running.processId()), SIGKILL);
        }
        while (!running.waitForFinished(1))
            watch.poll();
        watch.poll();
        if (running.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(running.exitCode(), 0) << "a stop that ended by itself saved";
        }
        if (killAfter)
            return {};
        EXPECT_TRUE(watch.begins && watch.ends) << "the stop saved";
        using std::chrono::duration_cast;
        return {duration_cast<std::chrono::microseconds>(watch.begins.value_or(SaveWatch::Clock::duration {})),
            duration_cast<std::chrono::microseconds>(watch.ends.value_or(SaveWatch::Clock::duration {}))};
    }

    QTemporaryDir folder;
    QProcess running;
    QByteArray jpeg;
    FileBytes oldSet;
};

TEST_F(DesktopCrash, EveryKillDuringTheStopLeavesTheOldSetOrTheNewOne)
{
    {
        QTemporaryDir oldFolder;
        writeOldConfiguration(oldFolder.path());
        oldSet = dataFiles(oldFolder.path());
    }
    const SaveTimes times = stopRound(oldSet);
    const FileBytes newSet = dataFiles(folder.path());
    ASSERT_NE(
        oldSet.at(QLatin1String(customAppImageListFileName)), newSet.at(QLatin1String(customAppImageListFileName)))
        << "the new picture is saved";
    ASSERT_EQ(newSet.size(), crashDataFileNames.size());
    stopRound(oldSet);
    ASSERT_EQ(dataFiles(folder.path()), newSet) << "the stop writes the same bytes every time";
    std::printf("desktop crash test: the save runs from %lld to %lld ms after SIGTERM\n",
        static_cast<long long>(times.begins.count() / 1000), static_cast<long long>(times.ends.count() / 1000));
    std::fflush(stdout);

    // Mostly within the save, some before it and after it.
    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<long long> delay(times.begins.count() * 8 / 10, times.ends.count() * 12 / 10);
    const int rounds = crashRounds("ZOLVO_DESKTOP_CRASH_ROUNDS", 20);
    KillTally tally;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        stopRound(oldSet, std::chrono::microseconds(delay(random)));
        checkAfterKill(folder.path(), oldSet, newSet, tally);
    }
    tally.print("desktop crash test", rounds);
}

} // namespace
