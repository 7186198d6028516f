#ifndef HALVEX_STORE_RECORDARRAYS_H
#define HALVEX_STORE_RECORDARRAYS_H

// Allocation and release of the record arrays handed to the program: malloc'd
// arrays whose string fields each point to a QString of their own.

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace halvex {
namespace store {

template <typename Record, QString *Record::*... Strings>
void releaseRecords(Record *records, int count)
{
    if (!records)
        return;
    for (int i = 0; i < count; ++i) {
        Record &record = records[i];
        ((delete (record.*Strings), record.*Strings = nullptr), ...);
    }
    std::free(records);
}

template <typename Record, QString *Record::*... Strings>
Record *allocateRecords(int count)
{
    const std::size_t n = count > 0 ? std::size_t(count) : 0;
    if (n > SIZE_MAX / sizeof(Record) - 1)
        return nullptr;
    // One extra record keeps a count of 0 from meeting a malloc that answers
    // null for a zero size: the caller would take that for a failure.
    auto *records = static_cast<Record *>(std::malloc((n + 1) * sizeof(Record)));
    if (!records)
        return nullptr;
    for (std::size_t i = 0; i < n; ++i)
        ((records[i].*Strings = nullptr), ...);
    for (std::size_t i = 0; i < n; ++i) {
        bool complete = true;
        ((complete = complete && (records[i].*Strings = new (std::nothrow) QString) != nullptr), ...);
        if (!complete) {
            releaseRecords<Record, Strings...>(records, int(n));
            return nullptr;
        }
    }
    return records;
}

// A malloc'd array of num identifiers, released with std::free.
inline unsigned int *allocateIds(int num)
{
    const std::size_t n = num > 0 ? std::size_t(num) : 0;
    if (n > SIZE_MAX / sizeof(unsigned int) - 1)
        return nullptr;
    // One spare element keeps an empty array from being a null pointer.
    return static_cast<unsigned int *>(std::malloc((n + 1) * sizeof(unsigned int)));
}

// Assigns into a record's string, tolerating a record that has none.
inline void assignString(QString *target, const QString &value)
{
    if (target)
        *target = value;
}

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_RECORDARRAYS_H
