// Logging out, shutting down or Ctrl+C on the real program: a copy of `zolvo`
// in a folder of its own (its data folder), offscreen, gets a stop signal,
// saves its configuration as the exit does (without the question) and ends.
#include "RealProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class StopSignal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOLVO_PROGRAM), program));
        // Another test program may be using the port for a moment.
        ASSERT_TRUE(waitFor(portIsFree, 30000)) << "port 8080 is in use by another program";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No Zolvo: the stand-in's socket does not exist.
        environment.insert(QStringLiteral("ZOLVO_VIRTUAL_DEVICE"), file("no-zolvo.sock"));
        QFile suppressions(file("lsan.supp"));
        if (suppressions.open(QIODevice::WriteOnly))
            suppressions.write("leak:libfontconfig.so\n");
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions.fileName());
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    void TearDown() override
    {
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
    }

    QString file(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QByteArray contents(const char* name) const
    {
        QFile data(file(name));
        return data.open(QIODevice::ReadOnly) ? data.readAll() : QByteArray();
    }

    void stopAndWait()
    {
        ::kill(static_cast<pid_t>(running.processId()), GetParam());
        ASSERT_TRUE(running.waitForFinished(30000)) << "the program ends";
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << "not ended by the signal itself";
        EXPECT_EQ(running.exitCode(), 0);
    }

    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("zolvo"));
    QProcess running;
};

TEST_P(StopSignal, SavesTheConfigurationAndEnds)
{
    running.start(program);
    ASSERT_TRUE(waitFor([] { return serviceStatus().has_value(); }, startPatienceMs)) << "the program is up";
    ASSERT_FALSE(QFileInfo::exists(file("zolvo.dat"))) << "a fresh folder has no data files yet";
    stopAndWait();
    for (const char* name : {"zolvo.dat", "environment.dat", "language.dat"})
        EXPECT_TRUE(QFileInfo::exists(file(name))) << name << " was saved";
}

TEST_P(StopSignal, LeavesADamagedFileForTheUserToRescue)
{
    const QByteArray damagedFile("\x00\x09 not a house", 15);
    QFile damaged(file("zolvo.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(damagedFile);
    damaged.close();
    running.start(program);
    // The signals are watched before the folder is locked.
    ASSERT_TRUE(waitFor([this] { return QFileInfo::exists(file(".zolvo.lock")); }, startPatienceMs));
    stopAndWait();
    EXPECT_EQ(contents("zolvo.dat"), damagedFile);
    EXPECT_FALSE(QFileInfo::exists(file("environment.dat"))) << "nothing was saved";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

} // namespace
