#include "halvex_records.h"

namespace {

void appendOnce(unsigned int value, QList<unsigned int> *list)
{
    if (!list->contains(value))
        list->append(value);
}

} // namespace

bool IsEqualLists(QList<unsigned int> *a, QList<unsigned int> *b)
{
    for (unsigned int value : *a) {
        if (!b->contains(value))
            return false;
    }
    for (unsigned int value : *b) {
        if (!a->contains(value))
            return false;
    }
    return true;
}

void InsertNodeToList(unsigned int value, QList<unsigned int> *list)
{
    appendOnce(value, list);
}

void InsertListToList(QList<unsigned int> *from, QList<unsigned int> *to)
{
    // Iterating a copy keeps this correct when from and to are the same list.
    const QList<unsigned int> values = *from;
    for (unsigned int value : values)
        appendOnce(value, to);
}
