// zolvoctl's device verbs against a running zolvo-virtual-device, as a
// script on a house PC would use them.
#include "LoadSave.h"
#include "TestFolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exit code and both output streams of one finished process.
struct Outcome {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Each test gets its own folder and a fresh zolvo-virtual-device listening on a socket inside it,
// stopped again in TearDown.
class ZolvoctlDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        socket = folder.file("zolvo.sock");
        serve(QStringList {});
    }

    void TearDown() override
    {
        device.terminate();
        device.waitForFinished(5000);
    }

    void serve(const QStringList& identity)
    {
        // Extra identity arguments follow the serve command; SetUp passes none.
        device.start(QStringLiteral(VIRTUAL_DEVICE_PATH), QStringList {"serve", "--socket", socket} + identity);
        ASSERT_TRUE(device.waitForStarted());
        // Waits for the socket file before any test talks to the device, polling up to 100 times
        // 50 ms, 5 seconds in all.
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(QFile::exists(socket));
    }

    Outcome run(const QString& program, const QStringList& args, bool withDevice = true)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ZOLVO_VIRTUAL_DEVICE points the program at the socket; without a device it is removed,
        // so not even a value inherited from the caller's environment gets through.
        if (withDevice)
            env.insert("ZOLVO_VIRTUAL_DEVICE", socket);
        else
            env.remove("ZOLVO_VIRTUAL_DEVICE");
        process.setProcessEnvironment(env);
        process.start(program, args);
        // Waits up to 120 seconds; on a timeout the test fails but still returns whatever output
        // was read.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    Outcome zolvoctl(const QStringList& args, bool withDevice = true)
    {
        return run(QStringLiteral(ZOLVOCTL_PATH), args + QStringList {"--dir", folder.path()}, withDevice);
    }

    QJsonObject dump()
    {
        const Outcome o = run(QStringLiteral(VIRTUAL_DEVICE_PATH), {"ctl", "--socket", socket, "dump"});
        // Output that is not a JSON object gives an empty object, so checks on it fail instead of
        // crashing.
        return QJsonDocument::fromJson(o.out).object();
    }

    TestFolder folder;
    QString socket;
    QProcess device;
};

TEST_F(ZolvoctlDevice, SendCompareSwitchAndScene)
{
    {
        TLoadSave store(folder.path());
        // Room 2's appliance 1 gets a code and scene 4's first action points at that appliance, so
        // send and switch both have something to carry.
        store.Ruimtes[2].Apparaten[1].Code = 0x33;
        store.Scenes[4].Akties[0] = {2, 1, 17};
        store.SaveCfg();
    }
    // compare reports a difference with exit 1, and with 0 and "same" once send has written the
    // folder's configuration.
    EXPECT_EQ(zolvoctl({"compare"}).exitCode, 1) << "a fresh device differs";
    const Outcome send = zolvoctl({"send"});
    ASSERT_EQ(send.exitCode, 0) << send.err.toStdString();
    const Outcome compare = zolvoctl({"compare"});
    EXPECT_EQ(compare.exitCode, 0) << compare.err.toStdString();
    EXPECT_EQ(compare.out.trimmed(), "same");
    // The four characters 256 into the scene table text belong to scene 4's first item; they begin
    // with "33", the appliance code set above.
    EXPECT_EQ(dump()["sceneTable"].toString().mid(2 * 128, 4), "33a3") << "scene 4, first item";

    ASSERT_EQ(zolvoctl({"switch", "2", "1", "dim", "16"}).exitCode, 0);
    ASSERT_EQ(zolvoctl({"scene", "4"}).exitCode, 0);
    const Outcome trace = run(QStringLiteral(VIRTUAL_DEVICE_PATH), {"ctl", "--socket", socket, "trace"});
    // The trace must hold the frames of the switch and the scene just sent.
    EXPECT_TRUE(trace.out.contains("> 005a332105")) << "Switch code 0x33, dim 16";
    EXPECT_TRUE(trace.out.contains("> 005304")) << "ExecuteScene 4";

    // Refused: appliance 2 of room 2 has no code, room 16 and scene 16 lie past the 16 kept (0 to
    // 15), and dim 17 lies past the 16 accepted above.
    EXPECT_NE(zolvoctl({"switch", "2", "2", "on"}).exitCode, 0) << "an appliance without a code";
    EXPECT_NE(zolvoctl({"switch", "16", "0", "on"}).exitCode, 0);
    EXPECT_NE(zolvoctl({"switch", "2", "1", "dim", "17"}).exitCode, 0);
    EXPECT_NE(zolvoctl({"scene", "16"}).exitCode, 0);
}

TEST_F(ZolvoctlDevice, ASendCutShortIsReportedAndTheNextSendAfterReplugMakesTheZolvoTheSame)
{
    {
        TLoadSave store(folder.path());
        store.Ruimtes[2].Apparaten[1].Code = 0x33;
        store.Scenes[4].Akties[0] = {2, 1, 17};
        store.SaveCfg();
    }
    const auto ctl = [this](const QStringList& verb) {
        return run(QStringLiteral(VIRTUAL_DEVICE_PATH), QStringList {"ctl", "--socket", socket} + verb).exitCode;
    };
    // Pulled while the scene table is read and while a table is written,
    // counted from the connection's first report.
    for (const char* reports : {"6", "12"}) {
        SCOPED_TRACE(reports);
        ASSERT_EQ(ctl({"unplug-after", reports}), 0);
        const Outcome cut = zolvoctl({"send"});
        EXPECT_NE(cut.exitCode, 0);
        EXPECT_TRUE(cut.err.contains("cut short")) << cut.err.toStdString();

        // After plugging back in, one full send must make compare say "same" again, so a table
        // left half written gets overwritten.
        ASSERT_EQ(ctl({"plug"}), 0);
        const Outcome again = zolvoctl({"send"});
        ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
        const Outcome compare = zolvoctl({"compare"});
        EXPECT_EQ(compare.out.trimmed(), "same") << compare.err.toStdString();
    }
}

TEST_F(ZolvoctlDevice, RefusesWithoutADeviceOrWithAnOutdatedOne)
{
    // Without ZOLVO_VIRTUAL_DEVICE, zolvoctl finds no device and must say so.
    const Outcome absent = zolvoctl({"send"}, false);
    EXPECT_NE(absent.exitCode, 0);
    EXPECT_TRUE(absent.err.contains("no Zolvo is connected")) << absent.err.toStdString();

    // Release 2.7 makes the device outdated, so send, compare and scene must refuse and point at
    // zolvoctl update-firmware.
    ASSERT_EQ(run(QStringLiteral(VIRTUAL_DEVICE_PATH),
                  {"ctl", "--socket", socket, "identity", "--release", "2.7", "--product-id", "0x0802"})
                  .exitCode,
        0);
    for (const QStringList& verb : {QStringList {"send"}, QStringList {"compare"}, QStringList {"scene", "0"}}) {
        const Outcome outdated = zolvoctl(verb);
        EXPECT_NE(outdated.exitCode, 0);
        EXPECT_TRUE(outdated.err.contains("zolvoctl update-firmware")) << outdated.err.toStdString();
    }

    const Outcome update = zolvoctl({"update-firmware"});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    const QJsonObject state = dump();
    // The update raises the release to 2.8 and keeps the product id; a second update then finds
    // nothing to do and fails.
    EXPECT_EQ(state["release"].toString(), "2.8");
    EXPECT_EQ(state["productId"].toInt(), 0x0802);
    EXPECT_EQ(zolvoctl({"send"}).exitCode, 0) << "current now";
    EXPECT_NE(zolvoctl({"update-firmware"}).exitCode, 0) << "nothing to update";
}

} // namespace
