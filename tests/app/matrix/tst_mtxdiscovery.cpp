// The matrix page under load and under hostile input: a flood of heard
// serials, tiles that keep their grid cells, serials shown as plain text, and
// the warnings on matrices whose reports are in doubt.

#include "mtxtestsupport.h"
#include "qmtxmanagerdlg.h"
#include "qmtxnewwidget.h"
#include "windowfixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace mtxtest;

namespace {

QWidget *tileArea(QMtxManagerDlg &page)
{
    return page.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
}

QGridLayout *tileGrid(QMtxManagerDlg &page)
{
    return qobject_cast<QGridLayout *>(tileArea(page)->layout());
}

QLabel *moreLine(QMtxManagerDlg &page)
{
    return page.findChild<QLabel *>(QStringLiteral("m_labMoreTiles"));
}

// The number the line under the tiles gives, 0 while it is hidden.
int unshownCount(QMtxManagerDlg &page)
{
    QLabel *line = moreLine(page);
    if (line->isHidden())
        return 0;
    const QString digits = line->text().section(QLatin1Char(' '), 1, 1);
    return digits.toInt();
}

// The layout item of every tile: a tile taken out of the grid and put back
// gets a new one.
QList<QLayoutItem *> tileItems(QMtxManagerDlg &page)
{
    QList<QLayoutItem *> items;
    for (QMtxNewWidget *tile : page.tiles())
        items.append(tileGrid(page)->itemAt(tileGrid(page)->indexOf(tile)));
    return items;
}

QLabel *warningSign(QMtxNewWidget *tile)
{
    return tile->findChild<QLabel *>(QStringLiteral("m_labWarning"));
}

// Reports of a registered matrix and of an unregistered one, each heard as the
// list of sender>stated pairs says.
void hearBoth(const QString &hearings)
{
    for (const QString &hearing : hearings.split(QLatin1Char(' '))) {
        const QStringList pair = hearing.split(QLatin1Char('>'));
        for (const char *serial : { "REG", "NEW" })
            reportFrom(QLatin1String(serial), qPrintable(pair.at(0)), qPrintable(pair.at(1)));
    }
}

void hear(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        reportOnline(QStringLiteral("FLOOD%1").arg(i, 5, 10, QLatin1Char('0')), "10.0.0.7");
}

} // namespace

class TestMtxDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void floodShowsCappedTilesAndCountsTheRest();
    void addingATileLeavesTheOthersInPlace();
    void tilesCloseUpAndFollowTheWidth();
    void heardSerialsShowAsPlainText_data();
    void heardSerialsShowAsPlainText();
    void doubtedMatricesCarryAWarning_data();
    void doubtedMatricesCarryAWarning();

private:
    windowtest::Fixture m_fixture { windowtest::Fixture::Registry::Emptied, windowtest::Fixture::Backing::Memory };
};

void TestMtxDiscovery::init()
{
    QVERIFY(m_fixture.init());
}

void TestMtxDiscovery::cleanup()
{
    m_fixture.cleanup();
}

void TestMtxDiscovery::floodShowsCappedTilesAndCountsTheRest()
{
    hear(0, 5000);
    QMtxManagerDlg page;
    page.resize(1300, 700);
    page.show();
    QVERIFY(checkNow(page));
    // The check itself makes only the first few tiles; the event loop runs
    // between the batches that follow.
    QVERIFY(page.tiles().size() < 50);
    const int heard = MatrixManagergetMatrixNum();
    QTRY_COMPARE(page.tiles().size() + unshownCount(page), heard);

    const int shown = page.tiles().size();
    QVERIFY2(shown > 0 && shown <= 300, qPrintable(QString::number(shown)));
    QVERIFY(shown < heard);
    // The first ones heard are the ones shown.
    QCOMPARE(page.tiles().first()->getSerial(), QStringLiteral("FLOOD00000"));
    QCOMPARE(page.tiles().last()->getSerial(), MatrixManagergetMatrixs().at(shown - 1));
    QVERIFY(moreLine(page)->isVisible());
    QTRY_VERIFY(page.tiles().last()->isVisible());

    // Once the flood is gone from the registry, every tile shows again and
    // the line goes away.
    MatrixManagerclearMatrix();
    hear(0, 3);
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 3);
    QVERIFY(!moreLine(page)->isVisible());
}

void TestMtxDiscovery::addingATileLeavesTheOthersInPlace()
{
    hear(0, 40);
    QMtxManagerDlg page;
    page.resize(1300, 700);
    page.show();
    QVERIFY(checkNow(page));
    QTRY_COMPARE(page.tiles().size(), 40);
    const QList<QLayoutItem *> before = tileItems(page);

    hear(40, 1);
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 41);
    const QList<QLayoutItem *> after = tileItems(page);
    QCOMPARE(after.mid(0, 40), before);

    // Filling up to the cap moves nothing already shown; past it nothing is
    // added and nothing moves.
    hear(41, 2000);
    QVERIFY(checkNow(page));
    QTRY_COMPARE(page.tiles().size() + unshownCount(page), MatrixManagergetMatrixNum());
    const QList<QLayoutItem *> capped = tileItems(page);
    QCOMPARE(capped.mid(0, 41), after);
    hear(2041, 1);
    QVERIFY(checkNow(page));
    QCOMPARE(tileItems(page), capped);
}

// clang-format off
void TestMtxDiscovery::tilesCloseUpAndFollowTheWidth()
{
    hear(0, 7);
    QMtxManagerDlg page;
    tileArea(page)->resize(900, 300);
    QVERIFY(checkNow(page));

    // A tile that goes leaves no hole, and a narrower area gets fewer columns.
    MatrixManagerremoveMatrix(QStringLiteral("FLOOD00001"));
    tileArea(page)->resize(420, 300);
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 6);
    for (int i = 0; i < page.tiles().size(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        tileGrid(page)->getItemPosition(tileGrid(page)->indexOf(page.tiles().at(i)), &row, &column, &rowSpan,
                                        &columnSpan);
        QCOMPARE(row, i);
        QCOMPARE(column, 0);
    }
    QCOMPARE(page.tiles().at(1)->getSerial(), QStringLiteral("FLOOD00002"));
}

void TestMtxDiscovery::heardSerialsShowAsPlainText_data()
{
    QTest::addColumn<QString>("serial");
    QTest::newRow("heading") << QStringLiteral("<h1>FAKE</h1>");
    QTest::newRow("local image") << QStringLiteral("<img src=/etc/passwd>");
    QTest::newRow("entity") << QStringLiteral("A&amp;B");
    QTest::newRow("link") << QStringLiteral("<a href=\"file:///\">x</a>");
}
// clang-format on

void TestMtxDiscovery::heardSerialsShowAsPlainText()
{
    QFETCH(QString, serial);
    reportOnline(serial, "10.0.0.8");
    QMtxManagerDlg page;
    page.show();
    QVERIFY(checkNow(page));
    QCOMPARE(page.tiles().size(), 1);

    bool shown = false;
    for (QLabel *label : page.findChildren<QLabel *>()) {
        if (label->textFormat() != Qt::PlainText)
            QVERIFY2(!label->text().contains(serial), qPrintable(label->objectName()));
        shown = shown || label->text() == serial;
    }
    QVERIFY2(shown, "the serial is shown as it was heard");
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        if (Qt::mightBeRichText(widget->toolTip()))
            QVERIFY2(!widget->toolTip().contains(serial), qPrintable(widget->objectName()));
    }
}

// clang-format off
void TestMtxDiscovery::doubtedMatricesCarryAWarning_data()
{
    QTest::addColumn<QString>("hearings");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("trusted") << "10.0.0.5>10.0.0.5" << QStringList();
    QTest::newRow("stated address is not the sender")
        << "10.0.0.9>10.0.0.5" << QStringList({ "10.0.0.9", "10.0.0.5" });
    QTest::newRow("two senders") << "10.0.0.5>10.0.0.5 10.0.0.6>10.0.0.5" << QStringList({ "10.0.0.5", "10.0.0.6" });
}
// clang-format on

void TestMtxDiscovery::doubtedMatricesCarryAWarning()
{
    QFETCH(QString, hearings);
    QFETCH(QStringList, named);
    registerMatrix(1, QStringLiteral("REG"), "10.0.0.5");
    hearBoth(hearings);
    QMtxManagerDlg page;
    page.show();
    QVERIFY(checkNow(page));

    QCOMPARE(iconState(page, 0, 2), named.isEmpty() ? 2 : 1);
    QCOMPARE(iconState(page, 0, 3), 2);
    QCOMPARE(page.tiles().size(), 1);
    QMtxNewWidget *tile = page.tiles().first();
    QCOMPARE(warningSign(tile) && !warningSign(tile)->isHidden(), !named.isEmpty());
    for (const QString &tip : { iconTip(page, 0, 2), tile->toolTip() }) {
        QCOMPARE(tip.isEmpty(), named.isEmpty());
        for (const QString &address : named)
            QVERIFY2(tip.contains(address), qPrintable(tip));
    }

    // Once the stated address agrees with the sender, the next check drops the
    // warning.
    if (!hearings.contains(QLatin1Char(' ')) && !named.isEmpty()) {
        hearBoth(QStringLiteral("10.0.0.9>10.0.0.9"));
        QVERIFY(checkNow(page));
        QVERIFY(iconTip(page, 0, 2).isEmpty());
        QVERIFY(tile->toolTip().isEmpty());
        QVERIFY(warningSign(tile)->isHidden());
    }
}

QTEST_MAIN(TestMtxDiscovery)
#include "tst_mtxdiscovery.moc"
