/*
 * Gives tests a truly small file system. onSmallDisk forks a child that enters its own user and
 * mount namespaces, mounts a size-limited tmpfs on the folder, runs the body and pipes the body's
 * text back. The parent reads the pipe to its end before reaping the child. Exit status 3 marks a
 * failed setup and becomes nullopt; fillDisk lets a body use up the space.
 */
#include "SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeText(const char* file, const std::string& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Root of a new user and mount namespace, so that tmpfs may be mounted
// without privileges. The caller is single-threaded (a fresh child).
bool enterOwnNamespaces(uid_t uid, gid_t gid)
{
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // An unprivileged process must deny setgroups before it may write gid_map. The maps make the
    // caller's ids root inside, e.g. "0 1000 1". Making / recursively private keeps the tmpfs
    // mount out of the parent's namespace.
    return writeText("/proc/self/setgroups", "deny") &&
        writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
        writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

std::optional<std::string> onSmallDisk(const QString& folder, int kilobytes, const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        // Status 3 is kept for setup failure, so the parent can tell a machine without namespaces
        // from a failing body.
        if (!enterOwnNamespaces(uid, gid) ||
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(3);
        const std::string report = body();
        // A report larger than the pipe's buffer still gets through, because the parent drains the
        // pipe meanwhile.
        const bool sent = ::write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got = 0;
    // End of file comes once the child exits and its write end closes; EINTR retries. Reading
    // before waitpid keeps a large report from blocking the child forever.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            report.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    // A failed fork also ends here: with no writer left, the read loop stopped at once.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return std::nullopt;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return std::nullopt;
    // A crashed or failing body gives a message with the raw wait status, so the test fails
    // instead of skipping.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed with status " + std::to_string(status) + ": " + report;
    return report;
}

void fillDisk(const QString& folder, long leaveBytes)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string block(4096, 'f');
    long written = 0;
    ssize_t last = 0;
    // Stops when write returns 0 or fails, which on a full tmpfs is ENOSPC.
    while ((last = ::write(fd, block.data(), block.size())) > 0)
        written += last;
    // E.g. 40960 bytes written with leaveBytes 8192 leave a 32768-byte filler; leaveBytes at or
    // above the written size empties it.
    [[maybe_unused]] const int truncated = ::ftruncate(fd, written > leaveBytes ? written - leaveBytes : 0);
    ::close(fd);
}
