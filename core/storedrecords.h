#ifndef STOREDRECORDS_H
#define STOREDRECORDS_H

// The store hands out its lists in four steps: count, allocate, fill, release.
// Every page and the main window read them the same way, here.

#include <algorithm>
#include <vector>

namespace StoredRecords {

// each() is called for every record the fill function actually filled, in
// store order. Nothing is allocated for a count of 0 or less.
template <typename Allocate, typename Fill, typename Release, typename Each>
void forEachStored(int count, Allocate allocate, Fill fill, Release release, Each each)
{
    if (count <= 0)
        return;
    auto *records = allocate(count);
    if (!records)
        return;
    const int filled = fill(records, count);
    for (int i = 0; i < filled && i < count; ++i)
        each(records[i]);
    release(records, count);
}

// A list of identifiers (a rule's sources or destinations), or of records
// that hold no strings (the members of a key or a set), read with one
// statement where it can be: the fill says how many it filled, so an array
// longer than the list takes all of it at once, and only a list that fills
// the array is counted and read again. Pages and the reference scan read a
// thousand such lists at a time, and this halves their statements.
// fill(array, n) fills at most n; count() gives the length. A failed read
// gives an empty list.
template<typename Record, typename Count, typename Fill> std::vector<Record> readList(Count count, Fill fill)
{
    constexpr int FirstRead = 64;
    std::vector<Record> records(FirstRead);
    int filled = fill(records.data(), FirstRead);
    if (filled >= FirstRead) {
        const int n = count();
        records.assign(size_t(std::max(n, 0)) + 1, Record());
        filled = n > 0 ? fill(records.data(), n) : 0;
    }
    records.resize(size_t(std::max(filled, 0)));
    return records;
}

template<typename Count, typename Fill> std::vector<unsigned int> readIdList(Count count, Fill fill)
{
    return readList<unsigned int>(count, fill);
}

} // namespace StoredRecords

#endif // STOREDRECORDS_H
