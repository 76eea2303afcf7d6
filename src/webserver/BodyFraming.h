#pragma once

#include <Poco/Net/MessageHeader.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

// How a request says where its body ends, read strictly: a client and any
// proxy before us must agree on it, or the bytes after a body taken too
// short would be read as a request of their own.
namespace BodyFraming {

struct NoBody { };
struct Length {
    std::uint64_t bytes;
};
struct Chunked { };
// A head that cannot be served: the status (400, 413, 501) and why.
struct Refused {
    int status;
    std::string reason;
};
using Framing = std::variant<NoBody, Length, Chunked, Refused>;

// Content-Length must be digits only (no sign, separator or space inside),
// and repeated only with the same value; Transfer-Encoding must be
// "chunked" alone, once, and never beside a Content-Length. A length
// beyond `maxBodyBytes` is refused (413) before anything is read.
Framing of(const Poco::Net::MessageHeader& head, std::size_t maxBodyBytes);

} // namespace BodyFraming
