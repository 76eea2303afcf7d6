// zolvoctl serve as a service manager runs it: started, asked to stop with a
// signal, and started again on the same folder.
#include "TestFolder.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A running `zolvoctl serve` on any free port, once it says it listens.
class Serve {
public:
    // Port 0 lets serve pick any free port. Standard output is collected until it reports "serving
    // on port", the process ends or 60 seconds pass, and serving() then tells which of these
    // happened.
    explicit Serve(const QString& dir)
    {
        _process.start(QStringLiteral(ZOLVOCTL_PATH), {"serve", "--dir", dir, "--port", "0"});
        _process.waitForStarted();
        QDeadlineTimer patience(60000);
        while (!_out.contains("serving on port") && !patience.hasExpired() && _process.state() == QProcess::Running) {
            _process.waitForReadyRead(200);
            _out += _process.readAllStandardOutput();
        }
    }
    // Kills a process that is still running, so a failed test leaves no server behind.
    ~Serve()
    {
        if (_process.state() != QProcess::NotRunning) {
            _process.kill();
            _process.waitForFinished();
        }
    }
    bool serving() const { return _out.contains("serving on port"); }
    QProcess& process() { return _process; }

private:
    QProcess _process;
    QByteArray _out;
};

TEST(ZolvoctlServe, EndsCleanlyOnEveryStopSignalAndLetsGoOfTheFolder)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TestFolder folder;
        {
            Serve serve(folder.path());
            ASSERT_TRUE(serve.serving()) << serve.process().readAllStandardError().toStdString();
            ::kill(static_cast<pid_t>(serve.process().processId()), signal);
            ASSERT_TRUE(serve.process().waitForFinished(30000));
            EXPECT_EQ(serve.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(serve.process().exitCode(), 0) << serve.process().readAllStandardError().toStdString();
        }
        // A second serve on the same folder reaches "serving" only once the first has let go of
        // the folder lock.
        Serve again(folder.path());
        EXPECT_TRUE(again.serving()) << "the folder lock was let go: "
                                     << again.process().readAllStandardError().toStdString();
    }
}

TEST(ZolvoctlServe, WarnsOfADamagedPictureListAsShowDoes)
{
    TestFolder folder;
    folder.write("AppImageList.dat", QByteArray("not a picture list"));
    Serve serve(folder.path());
    ASSERT_TRUE(serve.serving());
    // The constructor read only standard output, so warnings written before "serving on port" are
    // still waiting to be read here.
    const QByteArray warnings = serve.process().readAllStandardError();
    EXPECT_TRUE(warnings.contains("AppImageList.dat") && warnings.contains(".damaged")) << warnings.toStdString();
    // The damaged file's bytes are kept unchanged under the .damaged name.
    EXPECT_EQ(folder.read("AppImageList.dat.damaged"), QByteArray("not a picture list"));
}

} // namespace
