// `zolvoctl resave` killed (SIGKILL) at random moments of its save, many
// times over: every data file stays whole, the old one or the new one, and
// recovery leaves the whole old set or the whole new one. The rounds are
// spread over the time a save takes on this build, measured first.
// ZOLVO_CRASH_ROUNDS sets their number (tools/crash-test.sh).
#include "CrashRounds.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <csignal>
#include <optional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// zolvoctl with `verb` on `folder`, its output dropped.
pid_t startZolvoctl(const char* verb, const QString& folder)
{
    const QByteArray dir = QFile::encodeName(folder);
    const char* argv[] = {ZOLVOCTL_PATH, verb, "--dir", dir.constData(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, ZOLVOCTL_PATH, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    return pid;
}

// Waits for `pid`; true when it ended by itself with exit code 0.
bool finishedWell(pid_t pid)
{
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct SaveTimes {
    Clock::duration saveBegins;
    Clock::duration saveEnds;
};

// When the save of a resave on a copy of `files` begins and ends (its
// first staged file, its commit record removed), from the start of the
// process; the median of three.
SaveTimes timeOfResave(const QString& folder, const FileBytes& files)
{
    std::vector<Clock::duration> begins;
    std::vector<Clock::duration> ends;
    for (int i = 0; i < 3; ++i) {
        resetDataFiles(folder, files);
        SaveWatch watch(folder);
        const pid_t pid = startZolvoctl("resave", folder);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            watch.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        watch.poll();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(watch.begins && watch.ends) << "the save staged its files and put them in place";
        begins.push_back(watch.begins.value_or(Clock::duration {}));
        ends.push_back(watch.ends.value_or(Clock::duration {}));
    }
    std::sort(begins.begin(), begins.end());
    std::sort(ends.begin(), ends.end());
    return {begins[1], ends[1]};
}

TEST(ResaveCrash, EveryKillLeavesTheOldSetOrTheNewOne)
{
    QTemporaryDir oldFolder;
    QTemporaryDir work;
    writeOldConfiguration(oldFolder.path());
    const FileBytes oldSet = dataFiles(oldFolder.path());

    resetDataFiles(work.path(), oldSet);
    ASSERT_TRUE(finishedWell(startZolvoctl("resave", work.path())));
    const FileBytes newSet = dataFiles(work.path());
    ASSERT_NE(oldSet.at(QLatin1String(switchFileName)), newSet.at(QLatin1String(switchFileName)));
    ASSERT_EQ(newSet.size(), oldSet.size() + 2) << "environment.dat and language.dat are new";
    resetDataFiles(work.path(), oldSet);
    ASSERT_TRUE(finishedWell(startZolvoctl("resave", work.path())));
    ASSERT_EQ(dataFiles(work.path()), newSet) << "a save of the old set always writes the same bytes";

    // Mostly within the save, some before it and after it.
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    const SaveTimes times = timeOfResave(work.path(), oldSet);
    const auto earliest = std::chrono::duration_cast<microseconds>(times.saveBegins * 9 / 10);
    const auto latest = std::chrono::duration_cast<microseconds>(times.saveEnds * 12 / 10);
    std::printf("resave crash test: the save runs from %lld to %lld ms after the start; "
                "kills after %lld..%lld ms\n",
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(times.saveBegins).count()),
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(times.saveEnds).count()),
        static_cast<long long>(earliest.count() / 1000), static_cast<long long>(latest.count() / 1000));
    std::fflush(stdout);

    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<long long> delay(earliest.count(), latest.count());
    const int rounds = crashRounds("ZOLVO_CRASH_ROUNDS", 200);
    KillTally tally;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        resetDataFiles(work.path(), oldSet);
        const pid_t pid = startZolvoctl("resave", work.path());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "a resave that ended by itself succeeded";
        }
        checkAfterKill(work.path(), oldSet, newSet, tally);

        // The next save finishes the job and leaves nothing of the last one.
        ASSERT_TRUE(finishedWell(startZolvoctl("resave", work.path())));
        EXPECT_EQ(dataFiles(work.path()), newSet);
        EXPECT_EQ(saveLeftovers(work.path()), QStringList());
    }
    tally.print("resave crash test", rounds);
}

} // namespace
