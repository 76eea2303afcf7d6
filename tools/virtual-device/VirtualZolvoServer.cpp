/*
 * Serves one VirtualZolvo over a Unix-domain stream socket, with one text line for each request
 * and each answer. start binds the socket and starts a thread that runs run, a poll loop that
 * wakes at least every tickMs to tick the device, accept clients, pass their lines to handleLine
 * and flush their pending output. Device changes reach the loop through the shared ChangeQueue,
 * whose pipe write wakes poll; processChanges then drops opened handles on an unplug and tells
 * watching clients. Clients marked dead are closed only by reapClients at the end of each pass, so
 * their fds stay valid while the pass runs. stop joins the thread, so it must be called from
 * outside the loop.
 */
#include "VirtualZolvoServer.h"

#include "VirtualTransport.h"

#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A longer line is not ours: the longest request is "write" and 130 digits.
constexpr std::size_t maxLineLength = 4096;
// A client that stops reading is dropped rather than letting its output grow without end.
constexpr std::size_t maxPendingOutput = 64 * 1024 * 1024;
// The device's clock carries out its timer program at least this often.
constexpr int tickMs = 1000;

// Returns false for an empty path, or for one that would not fit in sun_path together with its
// terminating NUL; the copy includes that NUL.
bool fillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A connect that succeeds means a live server owns the path. A stale socket file, or no file at
// all, makes connect fail, so start may then remove the file and bind.
bool someoneListens(const sockaddr_un& address)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool listens = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return listens;
}

// Four lowercase hex digits, zero-padded: 0x0802 gives "0802". A 16-bit value needs at most four
// digits, so the 8-byte buffer always holds the text.
std::string hex4(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%04x", static_cast<unsigned>(value));
    return text;
}

} // namespace

// Shared by pointer between the server and the device's listener, so a listener call still running
// during stop keeps the queue alive. A wakeWrite of -1 means the pipe is closed, and push then
// drops the change.
struct VirtualZolvoServer::ChangeQueue {
    std::mutex mutex;
    std::vector<VirtualZolvo::Change> changes;
    int wakeWrite = -1;

    // Runs on whichever thread changed the device. Holding the mutex across the write stops stop
    // from closing the pipe in the middle of it.
    void push(VirtualZolvo::Change change)
    {
        std::lock_guard lock(mutex);
        if (wakeWrite < 0)
            return;
        changes.push_back(change);
        const char byte = 1;
        // A full pipe already wakes the loop.
        [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
    }

    // Empties the queue in one step under the mutex, so a change pushed meanwhile lands in the
    // next take.
    std::vector<VirtualZolvo::Change> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(changes, {});
    }
};

VirtualZolvoServer::VirtualZolvoServer(VirtualZolvo& device, std::string socketPath)
    : _device(device)
    , _socketPath(std::move(socketPath))
{
}

VirtualZolvoServer::~VirtualZolvoServer()
{
    stop();
}

// fail closes the listening socket, and it unlinks the path only once bind has succeeded. A file
// this call did not create is therefore never removed on failure.
bool VirtualZolvoServer::start(std::string* error)
{
    bool bound = false;
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        if (_listenFd >= 0)
            close(_listenFd);
        _listenFd = -1;
        if (bound)
            unlink(_socketPath.c_str());
        return false;
    };
    if (_thread.joinable())
        return fail("already serving");

    sockaddr_un address {};
    if (!fillAddress(_socketPath, address))
        return fail("socket path empty or too long: " + _socketPath);
    if (someoneListens(address))
        return fail("another server is serving " + _socketPath);
    struct stat info { };
    // lstat does not follow a symlink. Only a socket-type file is removed, so any other file at
    // the path stays and makes bind fail.
    if (lstat(_socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        unlink(_socketPath.c_str()); // left behind by a server that did not stop cleanly

    // Non-blocking, so acceptClient can take every pending connection and stop at EAGAIN.
    _listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listenFd < 0)
        return fail(std::string("socket: ") + std::strerror(errno));
    if (bind(_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return fail("bind " + _socketPath + ": " + std::strerror(errno));
    bound = true;
    if (listen(_listenFd, 16) != 0)
        return fail(std::string("listen: ") + std::strerror(errno));

    int wakePipe[2];
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + std::strerror(errno));
    _wakeRead = wakePipe[0];
    _queue = std::make_shared<ChangeQueue>();
    _queue->wakeWrite = wakePipe[1];
    // The listener captures the queue rather than this, so it never touches the server object
    // itself.
    _device.setChangeListener([queue = _queue](VirtualZolvo::Change change) { queue->push(change); });

    // Reset before the thread starts, so a server started again after stop runs its loop.
    _stopping = false;
    _thread = std::thread([this] { run(); });
    return true;
}

// The listener is cleared first so no new pushes arrive. The wake byte is written under the queue
// mutex, and its value does not matter because run only drains the pipe. The thread is joined
// before any fd is closed, so run is never polling fds that are being closed.
void VirtualZolvoServer::stop()
{
    if (!_thread.joinable())
        return;
    _device.setChangeListener({});
    _stopping = true;
    {
        std::lock_guard lock(_queue->mutex);
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(_queue->wakeWrite, &byte, 1);
    }
    _thread.join();
    {
        // Closed and set to -1 under the mutex, so a push that is still in flight sees -1 and
        // cannot write to a closed or reused fd.
        std::lock_guard lock(_queue->mutex);
        close(_queue->wakeWrite);
        _queue->wakeWrite = -1;
    }
    for (const auto& [fd, client] : _clients)
        close(fd);
    _clients.clear();
    close(_wakeRead);
    _wakeRead = -1;
    close(_listenFd);
    _listenFd = -1;
    unlink(_socketPath.c_str());
}

// fds[0] is the wake pipe, fds[1] the listening socket, and clients follow from index 2 in map
// order. POLLOUT is requested only for pending output; otherwise poll would return at once for
// every writable socket.
void VirtualZolvoServer::run()
{
    std::vector<pollfd> fds;
    while (!_stopping) {
        fds.clear();
        fds.push_back({_wakeRead, POLLIN, 0});
        fds.push_back({_listenFd, POLLIN, 0});
        for (const auto& [fd, client] : _clients)
            fds.push_back({fd, static_cast<short>(POLLIN | (client.output.empty() ? 0 : POLLOUT)), 0});

        if (poll(fds.data(), fds.size(), tickMs) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Runs after every return from poll, whether on timeout or on an event, so the device
        // clock catches up at least once a second.
        _device.tick();
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // Reads until the non-blocking pipe is empty, so the next poll does not return at once
            // on stale bytes.
            while (read(_wakeRead, drain, sizeof(drain)) > 0) { }
        }
        processChanges();
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // Looked up again by fd because handling an earlier client's line, such as an unplug,
            // can mark this one dead. Entries are erased only in reapClients, so the lookup still
            // finds it.
            const auto found = _clients.find(fds[i].fd);
            if (found == _clients.end() || found->second.dead)
                continue;
            Client& client = found->second;
            // POLLHUP and POLLERR also go to readClient, where recv reports the end or the error
            // after the lines already buffered have been answered.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !readClient(fds[i].fd, client))
                client.dead = true;
            if (!client.dead && (fds[i].revents & POLLOUT) && !flush(fds[i].fd, client))
                client.dead = true;
        }
        // Connections accepted here first get polled in the next pass.
        if (fds[1].revents & POLLIN)
            acceptClient();
        reapClients();
    }
}

// Accepts until EAGAIN or any other error. A new client is neither opened nor watching.
void VirtualZolvoServer::acceptClient()
{
    for (;;) {
        const int fd = accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        _clients[fd] = Client {};
    }
}

// All available bytes are read first, then every complete line is handled. An unfinished tail
// stays in input: "dump\nwri" handles "dump" and keeps "wri". A tail longer than maxLineLength
// with no newline drops the client.
bool VirtualZolvoServer::readClient(int fd, Client& client)
{
    bool open = true;
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            client.input.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0 && errno == EINTR)
            continue;
        open = false; // end of stream or error: answer what came, then close
        break;
    }
    std::size_t start = 0;
    // Stops handling lines once the client is dead, for example after an unplug closed its handle.
    for (std::size_t end; !client.dead && (end = client.input.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string line = client.input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        handleLine(fd, client, line);
    }
    client.input.erase(0, start);
    if (client.input.size() > maxLineLength)
        return false;
    return open && !client.dead;
}

// The verb is the text up to the first space, and the argument is the rest (empty when there is no
// space). Each verb gets exactly one reply line, except write, which sends zero or more input
// lines and then "ok", and trace, which sends its entries and then "end".
void VirtualZolvoServer::handleLine(int fd, Client& client, const std::string& line)
{
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);

    if (verb == "enumerate") {
        const HidDeviceInfo info = _device.info();
        send(fd, client,
            "device " + std::string(_device.plugged() ? "1" : "0") + " " + hex4(info.vendorId) + " " +
                hex4(info.productId) + " " + hex4(info.releaseNumber) + " " + info.productString.toStdString());
    } else if (verb == "open") {
        // Opening succeeds only while the device is plugged. A later unplug marks every opened
        // client dead in processChanges.
        client.opened = _device.plugged();
        send(fd, client, client.opened ? "ok" : "error unplugged");
    } else if (verb == "write") {
        const std::optional<Report> report = reportFromHex(argument);
        // A client that has not opened the device gets "error not open" even when its report is
        // also malformed.
        if (!client.opened)
            send(fd, client, "error not open");
        else if (!report)
            send(fd, client, "error bad report");
        else {
            // The answers first: once the writer sees "ok" they are all on
            // their way, so the report and its effects are complete.
            for (const Report& answer : _device.handle(*report))
                send(fd, client, "input " + reportToHex(answer));
            send(fd, client, "ok");
        }
    } else if (verb == "watch") {
        client.watching = true;
        send(fd, client, "ok");
    } else if (verb == "plug" || verb == "unplug") {
        // plug and unplug do not need an opened handle.
        verb == "plug" ? _device.plug() : _device.unplug();
        send(fd, client, "ok");
    } else if (verb == "unplug-after") {
        bool number = false;
        // Zero, negative or non-numeric counts are rejected, so this verb cannot send the 0 that
        // switches unplugAfter off.
        const int reports = QString::fromStdString(argument).toInt(&number);
        if (number && reports > 0) {
            _device.unplugAfter(reports);
            send(fd, client, "ok");
        } else {
            send(fd, client, "error usage: unplug-after <reports>");
        }
    } else if (verb == "identity") {
        // The release comes first and the product id after the first space. Without a space, the
        // product id stays nullopt and the usage error is sent.
        const std::size_t split = argument.find(' ');
        const auto release = parseReleaseNumber(argument.substr(0, split));
        const auto productId = split == std::string::npos ? std::nullopt : parseProductId(argument.substr(split + 1));
        if (release && productId) {
            _device.setIdentity(*release, *productId);
            send(fd, client, "ok");
        } else {
            send(fd, client, "error usage: identity <release> <product id>");
        }
    } else if (verb == "dump") {
        send(fd, client, _device.dump());
    } else if (verb == "trace") {
        for (const std::string& entry : _device.trace())
            send(fd, client, entry);
        send(fd, client, "end");
    } else if (verb == "clear-trace") {
        _device.clearTrace();
        send(fd, client, "ok");
    } else if (verb == "clock") {
        // Date and time apart: the PC's zone must not move a time the device shows.
        const QStringList parts = QString::fromStdString(argument).split(QRegularExpression("[ T]"));
        const QDate date = QDate::fromString(parts.value(0), Qt::ISODate);
        const QTime time = QTime::fromString(parts.value(1), Qt::ISODate);
        // Starts as the usage text, and setClock overwrites it when it fails, so the reply carries
        // whichever applies. "2030-01-02T03:04" splits into two parts just as "2030-01-02 03:04"
        // does.
        std::string error = "usage: clock YYYY-MM-DD HH:MM[:SS]";
        if (parts.size() == 2 && date.isValid() && time.isValid() && _device.setClock(date, time, error))
            send(fd, client, "ok");
        else
            send(fd, client, "error " + error);
    } else if (verb == "advance") {
        const std::optional<std::chrono::seconds> by = parseDuration(argument);
        std::string error = "usage: advance DURATION (such as 7d, 1h30m, 45s)";
        if (by && _device.advance(*by, error))
            send(fd, client, "ok");
        else
            send(fd, client, "error " + error);
    } else if (verb == "firings") {
        send(fd, client, _device.firingsJson());
    } else {
        send(fd, client, "error unknown command: " + verb);
    }
    // Changes the line caused take effect before the next line is read, so
    // a handle that the device's restart closed takes no further reports.
    processChanges();
}

// Appends the line and tries to write it at once; a dead client gets nothing. Pending output
// beyond 64 MiB marks the client dead.
void VirtualZolvoServer::send(int fd, Client& client, const std::string& line)
{
    if (client.dead)
        return;
    client.output += line;
    client.output += '\n';
    if (!flush(fd, client) || client.output.size() > maxPendingOutput)
        client.dead = true;
}

// True when everything was written or the socket is full (EAGAIN); the rest then waits for
// POLLOUT. False on any other error or a zero-byte send. MSG_NOSIGNAL turns a closed peer into
// EPIPE instead of SIGPIPE.
bool VirtualZolvoServer::flush(int fd, Client& client)
{
    while (!client.output.empty()) {
        const ssize_t n = ::send(fd, client.output.data(), client.output.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.output.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// Every queued change goes to every client in order, and a watching client gets one "changed" per
// change. An opened client is marked dead before its send, so a client that is both opened and
// watching gets no "changed" for an unplug.
void VirtualZolvoServer::processChanges()
{
    for (const VirtualZolvo::Change change : _queue->take()) {
        for (auto& [fd, client] : _clients) {
            // A removed device takes its open handles with it.
            if (change == VirtualZolvo::Change::Unplugged && client.opened)
                client.dead = true;
            if (client.watching)
                send(fd, client, "changed");
        }
    }
}

// The only place in the loop where client fds are closed; this keeps fds from being reused during
// a pass.
void VirtualZolvoServer::reapClients()
{
    for (auto it = _clients.begin(); it != _clients.end();) {
        if (it->second.dead) {
            close(it->first);
            it = _clients.erase(it);
        } else {
            ++it;
        }
    }
}
