/*
 * Keeps the admitted connections under one mutex, with a watch thread that shuts down the socket
 * of each connection whose deadline has passed. admit checks the total and per-address counts,
 * stores an Entry under a fresh id and returns a Ticket. The ticket forwards to setDeadline,
 * closed and release by id, and its destructor gives the place back. watch sleeps on _wake until
 * the earliest deadline it found, kept in _nextCheck. admit and setDeadline wake it early only for
 * a deadline before that time.
 */
#include "ConnectionRegistry.h"

#include <algorithm>

#include <sys/socket.h>

ConnectionRegistry::Ticket::Ticket(ConnectionRegistry& registry, std::uint64_t id)
    : _registry(registry)
    , _id(id)
{
}

ConnectionRegistry::Ticket::~Ticket()
{
    _registry.release(_id);
}

void ConnectionRegistry::Ticket::setDeadline(TimePoint deadline)
{
    _registry.setDeadline(_id, deadline);
}

bool ConnectionRegistry::Ticket::closed() const
{
    return _registry.closed(_id);
}

ConnectionRegistry::ConnectionRegistry(int capacity, int capacityPerAddress)
    : _capacity(capacity)
    , _capacityPerAddress(capacityPerAddress)
{
    _watcher = std::thread([this] { watch(); });
}

ConnectionRegistry::~ConnectionRegistry()
{
    {
        std::lock_guard lock(_mutex);
        _ending = true;
    }
    _wake.notify_all();
    // _ending is set under the lock before the notify, so the watcher leaves its loop at its next
    // wake. Joining here keeps it from touching _entries after they are destroyed.
    _watcher.join();
}

std::unique_ptr<ConnectionRegistry::Ticket> ConnectionRegistry::admit(
    int fd, const std::string& address, TimePoint deadline, Refusal& refusal)
{
    std::lock_guard lock(_mutex);
    refusal = Refusal::None;
    // Full is tested first, so a connection that would break both limits is reported as Full. The
    // per-address count scans every entry.
    if (static_cast<int>(_entries.size()) >= _capacity)
        refusal = Refusal::Full;
    else if (std::count_if(_entries.begin(), _entries.end(),
                 [&](const auto& held) { return held.second.address == address; }) >= _capacityPerAddress)
        refusal = Refusal::AddressFull;
    if (refusal != Refusal::None)
        return nullptr;
    const std::uint64_t id = _nextId++;
    Entry& entry = _entries.emplace(id, Entry {fd, address, deadline}).first->second;
    // A connection admitted after closeAll is shut down at once, so one that arrives while the
    // host is stopping still ends.
    if (_closing)
        shutDown(entry);
    else if (deadline < _nextCheck)
        _wake.notify_all();
    return std::unique_ptr<Ticket>(new Ticket(*this, id));
}

void ConnectionRegistry::closeAll()
{
    std::lock_guard lock(_mutex);
    _closing = true;
    for (auto& [id, entry] : _entries)
        shutDown(entry);
}

int ConnectionRegistry::count() const
{
    std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
}

void ConnectionRegistry::setDeadline(std::uint64_t id, TimePoint deadline)
{
    std::lock_guard lock(_mutex);
    const auto found = _entries.find(id);
    if (found == _entries.end())
        return;
    found->second.deadline = deadline;
    // Later deadlines need no wake-up: the watcher looks again when it wakes.
    if (deadline < _nextCheck)
        _wake.notify_all();
}

bool ConnectionRegistry::closed(std::uint64_t id) const
{
    std::lock_guard lock(_mutex);
    const auto found = _entries.find(id);
    // An id that was already released counts as closed.
    return found == _entries.end() || found->second.shutDown;
}

void ConnectionRegistry::release(std::uint64_t id)
{
    std::lock_guard lock(_mutex);
    _entries.erase(id);
}

void ConnectionRegistry::watch()
{
    std::unique_lock lock(_mutex);
    while (!_ending) {
        const TimePoint now = std::chrono::steady_clock::now();
        TimePoint next = TimePoint::max();
        for (auto& [id, entry] : _entries) {
            // Entries that are already shut down are skipped, so their old deadlines never shorten
            // the wait. For example, with deadlines at now+2s and now-1ms, the second is shut down
            // and the watcher sleeps until now+2s.
            if (entry.shutDown)
                continue;
            if (entry.deadline <= now)
                shutDown(entry);
            else if (entry.deadline < next)
                next = entry.deadline;
        }
        _nextCheck = next;
        if (next == TimePoint::max())
            _wake.wait(lock);
        else
            _wake.wait_until(lock, next);
    }
}

void ConnectionRegistry::shutDown(Entry& entry)
{
    // The connection's thread, blocked in a read or write, sees the end of
    // the stream and finishes; the socket itself stays its to close.
    ::shutdown(entry.fd, SHUT_RDWR);
    entry.shutDown = true;
}
