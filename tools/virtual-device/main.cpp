// zolvo-virtual-device: the stand-in Zolvo on a Unix-domain socket, and its
// control client. See README.md next to this file.

#include "FirmwareImage.h"
#include "VirtualZolvo.h"
#include "VirtualZolvoServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long control waits on each poll for more of a reply.
constexpr int replyTimeoutMs = 5000;

void usage()
{
    std::cerr << "usage:\n"
                 "  zolvo-virtual-device serve --socket PATH [--release 2.8] [--product-id 0x0802] [--product TEXT]\n"
                 "  zolvo-virtual-device ctl --socket PATH VERB\n"
                 "    VERB: plug | unplug | unplug-after REPORTS | identity --release X --product-id Y | dump | trace\n"
                 "          | clear-trace\n"
                 "          | clock YYYY-MM-DD HH:MM[:SS] | advance DURATION (7d, 1h30m, 45s) | firings\n";
}

// "--name value" pairs and the words that are not options.
struct Arguments {
    std::map<std::string, std::string> options;
    std::vector<std::string> words;
    bool valid = true;
};

// Any argument starting with "--" takes the next one as its value, even when that value also
// starts with "--". A repeated option keeps its last value, and a final option with no value sets
// valid to false and stops parsing. "--socket /s clock 2030-01-02 10:00" gives one option and the
// words clock, 2030-01-02 and 10:00.
Arguments parseArguments(int argc, char** argv, int first)
{
    Arguments parsed;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                parsed.valid = false;
                break;
            }
            parsed.options[arg] = argv[++i];
        } else {
            parsed.words.push_back(arg);
        }
    }
    return parsed;
}

// Needs --socket and no words, and rejects any unknown option. Returns 2 for bad usage and 1 when
// the image or the server fails.
int serve(const Arguments& args)
{
    const auto socket = args.options.find("--socket");
    if (socket == args.options.end() || !args.words.empty()) {
        usage();
        return 2;
    }
    VirtualZolvo::Identity identity;
    for (const auto& [name, value] : args.options) {
        if (name == "--release") {
            const auto release = parseReleaseNumber(value);
            if (!release) {
                std::cerr << "bad release: " << value << " (use 2.8 or 0x0208)\n";
                return 2;
            }
            identity.releaseNumber = *release;
        } else if (name == "--product-id") {
            const auto productId = parseProductId(value);
            if (!productId) {
                std::cerr << "bad product id: " << value << " (use 0x0802)\n";
                return 2;
            }
            identity.productId = *productId;
        } else if (name == "--product") {
            identity.productString = QString::fromStdString(value);
        } else if (name != "--socket") {
            std::cerr << "unknown option: " << name << "\n";
            return 2;
        }
    }

    ParsedImage image = readbuf(builtInHexLines());
    if (image.error) {
        std::cerr << "the built-in firmware image does not parse\n";
        return 1;
    }
    image.progbuf.resize(flashSize);

    // The signals are taken by sigwait below, never delivered to the server thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    VirtualZolvo device(image.progbuf, identity);
    VirtualZolvoServer server(device, socket->second);
    std::string error;
    // The mask is set before start creates the server thread, which inherits it; blocking it
    // afterwards would leave that thread able to take the signals.
    if (!server.start(&error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "serving " << socket->second << std::endl;
    int received = 0;
    // Blocks until SIGINT or SIGTERM. stop then closes the clients and unlinks the socket file
    // before exit status 0.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}

// The request line for a control verb; nullopt on bad usage.
std::optional<std::string> controlLine(const Arguments& args)
{
    if (args.words.empty())
        return std::nullopt;
    const std::string& verb = args.words.front();
    // An option count of 1 means only --socket, which control has already checked. The verbs that
    // take words are matched first. identity needs exactly --socket, --release and --product-id,
    // and passes their values on unchecked for the server to parse.
    if (args.options.size() == 1 && verb == "clock" && args.words.size() == 3)
        return "clock " + args.words[1] + " " + args.words[2];
    if (args.options.size() == 1 && verb == "advance" && args.words.size() == 2)
        return "advance " + args.words[1];
    if (args.options.size() == 1 && verb == "unplug-after" && args.words.size() == 2)
        return "unplug-after " + args.words[1];
    if (args.words.size() != 1)
        return std::nullopt;
    if (verb == "identity") {
        const auto release = args.options.find("--release");
        const auto productId = args.options.find("--product-id");
        if (release == args.options.end() || productId == args.options.end() || args.options.size() != 3)
            return std::nullopt;
        return "identity " + release->second + " " + productId->second;
    }
    if (args.options.size() != 1)
        return std::nullopt;
    // enumerate, open, write and watch cannot be sent from here.
    if (verb == "plug" || verb == "unplug" || verb == "dump" || verb == "trace" || verb == "clear-trace" ||
        verb == "firings")
        return verb;
    return std::nullopt;
}

// Reads one line; false when the server closed or did not answer in time.
bool readLine(int fd, std::string& buffer, std::string& line)
{
    for (;;) {
        const std::size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, replyTimeoutMs) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

// The valid flag is checked here rather than in main, so bad ctl arguments print usage. Exit
// status is 0 on success, 1 for an error reply, a failed connection or no answer, and 2 for bad
// usage.
int control(const Arguments& args)
{
    const auto socket = args.options.find("--socket");
    const std::optional<std::string> request = args.valid ? controlLine(args) : std::nullopt;
    if (socket == args.options.end() || !request) {
        usage();
        return 2;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Only the length is checked here; an empty path fails at connect.
    if (socket->second.size() >= sizeof(address.sun_path)) {
        std::cerr << "socket path too long\n";
        return 1;
    }
    std::memcpy(address.sun_path, socket->second.c_str(), socket->second.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        std::cerr << "no virtual device at " << socket->second << ": " << std::strerror(errno) << "\n";
        if (fd >= 0)
            close(fd);
        return 1;
    }
    const std::string out = *request + "\n";
    int status = 0;
    std::string buffer;
    std::string line;
    if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size())) {
        std::cerr << "could not send to " << socket->second << "\n";
        status = 1;
    } else if (*request == "trace") {
        // Prints each line until "end", which is not printed itself. Losing the connection first
        // gives status 1.
        while ((status = readLine(fd, buffer, line) ? 0 : 1) == 0 && line != "end")
            std::cout << line << "\n";
    } else if (!readLine(fd, buffer, line)) {
        status = 1;
    } else {
        std::cout << line << "\n";
        // An error reply still goes to stdout, but the exit status is 1.
        status = line.rfind("error", 0) == 0 ? 1 : 0;
    }
    // Printed whenever the status is non-zero and the last line read is not an error reply.
    if (status != 0 && line.rfind("error", 0) != 0)
        std::cerr << "no answer from " << socket->second << "\n";
    close(fd);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // argv[1] chooses the mode and options start at argv[2]. A serve with an option missing its
    // value falls through to usage.
    const std::string command = argc > 1 ? argv[1] : "";
    const Arguments args = parseArguments(argc, argv, 2);
    if (command == "serve" && args.valid)
        return serve(args);
    if (command == "ctl")
        return control(args);
    usage();
    return 2;
}
