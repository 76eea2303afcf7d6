/*
 * Turns stop signals into a call in the event loop through a pipe. The handler only writes one
 * byte, and the QSocketNotifier on the read end drains the pipe and calls onStop, at most once.
 * The pipe and the saved handlers are file-level, because a handler cannot reach the object.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int stopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

// Shared by every object, which is why only one may exist at a time.
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[std::size(stopSignalNumbers)];

void onStopSignal(int)
{
    // errno is restored because write can change it under the code the signal interrupted.
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(std::function<void()> onStop)
    : _onStop(std::move(onStop))
{
    // Non-blocking, so the handler never blocks on a full pipe and the drain loop ends when the
    // pipe is empty; if the pipe fails, no handler is installed and ok() is false.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    _notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // Drains every byte, so several signals before the loop runs give one activation.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
        // A second signal while the first is handled (a save) changes nothing.
        if (_stopped)
            return;
        _stopped = true;
        _onStop();
    });
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that a signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(stopSignalNumbers); ++i)
        ::sigaction(stopSignalNumbers[i], &action, &previousActions[i]);
}

StopSignals::~StopSignals()
{
    if (!_notifier)
        return;
    // The old handlers come back before the pipe closes, so the handler never writes to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(stopSignalNumbers); ++i)
        ::sigaction(stopSignalNumbers[i], &previousActions[i], nullptr);
    _notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
