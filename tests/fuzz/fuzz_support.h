#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H
// Small helpers shared by the fuzz targets.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// A broken invariant is a finding like a crash: print it and abort, so that
// libFuzzer stores the input that caused it.
#define FUZZ_CHECK(cond)                                                                                    \
    do {                                                                                                    \
        if (!(cond)) {                                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond);               \
            std::abort();                                                                                   \
        }                                                                                                   \
    } while (0)

namespace fuzz {

// A heap copy of exactly size bytes, so that AddressSanitizer reports the first
// byte read past the input instead of letting it land in libFuzzer's own buffer.
inline std::unique_ptr<char[]> exactCopy(const uint8_t *data, size_t size)
{
    std::unique_ptr<char[]> copy(new char[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

// A heap copy with one terminating NUL behind the input, for parsers that take
// C strings. Embedded NULs stay: they end the text early, as on the wire.
inline std::unique_ptr<char[]> cString(const uint8_t *data, size_t size)
{
    std::unique_ptr<char[]> copy(new char[size + 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    copy[size] = '\0';
    return copy;
}

} // namespace fuzz

#endif // FUZZ_SUPPORT_H
