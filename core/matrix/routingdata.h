#ifndef ROUTINGDATA_H
#define ROUTINGDATA_H

#include <QHash>
#include <QString>
#include <QVector>

// The project's routing as the pictures need it: every common node with its
// zone, and every static rule with its members. Read once per refresh through
// the store's list functions; the pictures never write through it.
namespace RoutingData {

struct Node {
    unsigned int id;
    int zone; // the node identifier's high part, as the common node editor composes it
    QString name;
};

struct Rule {
    unsigned int number;
    QVector<unsigned int> sources;
    QVector<unsigned int> destinations;
};

struct Project {
    QHash<int, QString> zoneNames;
    QVector<Node> nodes; // by zone, then by identifier
    QVector<Rule> rules; // by rule number
};

Project read();

inline int zoneOfNode(unsigned int node)
{
    return static_cast<int>(node >> 8);
}

// The lowest rule number not in use, as the rule page picks it.
unsigned int lowestFreeRule(const QVector<Rule> &rules);

} // namespace RoutingData

#endif // ROUTINGDATA_H
