/*
 * Wraps paired registry calls that first report a count and then fill a caller's buffer, so tests
 * can use ordinary list comparisons. Each helper makes both calls back to back, and the registry
 * must not change between them, because the buffer is sized from the first.
 */
#ifndef REGISTRYTESTSUPPORT_H
#define REGISTRYTESTSUPPORT_H

// The registry's lists read back whole, each through its count and fill pair,
// so a test compares plain lists.

#include "halvex_registry.h"

#include <QList>
#include <QString>
#include <QVector>

namespace registrytest {

inline QList<unsigned int> supers(const QString &serial)
{
    const int n = MatrixManagergetSuperNum(serial);
    // A negative count is clamped because a vector cannot have a negative size. It gives an empty
    // list, just as zero does.
    QVector<unsigned int> out(qMax(n, 0));
    MatrixManagergetSupers(serial, out.data(), n);
    return out.toList();
}

inline QList<unsigned int> keys(const QString &serial, int super)
{
    const int n = MatrixManagergetKeyNum(serial, super);
    QVector<unsigned int> out(qMax(n, 0));
    MatrixManagergetKeys(serial, super, out.data(), n);
    return out.toList();
}

inline QList<unsigned int> nodes(const QString &serial, int super, int key)
{
    const int n = MatrixManagergetNodeNum(serial, super, key);
    QVector<unsigned int> out(qMax(n, 0));
    MatrixManagergetNodes(serial, super, key, out.data(), n);
    return out.toList();
}

inline QList<unsigned int> sources(const QString &serial, int rule)
{
    const int n = MatrixManagerGetSrcNodeNum(serial, rule);
    QVector<unsigned int> out(qMax(n, 0));
    // Elements start at 0, so any slot the fill left unwritten would show up as 0.
    MatrixManagerGetSrcNodes(serial, rule, out.data(), n);
    return out.toList();
}

inline QList<unsigned int> destinations(const QString &serial, int rule)
{
    const int n = MatrixManagerGetDstNodeNum(serial, rule);
    QVector<unsigned int> out(qMax(n, 0));
    MatrixManagerGetDstNodes(serial, rule, out.data(), n);
    return out.toList();
}

} // namespace registrytest

#endif // REGISTRYTESTSUPPORT_H
