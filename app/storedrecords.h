#ifndef STOREDRECORDS_H
#define STOREDRECORDS_H

// The store hands out its lists in four steps: count, allocate, fill, release.
// Every page and the main window read them the same way, here.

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

} // namespace StoredRecords

#endif // STOREDRECORDS_H
