/*
 * Checks three functions that treat a list of unsigned values as an ordered set: one compares two
 * lists, one inserts a value and one merges a list into another. Each `_data` slot builds rows
 * that the slot of the same name fetches and runs once per row. The comparison and merge tests
 * also copy their inputs first, to show that the call leaves them unchanged. The self-merge case
 * has no table, because both arguments must be the same object.
 */
#include "halvex_records.h"

#include <QtTest>

using Ids = QList<unsigned int>;

class TestLists : public QObject
{
    Q_OBJECT

private slots:
    void isEqualLists_data();
    void isEqualLists();
    void insertNodeToList_data();
    void insertNodeToList();
    void insertListToList_data();
    void insertListToList();
    void insertListIntoItself();
};

void TestLists::isEqualLists_data()
{
    QTest::addColumn<Ids>("a");
    QTest::addColumn<Ids>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("repetitions and order ignored") << Ids{1, 2, 2} << Ids{2, 1} << true;
    QTest::newRow("both empty") << Ids{} << Ids{} << true;
    QTest::newRow("empty and one value") << Ids{} << Ids{5} << false;
    QTest::newRow("one value and empty") << Ids{5} << Ids{} << false;
    QTest::newRow("one value differs") << Ids{1, 2} << Ids{1, 3} << false;
    QTest::newRow("subset") << Ids{1, 2} << Ids{1, 2, 3} << false;
    QTest::newRow("superset") << Ids{1, 2, 3} << Ids{3, 1} << false;
    QTest::newRow("high identifiers") << Ids{0xFFFFFE06u, 0xFFFFFFFFu} << Ids{0xFFFFFFFFu, 0xFFFFFE06u} << true;
}

void TestLists::isEqualLists()
{
    QFETCH(Ids, a);
    QFETCH(Ids, b);
    QFETCH(bool, equal);
    const Ids aBefore = a;
    const Ids bBefore = b;
    QCOMPARE(IsEqualLists(&a, &b), equal);
    // Asking again with the lists swapped catches a one-sided check: every value of {1, 2} is in
    // {1, 2, 3}, but not the other way round.
    QCOMPARE(IsEqualLists(&b, &a), equal);
    QCOMPARE(a, aBefore);
    QCOMPARE(b, bBefore);
}

void TestLists::insertNodeToList_data()
{
    QTest::addColumn<Ids>("list");
    QTest::addColumn<unsigned int>("value");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("present stays once") << Ids{3, 7} << 7u << Ids{3, 7};
    QTest::newRow("absent goes to the end") << Ids{3, 7} << 9u << Ids{3, 7, 9};
    QTest::newRow("into an empty list") << Ids{} << 0u << Ids{0};
    QTest::newRow("present at the front") << Ids{3, 7} << 3u << Ids{3, 7};
}

void TestLists::insertNodeToList()
{
    QFETCH(Ids, list);
    QFETCH(unsigned int, value);
    QFETCH(Ids, expected);
    InsertNodeToList(value, &list);
    QCOMPARE(list, expected);
}

void TestLists::insertListToList_data()
{
    QTest::addColumn<Ids>("from");
    QTest::addColumn<Ids>("to");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("repetitions of from collapse") << Ids{5, 3, 5} << Ids{3} << Ids{3, 5};
    QTest::newRow("order of to, then new values in order of from") << Ids{9, 1, 4} << Ids{4, 2} << Ids{4, 2, 9, 1};
    // A repetition already in the target stays: merging nothing into {1, 1} must not tidy it to
    // {1}.
    QTest::newRow("empty from") << Ids{} << Ids{1, 1} << Ids{1, 1};
    QTest::newRow("into empty") << Ids{2, 2, 1} << Ids{} << Ids{2, 1};
}

void TestLists::insertListToList()
{
    QFETCH(Ids, from);
    QFETCH(Ids, to);
    QFETCH(Ids, expected);
    const Ids fromBefore = from;
    InsertListToList(&from, &to);
    QCOMPARE(to, expected);
    QCOMPARE(from, fromBefore);
}

void TestLists::insertListIntoItself()
{
    Ids list{1, 2, 3};
    // Source and target are one object here, so appending while walking it would change the list
    // being read. Every value is already present, so nothing may be added.
    InsertListToList(&list, &list);
    QCOMPARE(list, (Ids{1, 2, 3}));
}

QTEST_GUILESS_MAIN(TestLists)
#include "tst_lists.moc"
