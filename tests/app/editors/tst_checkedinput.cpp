// What the list pages do with what is typed into their input rows and name
// cells: a refused value is marked, the reason is told on the message line,
// and the store is left as it was; an accepted one is told as well.

#include "editortestsupport.h"
#include "windowfixture.h"

#include "inputcheck.h"
#include "qcommonnodemanagerdlg.h"
#include "qsetmanagerdlg.h"
#include "qsupernodekeymanagerdlg.h"
#include "qsupernodemanagerdlg.h"
#include "statusline.h"

#include "halvex_store.h"

#include <QComboBox>
#include <QMainWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace EditorTest;

namespace {

// The value is 0xFFFFFE06. The pages show it by its low part, so number 6 in the super node rows
// below means this record.
const unsigned int Super = 6u | 0xFFFFFE00u;

// One page under test: how to build it, its input field for the number (a
// line edit or a selector), its table and how many records the store holds.
struct PageCase {
    // Hands back a new page without a parent; the caller owns it, and both tests put it straight
    // into a unique_ptr.
    std::function<QWidget *()> make;
    const char *numberField;
    const char *table;
    // Reads the store rather than the page's table, so a row that only appears on screen does not
    // count as added.
    std::function<int()> count;
};

// A name that matches none of the three tests gets the common node page, which is how the "node"
// rows reach it.
PageCase pageCase(const QString &page)
{
    if (page == QLatin1String("set"))
        return { [] { return new QSetManagerDlg; }, "m_lineID", "m_tableSetList", [] { return MatrixDbSetGetNum(); } };
    if (page == QLatin1String("super node"))
        return { [] { return new QSuperNodeManagerDlg; }, "m_comID", "m_tabelSuperNodeList",
                 [] { return MatrixDbSuperDevGetDeviceNum(); } };
    if (page == QLatin1String("key"))
        return { [] {
                    // Keys belong to one super node, so the page is pointed at Super before it is
                    // shown. The count lambda reads the same super node.
                    auto *keys = new QSuperNodeKeyManagerdlg;
                    keys->selectSuperNode(Super);
                    return keys;
                },
                 "m_comID", "m_tableKeyList", [] { return MatrixDbSuperDevKeyGetKeyNum(Super); } };
    return { [] { return new QCommonNodeManagerDlg; }, "m_comGroupID", "m_tableCommonNodeList",
             [] { return MatrixDbCommDevGetDeviceNum(); } };
}

// Sets the number the way the field's kind requires. A line edit takes any text, so bad input such
// as "0x10" can be tried there; a selector can only be given one of its own entries.
void setNumber(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setText(text);
        return;
    }
    auto *combo = qobject_cast<QComboBox *>(field);
    // findText gives -1 for text the selector does not offer, and that clears the selection, so
    // the rows must name entries that exist.
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

// Qt Test runs init and cleanup around every data row, so a record added or renamed by one row is
// never seen by the next.
class TestCheckedInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void adds_data();
    void adds();
    void renames_data();
    void renames();

private:
    windowtest::Fixture m_fixture;
    // Pages shown on their own post to the main window's line.
    std::unique_ptr<QMainWindow> m_main;
    // Owned by the main window once it is the central widget, so it is valid only from init until
    // cleanup resets m_main.
    QStatusLineWidget *m_line = nullptr;
};

// Builds the store first, then the message line, then the records that the "taken" rows collide
// with and the rename rows edit.
void TestCheckedInput::init()
{
    QVERIFY(m_fixture.init());
    m_main.reset(new QMainWindow);
    m_line = new QStatusLineWidget;
    m_main->setCentralWidget(m_line);
    // Each page finds one record of its own taken.
    QVERIFY(MatrixDbSetAdd(1, QStringLiteral("Front")) == 0);
    QVERIFY(MatrixDbSuperDevAdd(Super, QStringLiteral("Desk"), SUPER_DEVICE_TYPE_WIRED) == 0);
    // Keys are stored from 0 but numbered from 1 on the page: this one is key 1 in the "key taken"
    // row.
    QVERIFY(MatrixDbSuperDevKeyAdd(Super, 0, QStringLiteral("Call")) == 0);
    QVERIFY(MatrixDbProxyAdd(1, QStringLiteral("Lobby")) == 0);
    // The node page's selector offers the low part, so this record is entry 5 there, and entry 6
    // gives 00000106.
    QVERIFY(MatrixDbCommDevAdd(0x105, QStringLiteral("Door")) == 0);
}

// The page under test is local to the test function and is already gone here, so only the window
// and then the store remain to be taken down.
void TestCheckedInput::cleanup()
{
    m_main.reset();
    m_fixture.cleanup();
}

// An empty "marked" column means the add must succeed; otherwise it names the field that must
// carry the mark. Refused rows keep the other field valid, so that only one input can be the
// cause.
void TestCheckedInput::adds_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why"); // part of the message; "已添加" when accepted
    QTest::addColumn<QString>("marked");

    // 2999 is the highest number accepted and the next row's 3000 is the first one past it.
    QTest::newRow("set accepted") << "set" << "2999" << "Back" << "已添加集合 2999" << "";
    QTest::newRow("set 3000") << "set" << "3000" << "Back" << "1 到 2999" << "m_lineID";
    // Hexadecimal is refused with the range message instead of being read as 16.
    QTest::newRow("set 0x10") << "set" << "0x10" << "Back" << "1 到 2999" << "m_lineID";
    QTest::newRow("set taken") << "set" << "1" << "Back" << "已被“Front”占用" << "m_lineID";
    QTest::newRow("set empty name") << "set" << "2" << "" << "请输入" << "m_lineName";
    QTest::newRow("set line feed") << "set" << "2" << "Hall\n5=x" << "控制字符" << "m_lineName";
    QTest::newRow("super node accepted") << "super node" << "7" << "Stage" << "已添加超级节点 7" << "";
    QTest::newRow("super node taken") << "super node" << "6" << "Stage" << "已被“Desk”占用" << "m_comID";
    QTest::newRow("super node tab") << "super node" << "7" << "a\tb" << "控制字符" << "m_lineName";
    QTest::newRow("key accepted") << "key" << "2" << "Fire" << "已添加按键 2" << "";
    QTest::newRow("key taken") << "key" << "1" << "Fire" << "已被“Call”占用" << "m_comID";
    QTest::newRow("key with =") << "key" << "2" << "Hall=5" << "“=”" << "m_lineName";
    QTest::newRow("key line feed") << "key" << "2" << "Hall\n5=Injected" << "控制字符" << "m_lineName";
    QTest::newRow("node accepted") << "node" << "6" << "Gate" << "已添加节点 00000106" << "";
    QTest::newRow("node taken") << "node" << "5" << "Gate" << "已被“Door”占用" << "m_comGroupID";
    QTest::newRow("node line feed") << "node" << "6" << "a\nb" << "控制字符" << "m_lineName";
}

void TestCheckedInput::adds()
{
    QFETCH(QString, page);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, why);
    QFETCH(QString, marked);

    const PageCase kind = pageCase(page);
    std::unique_ptr<QWidget> widget(kind.make());
    showPage(widget.get());
    // Counted before the click, since the seeded records differ from page to page.
    const int before = kind.count();
    setNumber(widget->findChild<QWidget *>(QLatin1String(kind.numberField)), number);
    widget->findChild<QLineEdit *>(QStringLiteral("m_lineName"))->setText(name);
    QTest::mouseClick(widget->findChild<QPushButton *>(QStringLiteral("m_btnAdd")), Qt::LeftButton);

    QVERIFY2(m_line->text().contains(why), qPrintable(m_line->text()));
    if (marked.isEmpty()) {
        QCOMPARE(m_line->kind(), statusline::Kind::Success);
        QCOMPARE(kind.count(), before + 1);
        return;
    }
    QCOMPARE(m_line->kind(), statusline::Kind::Error);
    // An unchanged count shows that nothing was added; the names compared below would reveal a
    // taken record being overwritten, which leaves the count as it was.
    QCOMPARE(kind.count(), before);
    QVERIFY(inputcheck::isMarked(widget->findChild<QWidget *>(marked)));
    // The taken records keep their names.
    QCOMPARE(MatrixDbSetGetName(1), QStringLiteral("Front"));
    QCOMPARE(MatrixDbSuperDevKeyGetName(Super, 0), QStringLiteral("Call"));
    QCOMPARE(MatrixDbCommDevGetNameByID(0x105), QStringLiteral("Door"));
}

// For a refused row, "stored" is the name init gave the record, so the same comparison proves that
// the old name survived.
void TestCheckedInput::renames_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // the name afterwards, in the store and the cell
    QTest::addColumn<bool>("refused");

    QTest::newRow("set") << "set" << "Rear" << "Rear" << false;
    QTest::newRow("set line feed") << "set" << "Re\nar" << "Front" << true;
    QTest::newRow("super node tab") << "super node" << "De\tsk" << "Desk" << true;
    QTest::newRow("key with = allowed elsewhere, not here") << "key" << "1=x" << "Call" << true;
    QTest::newRow("key") << "key" << "Ring" << "Ring" << false;
    QTest::newRow("node") << "node" << "Porch" << "Porch" << false;
    // U+2028 breaks a line although it is not an ASCII control character, so it is tried
    // separately from the line feed.
    QTest::newRow("node line separator") << "node" << QString(QChar(0x2028)) << "Door" << true;
}

void TestCheckedInput::renames()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);

    const PageCase kind = pageCase(page);
    std::unique_ptr<QWidget> widget(kind.make());
    showPage(widget.get());
    auto *table = widget->findChild<QTableView *>(QLatin1String(kind.table));
    // With just the record from init listed, row 0 is certain to be the one whose name is read
    // back below.
    QCOMPARE(rowCount(table), 1);
    // Set as the cell editor commits, without it: it would take a typed line feed for Enter.
    table->model()->setData(table->model()->index(0, 1), typed);
    // The cell must agree with the store: after a refusal it shows the old name again, not the
    // typed text.
    QCOMPARE(cellText(table, 0, 1), stored);
    const std::function<QString()> storedNow[] = {
        [] { return MatrixDbSetGetName(1); }, [] { return MatrixDbSuperDevGetNameByID(Super); },
        [] { return MatrixDbSuperDevKeyGetName(Super, 0); }, [] { return MatrixDbCommDevGetNameByID(0x105); } };
    // The position in this list picks the reader above, so both must keep the same order: "key" is
    // at 2 and reads the key's name. A page name missing here would give -1, which is no valid
    // index.
    const int which = QStringList{ "set", "super node", "key", "node" }.indexOf(page);
    QCOMPARE(storedNow[which](), stored);
    QCOMPARE(m_line->kind(), refused ? statusline::Kind::Error : statusline::Kind::Success);
    QVERIFY(!m_line->text().isEmpty());
}

QTEST_MAIN(TestCheckedInput)
#include "tst_checkedinput.moc"
