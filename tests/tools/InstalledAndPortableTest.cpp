// Where the programs keep their data files, run as users run them. Installed
// by this build's own install rules (`cmake --install` into a DESTDIR, as a
// package build does, so nothing lands in the system's folders) they keep
// them in the user's data folder and write nothing under the install tree;
// copied into a folder of their own (a portable copy) they keep them next to
// themselves and leave the user's data folder alone.
#include "RealProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>

namespace {

const char* const dataFiles[] = {"zolvo.dat", "environment.dat", "language.dat"};
const char* const programs[] = {"zolvo", "zolvoctl", "zolvo-virtual-device"};

// Every file and folder under `folder`, relative to it, sorted; "(none)"
// when the folder itself does not exist.
QStringList entriesUnder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return {QStringLiteral("(none)")};
    QStringList entries;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

struct Outcome {
    int exitCode;
    QByteArray err;
};

Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return {process.exitCode(), process.readAllStandardError()};
}

// The build's install tree, made once for all tests: <root>/usr/bin beside
// <root>/usr/share/zolvo.
class InstallTree {
public:
    InstallTree()
    {
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), _root.path());
        install.setProcessEnvironment(environment);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ZOLVO_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(ZOLVO_BUILD_DIR), QStringLiteral("--prefix"),
                QStringLiteral("/usr")});
        const bool ended = install.waitForFinished(300000);
        _output = install.readAll();
        _ok = ended && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    }
    bool ok() const { return _ok; }
    const QByteArray& output() const { return _output; }
    QString root() const { return _root.path(); }
    QString bin() const { return _root.filePath(QStringLiteral("usr/bin")); }

private:
    QTemporaryDir _root;
    QByteArray _output;
    bool _ok = false;
};

InstallTree& installTree()
{
    static InstallTree tree;
    return tree;
}

// A user of the PC: a home of their own, no XDG_DATA_HOME.
class User {
public:
    QString home() const { return _home.path(); }
    QString dataFolder() const { return _home.filePath(QStringLiteral(".local/share/zolvo")); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.remove(QStringLiteral("ZOLVO_VIRTUAL_DEVICE"));
        return environment;
    }

private:
    QTemporaryDir _home;
};

void expectDataFilesIn(const QString& folder)
{
    for (const char* name : dataFiles)
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QLatin1String(name))))
            << name << " in " << folder.toStdString();
}

// The desktop program from `bin`, offscreen, attached to the stand-in Zolvo
// from the same folder, until SIGTERM makes it save and end.
void runDesktopUntilStopped(const QString& bin, QProcessEnvironment environment)
{
    QTemporaryDir scratch;
    const QString socket = scratch.filePath(QStringLiteral("zolvo.sock"));
    QProcess device;
    device.start(QDir(bin).filePath(QStringLiteral("zolvo-virtual-device")), {"serve", "--socket", socket});
    ASSERT_TRUE(device.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(socket); }, 20000)) << "the stand-in serves";

    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ZOLVO_VIRTUAL_DEVICE"), socket);
    QFile suppressions(scratch.filePath(QStringLiteral("lsan.supp")));
    if (suppressions.open(QIODevice::WriteOnly))
        suppressions.write("leak:libfontconfig.so\n");
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions.fileName());
    // Another test program may be using the port for a moment.
    ASSERT_TRUE(waitFor(portIsFree, 30000)) << "port 8080 is in use by another program";

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QDir(bin).filePath(QStringLiteral("zolvo")));
    ASSERT_TRUE(waitFor([] { return serviceStatus().has_value(); }, startPatienceMs)) << "the program is up";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program ends";
    EXPECT_EQ(program.exitCode(), 0);
    device.terminate();
    device.waitForFinished(5000);
}

// The same checks on both ways of running the programs.
class DataFolderOf : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (installed()) {
            ASSERT_TRUE(installTree().ok()) << installTree().output().toStdString();
            bin = installTree().bin();
        } else {
            bin = portable.path();
            for (const char* name : programs)
                ASSERT_TRUE(QFile::copy(QStringLiteral(ZOLVO_BIN_DIR "/") + name, portable.filePath(name)));
        }
        untouched = installed() ? installTree().root() : user.dataFolder();
        before = entriesUnder(untouched);
    }

    bool installed() const { return GetParam(); }
    QString expectedFolder() const { return installed() ? user.dataFolder() : bin; }

    void expectOnlyTheExpectedFolderWritten()
    {
        expectDataFilesIn(expectedFolder());
        EXPECT_EQ(entriesUnder(untouched).join('\n').toStdString(), before.join('\n').toStdString())
            << (installed() ? "the install tree is left alone" : "the user's data folder is left alone");
    }

    User user;
    QTemporaryDir portable;
    QString bin;
    QString untouched;
    QStringList before;
};

TEST_P(DataFolderOf, Zolvoctl)
{
    const Outcome resave = run(QDir(bin).filePath("zolvoctl"), {"resave"}, user.environment());
    EXPECT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    expectOnlyTheExpectedFolderWritten();
}

TEST_P(DataFolderOf, TheDesktopProgram)
{
    runDesktopUntilStopped(bin, user.environment());
    expectOnlyTheExpectedFolderWritten();
    EXPECT_TRUE(QFileInfo::exists(QDir(expectedFolder()).filePath(".zolvo.lock"))) << "the folder lock is there too";
}

INSTANTIATE_TEST_SUITE_P(InstalledOrPortable, DataFolderOf, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& where) { return where.param ? "Installed" : "PortableCopy"; });

// The installed zolvoctl and the XDG_DATA_HOME a user may set.
TEST(InstalledPrograms, ZolvoctlFollowsXdgDataHomeAndDir)
{
    ASSERT_TRUE(installTree().ok()) << installTree().output().toStdString();
    const QString zolvoctl = QDir(installTree().bin()).filePath("zolvoctl");
    struct Case {
        const char* what;
        const char* xdgDataHome; // relative to the home when it starts with "@"
        QStringList args;
        const char* expected; // relative to the home
    };
    const Case cases[] = {
        {"an absolute XDG_DATA_HOME", "@data", {}, "data/zolvo"},
        {"an empty XDG_DATA_HOME counts as unset", "", {}, ".local/share/zolvo"},
        {"a relative XDG_DATA_HOME is ignored", "data", {}, ".local/share/zolvo"},
        {"--dir wins", "@data", {"--dir", "@chosen"}, "chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User user;
        auto inHome = [&](QString path) {
            return path.startsWith('@') ? QDir(user.home()).filePath(path.mid(1)) : path;
        };
        QProcessEnvironment environment = user.environment();
        environment.insert("XDG_DATA_HOME", inHome(QLatin1String(c.xdgDataHome)));
        QStringList args {"resave"};
        for (const QString& arg : c.args)
            args << inHome(arg);
        if (args.contains("--dir")) {
            ASSERT_TRUE(QDir().mkpath(inHome("@chosen")));
        }
        const Outcome resave = run(zolvoctl, args, environment);
        EXPECT_EQ(resave.exitCode, 0) << resave.err.toStdString();
        expectDataFilesIn(QDir(user.home()).filePath(QLatin1String(c.expected)));
        EXPECT_EQ(entriesUnder(user.home()).filter("zolvo.dat").size(), 1) << "one set of data files";
    }
}

// Both programs name a data folder that cannot be made, with the reason:
// zolvoctl on standard error with exit code 1, the desktop program in its
// error box (whose text also goes to standard error) before any window.
TEST(InstalledPrograms, NameADataFolderThatCannotBeMade)
{
    ASSERT_TRUE(installTree().ok()) << installTree().output().toStdString();
    User user;
    QFile blocker(QDir(user.home()).filePath(".local"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder should be
    blocker.close();
    const QByteArray problem = "the data folder \"" + QFile::encodeName(user.dataFolder()) +
        "\" cannot be created: \"" + QFile::encodeName(blocker.fileName()) + "\" is not a folder\n";

    const Outcome resave = run(QDir(installTree().bin()).filePath("zolvoctl"), {"resave"}, user.environment());
    EXPECT_EQ(resave.exitCode, 1);
    EXPECT_EQ(resave.err.toStdString(), "zolvoctl: " + problem.toStdString());

    QProcessEnvironment environment = user.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QDir(installTree().bin()).filePath("zolvo"));
    QByteArray err;
    EXPECT_TRUE(waitFor(
        [&] {
            program.waitForReadyRead(100);
            err += program.readAllStandardError();
            return err.contains("zolvo: " + problem) || program.state() == QProcess::NotRunning;
        },
        startPatienceMs));
    EXPECT_TRUE(err.contains("zolvo: " + problem)) << err.toStdString();
    program.kill(); // the error box waits for a person
    program.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(user.dataFolder()));
}

} // namespace
