/*
 * Decides from a request's header fields how its body is framed, and refuses any head that a
 * client and a proxy might read differently. `of` first rejects field names holding a space or
 * tab. It then gathers the trimmed values of Content-Length and Transfer-Encoding through
 * valuesOf, matching names without regard to case. Transfer-Encoding is accepted only alone, once,
 * and as "chunked". Otherwise every Content-Length value goes through plainNumber, and all of them
 * must agree and fit the body limit.
 */
#include "BodyFraming.h"

#include <Poco/String.h>

#include <optional>
#include <vector>

namespace BodyFraming {

namespace {

// The value of a Content-Length, or nullopt when it is not a plain number.
// Numbers too large for 64 bits are taken as the largest: beyond any limit.
std::optional<std::uint64_t> plainNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Saturates instead of wrapping: the test holds exactly when value * 10 + digit would pass
        // UINT64_MAX. So twenty nines end as UINT64_MAX and are refused with 413, never wrapped to
        // a small length.
        value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    }
    return value;
}

std::vector<std::string> valuesOf(const Poco::Net::MessageHeader& head, const std::string& name)
{
    std::vector<std::string> values;
    for (const auto& [field, value] : head)
        if (Poco::icompare(field, name) == 0)
            values.push_back(Poco::trim(value));
    return values;
}

} // namespace

Framing of(const Poco::Net::MessageHeader& head, std::size_t maxBodyBytes)
{
    // "Content-Length :" is no Content-Length to us but may be one to a proxy.
    for (const auto& field : head)
        if (field.first.find_first_of(" \t") != std::string::npos)
            return Refused {400, "White space in a header name"};
    const std::vector<std::string> lengths = valuesOf(head, "Content-Length");
    const std::vector<std::string> codings = valuesOf(head, "Transfer-Encoding");
    if (!codings.empty()) {
        if (!lengths.empty())
            return Refused {400, "Both Content-Length and Transfer-Encoding"};
        if (codings.size() > 1)
            return Refused {400, "Several Transfer-Encoding headers"};
        if (Poco::icompare(codings.front(), "chunked") != 0)
            return Refused {501, "Transfer-Encoding not supported: " + codings.front()};
        return Chunked {};
    }
    if (lengths.empty())
        return NoBody {};
    std::optional<std::uint64_t> length;
    // Each repeated value must parse by itself and give the same number: "5" and "05" are accepted
    // together, while "5" and "6" are refused.
    for (const std::string& text : lengths) {
        const auto value = plainNumber(text);
        if (!value)
            return Refused {400, "Invalid Content-Length: " + text};
        if (length && *length != *value)
            return Refused {400, "Conflicting Content-Length headers"};
        length = value;
    }
    // `length` is always set here, because `lengths` was not empty and each pass either returned
    // or assigned it. With an 8 MiB limit, "8388609" gets 413.
    if (*length > maxBodyBytes)
        return Refused {413, "Request body too large (at most " + std::to_string(maxBodyBytes) + " bytes)"};
    return Length {*length};
}

} // namespace BodyFraming
