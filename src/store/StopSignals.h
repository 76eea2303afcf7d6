#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGINT, SIGTERM and SIGHUP (Ctrl+C, logging out, shutting down) while the
// object lives: `onStop` runs in the event loop of the thread that made it,
// never in the signal handler, which only writes a byte to a pipe. A signal
// that comes before the loop runs waits in the pipe. One object at a time;
// the old handlers come back when it ends.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe or a handler could not be set up.
    bool ok() const { return _notifier != nullptr; }
    // Whether a stop signal has been handled.
    bool stopped() const { return _stopped; }

private:
    std::unique_ptr<QSocketNotifier> _notifier;
    std::function<void()> _onStop;
    bool _stopped = false;
};
