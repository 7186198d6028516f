// The keys and clicks every list page honours: a header click sorts, Ctrl+F
// searches, Delete removes the selected rows after the button's question,
// Enter in the input row adds, Escape leaves a name edit without storing it.

#include "confirmanswer.h"
#include "editortestsupport.h"
#include "windowfixture.h"

#include "qcommonnodemanagerdlg.h"
#include "qsetcontentmanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qstaticrulecontentmanagerdlg.h"
#include "qstaticrulemanagerdlg.h"
#include "qsupernodekeycontentmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "qzonemanagerdlg.h"

#include "halvex_store.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>

#include <functional>

using namespace EditorTest;

namespace {

// The low nine bits are zero, so OR-ing in a small number builds a super node identifier: Super |
// 6 is 0xFFFFFE06.
constexpr uint Super = 0xFFFFFE00u;

// A page with three records whose names sort otherwise than their identifiers.
struct ListPage {
    // Returns a bare new widget; open() hands it to m_page, which owns it from then on.
    std::function<QWidget *()> make;
    // Must run before make, because make for the keys page already selects a super node that seed
    // stores.
    std::function<void()> seed; // names "Beta", "alpha", "Gamma" in identifier order
    const char *table;
    int nameColumn;
    // Reads the store, not the table, so a test can tell a changed cell from a changed record. An
    // empty result is taken to mean the record is gone.
    std::function<QString(qint64)> storedName; // by the identifier cell's user role
};

// Only describes the page; nothing reaches the store until seed is called. A name that matches
// none of the branches gives the common nodes page, so a misspelt row name would test that page
// without any failure.
ListPage listPage(const QString &name)
{
    if (name == QLatin1String("zones")) {
        return { [] { return new QZoneManagerDlg; },
                 [] {
                     // The identifiers 2, 10 and 11 tell number order from text order, which would
                     // put 10 and 11 before 2.
                     MatrixDbProxyAdd(2, QStringLiteral("Beta"));
                     MatrixDbProxyAdd(10, QStringLiteral("alpha"));
                     MatrixDbProxyAdd(11, QStringLiteral("Gamma"));
                     // A zone with nodes is deleted only after a question.
                     MatrixDbCommDevAdd(0x0205, QStringLiteral("Desk"));
                 },
                 "m_tableZoneWidget", 2, [](qint64 id) { return MatrixDbProxyGetName(int(id)); } };
    }
    if (name == QLatin1String("super nodes")) {
        return { [] { return new QSuperNodeManagerDlg; },
                 [] {
                     MatrixDbSuperDevAdd(Super | 6, QStringLiteral("Beta"), SUPER_DEVICE_TYPE_WIRED);
                     MatrixDbSuperDevAdd(Super | 10, QStringLiteral("alpha"), SUPER_DEVICE_TYPE_WIRED);
                     MatrixDbSuperDevAdd(Super | 11, QStringLiteral("Gamma"), SUPER_DEVICE_TYPE_WIRELESS);
                 },
                 "m_tabelSuperNodeList", 1, [](qint64 id) { return MatrixDbSuperDevGetNameByID(uint(id)); } };
    }
    if (name == QLatin1String("keys")) {
        return { [] {
                    auto *keys = new QSuperNodeKeyManagerdlg;
                    // The table lists the keys of one super node, so the page needs its owner
                    // selected before open() can count three rows.
                    keys->selectSuperNode(Super | 6);
                    return keys;
                },
                 [] {
                     MatrixDbSuperDevAdd(Super | 6, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED);
                     // Keys are stored under the indexes 1, 9 and 10, while the identifier cell
                     // carries the index plus one: 2, 10 and 11. That is why storedName subtracts
                     // one before it asks the store.
                     MatrixDbSuperDevKeyAdd(Super | 6, 1, QStringLiteral("Beta"));
                     MatrixDbSuperDevKeyAdd(Super | 6, 9, QStringLiteral("alpha"));
                     MatrixDbSuperDevKeyAdd(Super | 6, 10, QStringLiteral("Gamma"));
                 },
                 "m_tableKeyList", 1,
                 [](qint64 number) { return MatrixDbSuperDevKeyGetName(Super | 6, uint(number - 1)); } };
    }
    if (name == QLatin1String("sets")) {
        return { [] { return new QSetManagerDlg; },
                 [] {
                     // Set 2 becomes the first row, and set 28 below holds it as a member, so the
                     // first deletion a test tries is the one that asks.
                     MatrixDbSetAdd(2, QStringLiteral("Beta"));
                     MatrixDbSetAdd(10, QStringLiteral("alpha"));
                     MatrixDbSetAdd(28, QStringLiteral("Gamma"));
                     // A set in use is deleted only after a question.
                     MatrixDbSetContentAdd(28, 2, SET_TYPE_SET);
                 },
                 "m_tableSetList", 1, [](qint64 id) { return MatrixDbSetGetName(uint(id)); } };
    }
    // The fallback for every other name, reached by "common nodes".
    return { [] { return new QCommonNodeManagerDlg; },
             [] {
                 MatrixDbCommDevAdd(0x0102, QStringLiteral("Beta"));
                 MatrixDbCommDevAdd(0x010A, QStringLiteral("alpha"));
                 MatrixDbCommDevAdd(0x010B, QStringLiteral("Gamma"));
             },
             "m_tableCommonNodeList", 1, [](qint64 id) { return MatrixDbCommDevGetNameByID(uint(id)); } };
}

// A content page with two members of its owner and the common nodes
// 00000105 and 00000106 offered.
struct ContentPage {
    std::function<QWidget *()> make;
    const char *members;
    const char *offered;
    // Counts in the store, so a row that merely vanished from the table would not pass for a
    // removed member.
    std::function<int()> memberCount;
};

// Unlike listPage, this writes its records at once. It has to be called after init() has set up
// the store and before make, whose page selects the owner stored here. Any name other than the
// first two gives the rule sources page.
ContentPage contentPage(const QString &name)
{
    // Both nodes are offered on every content page and are also made members of the owner, so the
    // two tables start with the same identifiers.
    MatrixDbCommDevAdd(0x0105, QStringLiteral("Door"));
    MatrixDbCommDevAdd(0x0106, QStringLiteral("Gate"));
    if (name == QLatin1String("set members")) {
        MatrixDbSetAdd(5, QStringLiteral("Staff"));
        MatrixDbSetContentAdd(5, 0x0105, SET_TYPE_COMM_DEVICE);
        MatrixDbSetContentAdd(5, 0x0106, SET_TYPE_COMM_DEVICE);
        return { [] {
                    auto *page = new QSetContentManagerDlg;
                    page->selectSet(5);
                    return page;
                },
                 "m_tableSetContent", "m_tableCommonNode", [] { return MatrixDbSetContentGetNum(5); } };
    }
    if (name == QLatin1String("key members")) {
        MatrixDbSuperDevAdd(Super | 6, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED);
        // Key index 0 is used in all calls for this page: the key, its content, the selection and
        // the count must name the same index.
        MatrixDbSuperDevKeyAdd(Super | 6, 0, QStringLiteral("Call"));
        MatrixDbSuperDevKeyContentAdd(Super | 6, 0, 0x0105, KEY_CONTENT_TYPE_COMM_DEVICE);
        MatrixDbSuperDevKeyContentAdd(Super | 6, 0, 0x0106, KEY_CONTENT_TYPE_COMM_DEVICE);
        return { [] {
                    auto *page = new QSuperNodeKeyContentManagerDlg;
                    page->selectKey(Super | 6, 0);
                    return page;
                },
                 "m_tableKeyContent", "m_tableCommonNode",
                 [] { return MatrixDbSuperDevKeyContentGetNum(Super | 6, 0); } };
    }
    // Rule 1 gets sources only; the count and both tables belong to the source side of the page.
    MatrixDbStaticRuleListAdd(1);
    MatrixDbStaticRuleAddSrc(1, 0x0105);
    MatrixDbStaticRuleAddSrc(1, 0x0106);
    return { [] {
                auto *page = new QStaticRuleContentManagerDlg;
                page->selectStaticRule(1);
                return page;
            },
             "m_tableSrc", "m_tableComSrc", [] { return MatrixDbStaticRuleGetSrcNum(1); } };
}

// These names are the ones contentPage() compares with; "rule sources" is matched by its fallback.
void addContentPageRows()
{
    QTest::addColumn<QString>("page");
    for (const char *page : { "set members", "key members", "rule sources" })
        QTest::newRow(page) << QString::fromLatin1(page);
}

// Each name becomes both the data row's tag and the argument of listPage(), so a new page needs an
// entry here and a branch there.
void addPageRows()
{
    QTest::addColumn<QString>("page");
    for (const char *page : { "zones", "common nodes", "super nodes", "keys", "sets" })
        QTest::newRow(page) << QString::fromLatin1(page);
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each page starts from its own
// records and deletions in one row cannot reach the next. The tests go through open(), or fill
// m_page themselves, and leave the teardown to cleanup().
class TestListKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headerClickSorts_data() { addPageRows(); }
    void headerClickSorts();
    void textColumnsSortAsRead_data();
    void textColumnsSortAsRead();
    void findFiltersRows_data() { addPageRows(); }
    void findFiltersRows();
    void deleteKeyAsksAsTheButton_data() { addPageRows(); }
    void deleteKeyAsksAsTheButton();
    void escapeLeavesNameUnstored_data() { addPageRows(); }
    void escapeLeavesNameUnstored();
    void enterInInputRowAdds();
    void contentPageKeys_data() { addContentPageRows(); }
    void contentPageKeys();

private:
    // Returns null if the table is not found or does not reach three rows in time; callers check
    // this before using it.
    QTableView *open(const ListPage &page);

    // Declared before m_page so that it is destroyed after it, should a page still be alive when
    // the test object goes.
    windowtest::Fixture m_fixture;
    std::unique_ptr<QWidget> m_page;
};

// A failed check here keeps Qt Test from running the test function against a store that was not
// set up.
void TestListKeys::init()
{
    QVERIFY(m_fixture.init());
}

// The order matters: wait for animations, destroy the page, run the pending deletions, and only
// then take down the fixture the page worked on.
void TestListKeys::cleanup()
{
    // A search field's clear button fades in with an animation that nothing
    // owns and that deletes itself only once it has run (160 ms): let it run
    // out before the page goes, or it outlives the test.
    if (m_page) {
        for (const QLineEdit *field : m_page->findChildren<QLineEdit *>()) {
            // Only a field that still holds text can have a clear button fading in. One wait
            // covers all fields, hence the break.
            if (field->objectName().endsWith(QLatin1String("Search")) && !field->text().isEmpty()) {
                QTest::qWait(250);
                break;
            }
        }
    }
    m_page.reset();
    // Objects handed to deleteLater() would otherwise wait for an event loop to delete them,
    // possibly after the fixture is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fixture.cleanup();
}

// Seeds the store, builds and shows the page, then waits for its rows. The old page, if any, is
// replaced by reset().
QTableView *TestListKeys::open(const ListPage &page)
{
    page.seed();
    m_page.reset(page.make());
    showPage(m_page.get());
    auto *table = m_page->findChild<QTableView *>(QLatin1String(page.table));
    // The null check comes first, so the wait never asks a missing table for its rows.
    return table && QTest::qWaitFor([table] { return rowCount(table) == 3; }) ? table : nullptr;
}

void TestListKeys::headerClickSorts()
{
    QFETCH(QString, page);
    const ListPage list = listPage(page);
    QTableView *table = open(list);
    QVERIFY(table);
    // Kept as the reference for the ascending identifier order, since the page first lists its
    // records by identifier.
    const QStringList stored = columnTexts(table, 0);
    QCOMPARE(columnTexts(table, list.nameColumn),
             (QStringList { QStringLiteral("Beta"), QStringLiteral("alpha"), QStringLiteral("Gamma") }));

    QHeaderView *header = table->horizontalHeader();
    // Clicks the middle of a section, away from its edges, where a press would start a resize. The
    // position is taken in viewport coordinates, so a scrolled header is hit correctly too.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    clickHeader(list.nameColumn);
    // Names sort without regard to case.
    QCOMPARE(columnTexts(table, list.nameColumn),
             (QStringList { QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma") }));
    // A second click on the same header turns the order round.
    clickHeader(list.nameColumn);
    QCOMPARE(columnTexts(table, list.nameColumn),
             (QStringList { QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("alpha") }));
    // Identifiers sort by number (decimal 10 after 2).
    clickHeader(0);
    QStringList ascending = columnTexts(table, 0);
    QCOMPARE(ascending, stored);
    // Leaves the table descending, so the first row now shows the record stored last: for zones
    // the identifiers read 11, 10, 2. A button wired to the unsorted row would delete 2 instead of
    // 11.
    clickHeader(0);
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(columnTexts(table, 0), ascending);
    // A button still acts on the row it is shown in.
    const QString top = cellText(table, 0, list.nameColumn);
    // Read before the click, because the row is gone afterwards.
    const qint64 topId = cellRole(table, 0, 0).toLongLong();
    {
        // The answer stands ready only inside this block. Whether a question came is not checked
        // here, so pages that delete without asking pass as well.
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        clickRowButton(table, 0);
    }
    QVERIFY(list.storedName(topId).isEmpty());
    QVERIFY(!columnTexts(table, list.nameColumn).contains(top));
    QCOMPARE(rowCount(table), 2);
}

void TestListKeys::textColumnsSortAsRead_data()
{
    QTest::addColumn<bool>("rules");
    // Serves twice: rotated it is the order of storing, unchanged it is the expected result.
    QTest::addColumn<QStringList>("sorted");
    // Chinese names by pinyin, the numbers in them by value.
    QTest::newRow("names") << false
                           << QStringList { QStringLiteral("北京"), QStringLiteral("节点2"), QStringLiteral("节点10"),
                                            QStringLiteral("上海"), QStringLiteral("天津") };
    // A rule's text is hex: 0000010A after 00000104, as its characters go.
    QTest::newRow("rule codes") << true
                                << QStringList { QStringLiteral("00000104"), QStringLiteral("0000010A"),
                                                 QStringLiteral("00000110") };
}

// Stores the texts under rising identifiers in a rotated order, then sorts the text column. The
// unsorted table therefore differs from the expected one, and a sort that does nothing fails.
void TestListKeys::textColumnsSortAsRead()
{
    QFETCH(bool, rules);
    QFETCH(QStringList, sorted);
    // Stored in another order than the sorted one.
    QStringList stored = sorted;
    // Moves the first text to the end. The rule codes are stored as 0000010A, 00000110, 00000104
    // under rules 1, 2 and 3, so the sorted table shows rules 3, 1, 2.
    std::rotate(stored.begin(), stored.begin() + 1, stored.end());
    uint id = 0x0101;
    for (const QString &text : stored) {
        if (rules) {
            // Node identifiers start at 0x0101, rule numbers at 1; one counter serves both.
            const uint rule = id - 0x0100;
            QCOMPARE(MatrixDbStaticRuleListAdd(rule), 0);
            // The text is parsed as hex, so "0000010A" becomes source 0x010A, and the rule's only
            // source supplies the text it is sorted by.
            QCOMPARE(MatrixDbStaticRuleAddSrc(rule, text.toUInt(nullptr, 16)), 0);
        } else {
            QCOMPARE(MatrixDbCommDevAdd(id, text), 0);
        }
        ++id;
    }
    if (rules)
        m_page.reset(new QStaticRuleManagerDlg);
    else
        m_page.reset(new QCommonNodeManagerDlg);
    showPage(m_page.get());
    auto *table = m_page->findChild<QTableView *>(QLatin1String(rules ? "m_tableStaticRule" : "m_tableCommonNodeList"));
    QTRY_COMPARE(rowCount(table), int(sorted.size()));
    // Sets the direction outright; header clicks have their own test.
    table->sortByColumn(1, Qt::AscendingOrder);
    // A cell may show more after its code, so only the part before the first space is compared.
    // The names contain no space and stay whole.
    QStringList shown = columnTexts(table, 1);
    for (QString &text : shown)
        text = text.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(shown, sorted);
}

void TestListKeys::findFiltersRows()
{
    QFETCH(QString, page);
    const ListPage list = listPage(page);
    QTableView *table = open(list);
    QVERIFY(table);
    // The shortcut is tried from the table first, then further down from the name field.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    // The field is looked up by focus, not by object name, so the test also proves that typing can
    // begin right after the shortcut.
    auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(search, "Ctrl+F gave no field the focus");
    QVERIFY(search->isVisible());
    // Any column, any case.
    QTest::keyClicks(search, QStringLiteral("ALP"));
    QCOMPARE(columnTexts(table, list.nameColumn), QStringList { QStringLiteral("alpha") });
    // Has to come before the next line reads row 2: while "ALP" still filters, the table has a
    // single row. The identifier then typed, for zones "11", matches that row alone.
    search->clear();
    QTest::keyClicks(search, cellText(table, 2, 0));
    QCOMPARE(rowCount(table), 1);
    // Escape both hides the field and lifts the filter, so all three rows return.
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(!search->isVisible());
    QCOMPARE(rowCount(table), 3);
    // From outside the table, Ctrl+F finds the page's list too.
    auto *name = m_page->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    // Pages without this input field skip the second half of the test.
    if (name) {
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), search);
    }
}

// Counts the questions the row button asks, then demands the same count from the Delete key. This
// way the test needs no list of which pages ask.
void TestListKeys::deleteKeyAsksAsTheButton()
{
    QFETCH(QString, page);
    const ListPage list = listPage(page);
    QTableView *table = open(list);
    QVERIFY(table);
    const qint64 first = cellRole(table, 0, 0).toLongLong();
    int askedByButton = 0;
    {
        // Cancelling keeps the row if there is a question, so the key can be tried on the same
        // record.
        ConfirmTest::Answer no(ConfirmTest::Choice::Cancel);
        clickRowButton(table, 0);
        // Copied out because the answer object ends with this block.
        askedByButton = no.asked();
    }
    // Without a question the button has deleted the row already; the key
    // then takes the next one.
    QCOMPARE(list.storedName(first).isEmpty(), askedByButton == 0);
    // Read again: after a cancelled question this is still the first record, after a silent
    // deletion it is the one that followed.
    const qint64 chosen = cellRole(table, 0, 0).toLongLong();
    table->selectRow(0);
    table->setFocus();
    {
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(yes.asked(), askedByButton);
    }
    QVERIFY(list.storedName(chosen).isEmpty());
    // With a question the button removed nothing, so three rows become two. Without one the button
    // and the key each took a row, which leaves one.
    QCOMPARE(rowCount(table), askedByButton == 0 ? 1 : 2);

    // Several selected rows go in one press.
    table->selectAll();
    {
        ConfirmTest::Answer yes(ConfirmTest::Choice::GoOn);
        QTest::keyClick(table, Qt::Key_Delete);
    }
    QCOMPARE(rowCount(table), 0);
}

void TestListKeys::escapeLeavesNameUnstored()
{
    QFETCH(QString, page);
    const ListPage list = listPage(page);
    QTableView *table = open(list);
    QVERIFY(table);
    // Row 1 holds "alpha", the second record in identifier order, which the last two checks expect
    // unchanged.
    const qint64 id = cellRole(table, 1, 0).toLongLong();
    const QModelIndex cell = table->model()->index(1, list.nameColumn);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    // An open editor is what the view returns as the cell's index widget, so null means that the
    // double click opened none.
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(cell));
    QVERIFY2(editor, "no editor opened");
    // Without the selection the typed text would be added to the old name instead of replacing it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Changed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // The view deletes a closed editor later, through the event loop, so its disappearance has to
    // be waited for.
    QTRY_VERIFY(!table->indexWidget(cell));
    QCOMPARE(list.storedName(id), QStringLiteral("alpha"));
    QCOMPARE(cellText(table, 1, list.nameColumn), QStringLiteral("alpha"));
}

void TestListKeys::enterInInputRowAdds()
{
    QTableView *table = open(listPage(QStringLiteral("common nodes")));
    QVERIFY(table);
    auto *name = m_page->findChild<QLineEdit *>(QStringLiteral("m_lineName"));
    QTest::keyClicks(name, QStringLiteral("Porch"));
    QTest::keyClick(name, Qt::Key_Return);
    // Compared without waiting: the new row must be in the table by the time the key press
    // returns.
    QCOMPARE(rowCount(table), 4);
    QVERIFY(columnTexts(table, 1).contains(QStringLiteral("Porch")));
}

// On a content page Ctrl+F searches the table that has the focus, and
// Delete takes the selected members out; on a table of offered nodes it adds
// nothing and removes nothing.
void TestListKeys::contentPageKeys()
{
    QFETCH(QString, page);
    // Stores the records, so it has to come before make() builds the page and selects their owner.
    const ContentPage content = contentPage(page);
    m_page.reset(content.make());
    showPage(m_page.get());
    auto *members = m_page->findChild<QTableView *>(QLatin1String(content.members));
    auto *offered = m_page->findChild<QTableView *>(QLatin1String(content.offered));
    QVERIFY(members && offered);
    QCOMPARE(rowCount(members), 2);

    offered->setFocus();
    QTest::keyClick(offered, Qt::Key_F, Qt::ControlModifier);
    auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(search, "Ctrl+F gave no field the focus");
    QTest::keyClicks(search, QStringLiteral("gate"));
    QCOMPARE(columnTexts(offered, 0), QStringList { QStringLiteral("00000106") });
    // The members table also contains the node "Gate" and one that does not match; both rows
    // staying shows that the filter touched only the focused table.
    QCOMPARE(rowCount(members), 2);
    offered->selectAll();
    offered->setFocus();
    QTest::keyClick(offered, Qt::Key_Delete);
    QCOMPARE(content.memberCount(), 2);

    // Row 1 is 00000106, so 00000105 must be the member left over.
    members->selectRow(1);
    members->setFocus();
    QTest::keyClick(members, Qt::Key_Delete);
    QCOMPARE(content.memberCount(), 1);
    QCOMPARE(columnTexts(members, 0), QStringList { QStringLiteral("00000105") });
}

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestListKeys)
#include "tst_listkeys.moc"
