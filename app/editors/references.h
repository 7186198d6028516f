#ifndef REFERENCES_H
#define REFERENCES_H

// Where the project still names a common node, a super node or a set: the
// sources and destinations of static rules, the members of super node keys
// and the members of sets. An object deleted without its references would
// live on in them under an empty name and still be sent to the matrices, so
// the editors look here first, tell the user, and remove the references
// together with the object (one undoable step, app/undo/).

#include "halvex_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace References {

enum class Holder {
    RuleSources,
    RuleDestinations,
    Key,
    Set,
    Zone, // the zone's own common nodes: the place is the node itself
};

struct Place {
    Holder holder;
    unsigned int owner;  // rule number, super node, set or zone
    unsigned int key;    // key index, for Holder::Key
    unsigned int member; // the identifier the place holds
    QString text;        // where, in the words the pages use
};

// Every place that names the object of kind and identifier id, in the order
// rules, keys, sets. The object's own keys or members are not places: they go
// with it.
QList<Place> placesOf(MemberKind kind, unsigned int id);

// The zone's common nodes, then every place that names one of them.
QList<Place> placesOfZone(int zone);

// The question's detail lines: the first ten places, then how many there are.
QStringList describe(const QList<Place> &places);

} // namespace References

#endif // REFERENCES_H
