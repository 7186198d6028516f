#include "buttonstyles.h"
#include "listeditorkit.h"
#include "storedrecords.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

// The shared table procedures, apart from any page.
class TestListEditorKit : public QObject
{
    Q_OBJECT

private slots:
    void setupTable_data();
    void setupTable();
    void operationCarriesItsRow();
    void forEachStored_data();
    void forEachStored();
    void readList_data();
    void readList();
    void renameWritesOnlyChanges();
    void onlyTheNameCellIsEditable();
};

void TestListEditorKit::setupTable_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("list page") << true;
    QTest::newRow("content page") << false;
}

void TestListEditorKit::setupTable()
{
    QFETCH(bool, inPlace);
    QWidget page;
    auto *table = new QTableView(&page);
    (new QVBoxLayout(&page))->addWidget(table);
    const QAbstractItemView::EditTriggers defaults = table->editTriggers();
    ListEditorKit::RecordList list(&page, table,
                                   { QStringLiteral("编号"), QStringLiteral("名字"), QStringLiteral("操作") },
                                   inPlace ? ListEditorKit::Editing::InPlace : ListEditorKit::Editing::None,
                                   ListEditorKit::OperationLook::DeleteButton);
    QAbstractItemModel *model = table->model();
    QCOMPARE(model->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        const QFont font = model->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QCOMPARE(font.pointSize(), 9);
        QCOMPARE(font.weight(), 75);
        QCOMPARE(font.family(), QStringLiteral("HarmonyOS Sans SC"));
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
                 QColor(Qt::black));
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(column), QHeaderView::Stretch);
    }
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名字"));
    QCOMPARE(table->horizontalHeader()->height(), 40);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->editTriggers(), inPlace ? defaults : QAbstractItemView::NoEditTriggers);
}

// A row's button hands on the values of the row it is shown in; rows
// replaced by a refresh leave nothing behind that could still act.
void TestListEditorKit::operationCarriesItsRow()
{
    QWidget page;
    auto *table = new QTableView(&page);
    (new QVBoxLayout(&page))->addWidget(table);
    ListEditorKit::RecordList list(&page, table, { QStringLiteral("a"), QStringLiteral("b") },
                                   ListEditorKit::Editing::None, ListEditorKit::OperationLook::DeleteIcon);
    QList<QPair<qint64, uint>> calls;
    list.setOperation([&](const ListEditorKit::Row &row) { calls << qMakePair(row.id, row.kind); }, true);
    QVector<ListEditorKit::Row> rows;
    for (uint id = 1; id <= 3; ++id)
        rows.append(ListEditorKit::Row(0xFFFFFF00u + id, id, { QString::number(id) }, { id }));
    list.model()->setRows(rows);
    page.resize(400, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto click = [&](int row) {
        const QModelIndex index = table->model()->index(row, 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.delegate()->buttonRect(table->visualRect(index)).center());
    };
    click(2);
    QCOMPARE(calls, (QList<QPair<qint64, uint>> { { 0xFFFFFF03u, 3u } }));
    // A click beside the button, in the same cell, is no click on it.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 1, cell.center().y()));
    QCOMPARE(calls.size(), 1);

    list.model()->setRows({ ListEditorKit::Row(7, 2, { QStringLiteral("7") }, { 7 }) });
    QCOMPARE(table->model()->rowCount(), 1);
    click(0);
    QCOMPARE(calls.last(), qMakePair(qint64(7), 2u));
    QCOMPARE(calls.size(), 2);
}

namespace {
// forEachStored() works with whatever record type its callbacks use, so a struct with one int is
// enough to tell the records apart.
struct FakeRecord {
    int value;
};
} // namespace

void TestListEditorKit::forEachStored_data()
{
    // count is the number handed to forEachStored(), filled is what the fill callback returns, and
    // visited is how many records should reach the last callback.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("visited");
    QTest::addColumn<bool>("allocated");

    QTest::newRow("full") << 3 << 3 << 3 << true;
    // The fill has the last word on the length: three records are allocated, two are filled, and
    // the third is not visited.
    QTest::newRow("fewer filled than counted") << 3 << 2 << 2 << true;
    // A negative fill result visits nothing, yet the array already allocated must still be
    // released.
    QTest::newRow("fill failed") << 3 << -2 << 0 << true;
    // With a count of zero or below, nothing may be allocated, and so nothing released.
    QTest::newRow("empty") << 0 << 0 << 0 << false;
    QTest::newRow("count failed") << -1 << 0 << 0 << false;
}

void TestListEditorKit::forEachStored()
{
    QFETCH(int, count);
    QFETCH(int, filled);
    QFETCH(int, visited);
    QFETCH(bool, allocated);

    int allocations = 0;
    int releases = 0;
    int releasedCount = 0;
    QList<int> seen;
    StoredRecords::forEachStored(
        count,
        [&](int n) {
            ++allocations;
            return new FakeRecord[size_t(n)]{};
        },
        [&](FakeRecord *records, int n) {
            for (int i = 0; i < qMin(n, filled); ++i)
                records[i].value = 10 + i;
            return filled;
        },
        [&](FakeRecord *records, int n) {
            ++releases;
            releasedCount = n;
            delete[] records;
            return 0;
        },
        [&](const FakeRecord &record) { seen << record.value; });
    QCOMPARE(allocations, allocated ? 1 : 0);
    QCOMPARE(releases, allocated ? 1 : 0);
    if (allocated)
        QCOMPARE(releasedCount, count);
    QCOMPARE(seen.size(), visited);
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), 10 + i);
}

void TestListEditorKit::readList_data()
{
    QTest::addColumn<int>("length");
    // What the fill returns instead of the rows, when it fails.
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("expected");
    // Counts the calls of both callbacks together, each standing for one statement run on the
    // store.
    QTest::addColumn<int>("statements");

    QTest::newRow("empty") << 0 << 0 << 0 << 1;
    // The first fill has room for 64 ids. Getting 63 back proves that the list has ended, so one
    // statement is enough.
    QTest::newRow("shorter than the first read") << 63 << 0 << 63 << 1;
    // A full first read cannot tell whether more ids follow, so even exactly 64 costs three
    // statements: the first fill, a count and a second fill with enough room.
    QTest::newRow("as long as the first read") << 64 << 0 << 64 << 3;
    QTest::newRow("longer") << 65 << 0 << 65 << 3;
    QTest::newRow("much longer") << 1000 << 0 << 1000 << 3;
    QTest::newRow("fill failed") << 10 << -2 << 0 << 1;
}

void TestListEditorKit::readList()
{
    QFETCH(int, length);
    QFETCH(int, failure);
    QFETCH(int, expected);
    QFETCH(int, statements);

    int run = 0;
    const std::vector<unsigned int> ids = StoredRecords::readIdList(
        [&] {
            ++run;
            return length;
        },
        [&](unsigned int *out, int n) {
            ++run;
            // The error is returned before anything is written, and the caller should get an empty
            // list without another try.
            if (failure != 0)
                return failure;
            const int filled = qMin(n, length);
            // Ids start at 100 so that a value cannot be mistaken for its position; the check at
            // the end thereby covers the order as well.
            for (int i = 0; i < filled; ++i)
                out[i] = 100u + unsigned(i);
            return filled;
        });
    QCOMPARE(int(ids.size()), expected);
    for (int i = 0; i < expected; ++i)
        QCOMPARE(ids[size_t(i)], 100u + unsigned(i));
    QCOMPARE(run, statements);
}

void TestListEditorKit::renameWritesOnlyChanges()
{
    QWidget page;
    auto *table = new QTableView(&page);
    (new QVBoxLayout(&page))->addWidget(table);
    ListEditorKit::RecordList list(&page, table,
                                   { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("ops") },
                                   ListEditorKit::Editing::InPlace, ListEditorKit::OperationLook::DeleteButton);
    QMap<uint, QString> store{{0xFFFFFF20u, QStringLiteral("Gate")}};
    QList<QPair<uint, QString>> writes;
    int afterWrites = 0;
    list.model()->setNameColumn(1,
                                ListEditorKit::checkedRename(
                                    table, [&](uint id) { return store.value(id); },
                                    [&](uint id, const QString &text) {
                                        writes << qMakePair(id, text);
                                        store[id] = text;
                                        return 0;
                                    },
                                    inputcheck::NameRule::Plain, QStringLiteral("node %1"), [&] { ++afterWrites; }));
    list.model()->setRows({ ListEditorKit::Row(0xFFFFFF20u, 0, { QStringLiteral("FFFFFF20"), QStringLiteral("Gate") },
                                               { 0xFFFFFF20u, 0xFFFFFF20u }) });
    QVERIFY(writes.isEmpty());
    QAbstractItemModel *model = table->model();

    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("Gate")));
    QVERIFY(writes.isEmpty());
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("Door")));
    QCOMPARE(writes, (QList<QPair<uint, QString>>{{0xFFFFFF20u, QStringLiteral("Door")}}));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Door"));
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("00000001")));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("FFFFFF20"));
    QCOMPARE(writes.size(), 1);
    QVERIFY(model->setData(model->index(0, 1), QString()));
    QCOMPARE(writes.size(), 2);
    QCOMPARE(store.value(0xFFFFFF20u), QString());
    // A name the library refuses is not written, and the row keeps the stored one.
    QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("a\nb")));
    QCOMPARE(writes.size(), 2);
    QCOMPARE(model->index(0, 1).data().toString(), QString());
    QCOMPARE(afterWrites, 2);
}

void TestListEditorKit::onlyTheNameCellIsEditable()
{
    ListEditorKit::RecordModel model(
        { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("ops") });
    model.setNameColumn(1, [](const ListEditorKit::Row &, const QString &) { return true; });
    model.setRows({ ListEditorKit::Row(1, 0, { QStringLiteral("1"), QStringLiteral("n"), QStringLiteral("k") },
                                       { 1, 1, QStringLiteral("n") }) });
    QVERIFY(!(model.index(0, 0).flags() & Qt::ItemIsEditable));
    QVERIFY(model.index(0, 1).flags() & Qt::ItemIsEditable);
    QVERIFY(!(model.index(0, 2).flags() & Qt::ItemIsEditable));
    QVERIFY(!(model.index(0, 3).flags() & Qt::ItemIsEditable));
    for (int column = 0; column < 3; ++column)
        QCOMPARE(model.index(0, column).data(Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(model.index(0, 1).data(Qt::UserRole).toUInt(), 1u);
    QCOMPARE(model.index(0, 2).data(Qt::UserRole).toString(), QStringLiteral("n"));
    QVERIFY(!model.index(0, 3).data().isValid());
}

QTEST_MAIN(TestListEditorKit)
#include "tst_listeditorkit.moc"
