#ifndef REGISTRYTESTSUPPORT_H
#define REGISTRYTESTSUPPORT_H

// A small registry to start from, and its lists read back whole, each through
// its count and fill pair, so a test compares plain lists.

#include "halvex_registry.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QVector>

namespace registrytest {

inline QList<unsigned int> supers(const QString &serial)
{
    const int n = MatrixManagergetSuperNum(serial);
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

// Registers serial holding super node super, whose key 3 has the one member
// 0x10, and an empty rule 1. The caller checks QTest::currentTestFailed().
inline void addSampleMatrix(const QString &serial, int super)
{
    QCOMPARE(MatrixManageraddMatrix(serial), 0);
    QCOMPARE(MatrixManageraddSuper(serial, super), 0);
    QCOMPARE(MatrixManageraddKey(serial, super, 3), 0);
    QCOMPARE(MatrixManageraddNode(serial, super, 3, 0x10), 0);
    QCOMPARE(MatrixManageraddRule(serial, 1), 0);
}

} // namespace registrytest

#endif // REGISTRYTESTSUPPORT_H
