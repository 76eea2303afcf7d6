#pragma once

// The most memory a piece of work held at once, above what the process held
// when it began. Under a sanitizer the allocator's hooks count every
// allocation of every thread (malloc and new alike, libraries included), so
// memory allocated but never touched counts too and ASan's own overhead
// does not; without one, the peak resident size of the process is read
// instead (reset through /proc/self/clear_refs), which sees touched memory
// only.
#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

extern "C" {
// Provided by the sanitizer runtimes; null without one.
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

namespace allocation_peak {

inline std::atomic<std::int64_t> live {0};
inline std::atomic<std::int64_t> peak {0};

inline void onMalloc(const volatile void*, std::size_t size)
{
    const std::int64_t now = live.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    std::int64_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
}

inline void onFree(const volatile void* p)
{
    live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)));
}

inline bool hooksInstalled()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
        __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}

// kB of a "Vm...:" line of /proc/self/status.
inline std::int64_t statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::char_traits<char>::length(field)))
                       .trimmed()
                       .split(' ')
                       .front()
                       .toLongLong() *
                1024;
    return 0;
}

} // namespace allocation_peak

// Bytes: the peak of what `work` held at once beyond what was held before it.
inline std::int64_t peakAllocationDuring(const std::function<void()>& work)
{
    using namespace allocation_peak;
    if (hooksInstalled()) {
        live = 0;
        peak = 0;
        work();
        return peak.load();
    }
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets the peak resident size to the current one
    clear.close();
    const std::int64_t before = statusBytes("VmRSS:");
    work();
    return std::max<std::int64_t>(statusBytes("VmHWM:") - before, 0);
}
