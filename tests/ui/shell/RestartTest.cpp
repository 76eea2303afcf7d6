// The restart after a language change, on the real program: a copy of
// `zolvo` in a folder of its own (its data folder), offscreen, attached to a
// stand-in Zolvo, restarts itself; afterwards exactly one copy runs, started
// with the same arguments and environment, and its web service answers on
// port 8080. The test hook (ZOLVO_TEST_RESTART_TRIGGER names a file whose
// appearance, holding a language index, asks for it) chooses that language
// on the settings screen and presses OK.
#include "RealProgram.h"
#include "StandInZolvo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray procFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The running processes of the executable `path` (ended ones waiting to be reaped have no executable).
std::vector<qint64> copiesOf(const QString& path)
{
    const QByteArray wanted = QFile::encodeName(path);
    std::vector<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        char target[4096];
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, int(n)) == wanted)
            pids.push_back(pid);
    }
    return pids;
}

class Restart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureQtApp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZOLVO_PROGRAM), program));
        program = QFileInfo(program).canonicalFilePath();
        ASSERT_TRUE(server.start());
        // Another test program (or another build's tests) may be using the port for a moment.
        ASSERT_TRUE(waitFor(portIsFree, 30000)) << "port 8080 is in use by another program";
    }

    void TearDown() override
    {
        // The restarted copy is no child of ours: end it by its process id.
        for (const qint64 pid : copiesOf(program))
            ::kill(pid_t(pid), SIGTERM);
        if (!waitFor([this] { return copiesOf(program).empty(); }, 10000))
            for (const qint64 pid : copiesOf(program))
                ::kill(pid_t(pid), SIGKILL);
        waitFor([this] { return copiesOf(program).empty(); }, 5000);
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
        server.stop();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("ZOLVO_VIRTUAL_DEVICE"), folder.filePath(QStringLiteral("zolvo.sock")));
        e.insert(QStringLiteral("ZOLVO_TEST_RESTART_TRIGGER"), trigger);
        e.insert(QStringLiteral("ZOLVO_RESTART_TEST_MARKER"), QStringLiteral("kept"));
        // Under LeakSanitizer the ending copy is checked for leaks; fontconfig's
        // configuration is kept by Qt until the process ends (as in every test).
        QFile suppressions(folder.filePath(QStringLiteral("lsan.supp")));
        if (suppressions.open(QIODevice::WriteOnly))
            suppressions.write("leak:libfontconfig.so\n");
        e.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions.fileName());
        return e;
    }

    QTemporaryDir folder;
    QString program = folder.filePath(QStringLiteral("zolvo"));
    QString trigger = folder.filePath(QStringLiteral("restart-now"));
    VirtualZolvo device {builtInFlash()};
    VirtualZolvoServer server {device, folder.filePath(QStringLiteral("zolvo.sock")).toStdString()};
    QProcess first;
};

TEST_F(Restart, TheRestartedCopyIsTheOnlyOneAndServesOnThePort)
{
    const QStringList arguments {QStringLiteral("an argument"), QStringLiteral("-another")};
    first.setProcessEnvironment(environment());
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program, arguments);
    ASSERT_TRUE(first.waitForStarted());
    const qint64 firstPid = first.processId();
    ASSERT_TRUE(waitFor([] { return serviceStatus().has_value(); }, startPatienceMs)) << "the first copy serves";
    EXPECT_EQ(copiesOf(program), std::vector<qint64> {firstPid});
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(".zolvo.lock")));

    // German, chosen on the settings screen, then OK.
    QFile ask(trigger);
    ASSERT_TRUE(ask.open(QIODevice::WriteOnly));
    ask.write("2");
    ask.close();

    // The old copy saves and ends by itself, without the exit sequence (no question).
    ASSERT_TRUE(first.waitForFinished(30000)) << "the old copy ends";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("zolvo.dat")))) << "the configuration was saved";
    QFile language(folder.filePath(QStringLiteral("language.dat")));
    ASSERT_TRUE(language.open(QIODevice::ReadOnly));
    EXPECT_EQ(language.readAll(), QByteArray("\x00\x04\x02\x00\x00\x00", 6)) << "the new copy starts in German";

    std::vector<qint64> copies;
    ASSERT_TRUE(waitFor(
        [&] {
            copies = copiesOf(program);
            return !copies.empty() && serviceStatus().has_value();
        },
        startPatienceMs))
        << "a new copy runs and serves";
    const std::optional<QByteArray> status = serviceStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->startsWith("HTTP/1.") && status->contains(" 200")) << status->constData();

    copies = copiesOf(program);
    ASSERT_EQ(copies.size(), 1u) << "exactly one copy runs";
    const qint64 newPid = copies.front();
    EXPECT_NE(newPid, firstPid);
    EXPECT_FALSE(QFileInfo::exists(trigger));

    // The same arguments and environment.
    QList<QByteArray> commandLine = procFile(newPid, "cmdline").split('\0');
    if (!commandLine.isEmpty() && commandLine.last().isEmpty())
        commandLine.removeLast();
    ASSERT_EQ(commandLine.size(), 3);
    EXPECT_EQ(commandLine[1], "an argument");
    EXPECT_EQ(commandLine[2], "-another");
    EXPECT_TRUE(procFile(newPid, "environ").split('\0').contains("ZOLVO_RESTART_TEST_MARKER=kept"));

    // The new copy holds the one-copy slot: a further start is refused.
    QProcess later;
    later.setProcessEnvironment(environment());
    later.start(program, {});
    ASSERT_TRUE(later.waitForFinished(startPatienceMs));
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(later.readAllStandardError()).contains("already running"));
    EXPECT_EQ(copiesOf(program), std::vector<qint64> {newPid});
}

} // namespace
