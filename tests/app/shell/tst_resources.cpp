/*
 * Checks the images, fonts and button style sheets compiled into the application against what the
 * forms need. initTestCase() registers the fonts and starts one project that the tests share, so
 * records a test adds stay until cleanupTestCase(). The image tests decode the files by name,
 * while the form tests collect the paths out of live widgets' style sheets and look them up. The
 * shared button styles are tested from two sides: as equal to the sheets on the forms, and as text
 * with a fixed layout.
 */
#include "shelltestsupport.h"

#include "appfonts.h"
#include "buttonstyles.h"
#include "mainwindow.h"
#include "qmatrixsystemadddlg.h"
#include "qmatrixsystemdlg.h"
#include "qmatrixsystemitem.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The leading colon makes Qt look in the compiled-in resources instead of the file system;
// formsNameOnlyCompiledInImages() uses it to tell the two kinds of path apart.
const QString Prefix = QStringLiteral(":/image/source/");

// Every resource path named in the style sheets of widget and its children.
QStringList styleSheetImages(QWidget *widget)
{
    QStringList paths;
    // findChildren() searches the whole tree below the widget but leaves out the widget itself, so
    // that is put in front.
    QList<QWidget *> all = widget->findChildren<QWidget *>();
    all.prepend(widget);
    // Captures what stands between the parentheses, up to the first closing one:
    // url(:/image/source/btnMin.png) gives :/image/source/btnMin.png. Quotes, if a sheet had them,
    // would stay in the capture.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    for (QWidget *w : qAsConst(all)) {
        auto it = url.globalMatch(w->styleSheet());
        while (it.hasNext())
            paths << it.next().captured(1).trimmed();
    }
    // Several widgets can carry the same sheet, and one sheet names an image more than once, as
    // the pressed image in the shared styles; each path is reported once.
    paths.removeDuplicates();
    return paths;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }

    void imagesHaveTheirSizes_data();
    void imagesHaveTheirSizes();
    void fontsRegisterUnderTheFamily();
    void familyNameGivesTheRegularCut();
    void formsNameOnlyCompiledInImages();
    void sharedButtonStylesMatchTheForms();
    void everySharedStyleNamesCompiledInImages_data();
    void everySharedStyleNamesCompiledInImages();

private:
    shelltest::Fixture m_fixture;
    // Negative until initTestCase() fills them in. Qt also reports a font that failed to load as
    // -1, so one check for >= 0 covers both cases.
    int m_regular = -1;
    int m_thin = -1;
};

void TestResources::initTestCase()
{
    // Registered the way the entry routine does, before any form exists.
    const QVector<int> ids = registerApplicationFonts();
    // A wrong count returns here, before at() would run out of range. The order matters as well:
    // the regular cut comes first, the thin one second.
    QCOMPARE(ids.size(), 2);
    m_regular = ids.at(0);
    m_thin = ids.at(1);
    QVERIFY(m_fixture.startProject());
}

void TestResources::imagesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Sizes shared by several rows. The pressed icons are 14 x 14, one pixel smaller each way than
    // the 15 x 15 of the normal delete icon.
    const QSize menu(199, 40), button(75, 26), icon(15, 15), pressedIcon(14, 14);
    QTest::newRow("title bar") << QStringLiteral("MainUiTitleBk.png") << QSize(1920, 57);
    QTest::newRow("company") << QStringLiteral("companyInfoBk.png") << QSize(229, 56);
    QTest::newRow("heading") << QStringLiteral("iconTitle.png") << QSize(710, 22);
    QTest::newRow("min") << QStringLiteral("btnMin.png") << QSize(21, 21);
    QTest::newRow("max") << QStringLiteral("btnMax.png") << QSize(21, 21);
    QTest::newRow("close") << QStringLiteral("btnClose.png") << QSize(21, 21);
    // Six entries in two states give twelve rows, from btnMenuMtxEn.png to
    // btnMenuStaticRuleDis.png. The file name doubles as the row's tag, so a failure names the
    // image.
    for (const char *entry : { "Mtx", "Zone", "CommDev", "Super", "Set", "StaticRule" }) {
        for (const char *state : { "En", "Dis" }) {
            const QString name = QStringLiteral("btnMenu%1%2.png").arg(QLatin1String(entry), QLatin1String(state));
            QTest::newRow(qPrintable(name)) << name << menu;
        }
    }
    QTest::newRow("project tile") << QStringLiteral("MatrixSysLabelBk.png") << QSize(241, 138);
    QTest::newRow("new project") << QStringLiteral("MatrixSysAddBk.png") << QSize(492, 146);
    for (const char *name : { "btnBlueNormal.png", "btnBluePress.png", "btnRedNormal.png", "btnRedPress.png",
                              "btnDeleteNormal.png", "btnDeletePress.png" })
        QTest::newRow(name) << QString::fromLatin1(name) << button;
    QTest::newRow("delete icon") << QStringLiteral("btnDeleteIconNormal.png") << icon;
    QTest::newRow("delete icon pressed") << QStringLiteral("btnDeleteIconPress.png") << pressedIcon;
    QTest::newRow("add icon") << QStringLiteral("btnAddIconNormal.png") << QSize(14, 15);
    QTest::newRow("add icon pressed") << QStringLiteral("btnAddIconPress.png") << pressedIcon;
    QTest::newRow("online") << QStringLiteral("MtxListOnline.png") << icon;
    QTest::newRow("alarm") << QStringLiteral("MtxListAlarm.png") << icon;
    QTest::newRow("offline") << QStringLiteral("MtxListOffline.png") << icon;
    QTest::newRow("matrix tile") << QStringLiteral("newMtxBk.png") << QSize(413, 108);
    QTest::newRow("device") << QStringLiteral("iconBase.png") << QSize(28, 20);
    QTest::newRow("selector arrow") << QStringLiteral("comboDownArrow.png") << QSize(9, 7);
    QTest::newRow("selector arrow open") << QStringLiteral("comboDownArrowOpen.png") << QSize(9, 7);
}

void TestResources::imagesHaveTheirSizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QImageReader reader(Prefix + name);
    // A missing file has an empty format and fails here already, before its size is compared.
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    // Format and size can be had without decoding the picture; read() decodes the pixels and
    // returns a null image when that fails.
    QVERIFY(!reader.read().isNull());
}

void TestResources::fontsRegisterUnderTheFamily()
{
    // The ids must be valid before they are used to ask for a family below.
    QVERIFY(m_regular >= 0);
    QVERIFY(m_thin >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(m_regular), QStringList { QStringLiteral("HarmonyOS Sans SC") });
    // The thin cut is a style of the same typographic family.
    QVERIFY(QFontDatabase().styles(QStringLiteral("HarmonyOS Sans SC")).contains(QStringLiteral("Thin")));
    // The regular cut carries Chinese: the menu texts are drawn from it.
    const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("HarmonyOS Sans SC")));
    // An invalid raw font would support no character, so this separates a font that did not load
    // from one that lacks the glyph.
    QVERIFY(raw.isValid());
    QVERIFY(raw.supportsCharacter(QChar(0x77e9))); // 矩
    QVERIFY(raw.supportsCharacter(QLatin1Char('A')));
}

void TestResources::familyNameGivesTheRegularCut()
{
    // The thin cut shares the family name, so font matching could settle on it when asked by
    // family alone. Both weights the loop requests must end at another cut.
    for (int weight : { int(QFont::Normal), int(QFont::Bold) }) {
        QFont font(QStringLiteral("HarmonyOS Sans SC"));
        font.setPixelSize(18);
        font.setWeight(weight);
        // QFontInfo describes the font that was matched, not the one requested, so a silent
        // fallback to another family shows up in the next check.
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("HarmonyOS Sans SC"));
        QVERIFY2(info.styleName() != QLatin1String("Thin"), qPrintable(info.styleName()));
        // Asks the loaded face for its own weight, in addition to the style name. A bold request
        // may be met by the regular cut, hence >= Normal and not equality with the requested
        // weight.
        QVERIFY(QRawFont::fromFont(font).weight() >= int(QFont::Normal));
    }
}

void TestResources::formsNameOnlyCompiledInImages()
{
    // Added before the windows are built, so that the database already holds a second record named
    // p when they are constructed.
    QVERIFY(MatrixDbSystemAdd(2, QStringLiteral("p")) == 0);
    QMatrixSystemDlg chooser;
    QMatrixSystemAddDlg adder(1);
    QMatrixSystemItem tile(1, QStringLiteral("p"));
    MainWindow window;
    QStringList missing;
    int named = 0;
    // The casts give the braced list one element type; four different pointer types would not
    // deduce.
    for (QWidget *widget : { static_cast<QWidget *>(&chooser), static_cast<QWidget *>(&adder),
                             static_cast<QWidget *>(&tile), static_cast<QWidget *>(&window) }) {
        for (const QString &path : styleSheetImages(widget)) {
            // Pages may name a file of the system on purpose; resource paths
            // must all be compiled in, under the one prefix.
            if (!path.startsWith(QLatin1Char(':')))
                continue;
            // Counts resource paths only, after file system paths have been skipped.
            ++named;
            // A path fails either way: outside the prefix even if it exists, or under the prefix
            // with nothing compiled in. Failures are gathered, so one run lists them together.
            if (!path.startsWith(Prefix) || !QFile::exists(path))
                missing << path;
        }
    }
    // Without this the test would pass on empty input, for instance if the pattern stopped
    // matching or the forms lost their style sheets.
    QVERIFY(named > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestResources::sharedButtonStylesMatchTheForms()
{
    QMatrixSystemDlg chooser;
    QMatrixSystemAddDlg adder(1);
    QMatrixSystemItem tile(1, QStringLiteral("p"));
    // Looks the button up by object name and returns the sheet set on that button itself, not one
    // inherited from a parent. The comparisons below are on exact text, so even a different line
    // break or indent in a form counts as a mismatch.
    auto sheet = [](QWidget *parent, const char *name) {
        return parent->findChild<QPushButton *>(QLatin1String(name))->styleSheet();
    };
    QCOMPARE(sheet(&chooser, "pushButton"), ButtonStyles::blue());
    QCOMPARE(sheet(&tile, "m_btnOpen"), ButtonStyles::blue());
    QCOMPARE(sheet(&tile, "m_btnDelete"), ButtonStyles::red());
    QCOMPARE(sheet(&adder, "m_btnAdd"), ButtonStyles::red());
    QCOMPARE(sheet(&adder, "m_btnClose"), ButtonStyles::blue());
}

void TestResources::everySharedStyleNamesCompiledInImages_data()
{
    // The sheet's full text travels in the row; the other two columns hold bare file names, to
    // which the test adds the prefix.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("blue") << ButtonStyles::blue() << QStringLiteral("btnBlueNormal.png")
                          << QStringLiteral("btnBluePress.png");
    QTest::newRow("red") << ButtonStyles::red() << QStringLiteral("btnRedNormal.png")
                         << QStringLiteral("btnRedPress.png");
    QTest::newRow("row delete") << ButtonStyles::rowDelete() << QStringLiteral("btnDeleteNormal.png")
                                << QStringLiteral("btnDeletePress.png");
    QTest::newRow("delete icon") << ButtonStyles::deleteIcon() << QStringLiteral("btnDeleteIconNormal.png")
                                 << QStringLiteral("btnDeleteIconPress.png");
    QTest::newRow("add icon") << ButtonStyles::addIcon() << QStringLiteral("btnAddIconNormal.png")
                              << QStringLiteral("btnAddIconPress.png");
}

void TestResources::everySharedStyleNamesCompiledInImages()
{
    QFETCH(QString, sheet);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    // Three rules in a fixed order: the normal image first, the pressed one for hover and press.
    const QRegularExpression rule(
        QStringLiteral("^(QPushButton(?::hover|:pressed)?) \\{\n\tbackground: url\\(([^)]*)\\);\n\tborder: none;\n"
                       "\tcolor: rgb\\(255, 255, 255\\);\n\\}$"));
    // Rules are separated by one blank line, so three rules split into three parts. A blank line
    // inside a rule would give a fourth part and fail the count, which also guards the at() calls
    // in the loop.
    const QStringList rules = sheet.split(QStringLiteral("\n\n"));
    QCOMPARE(rules.size(), 3);
    const QStringList selectors
        = { QStringLiteral("QPushButton"), QStringLiteral("QPushButton:hover"), QStringLiteral("QPushButton:pressed") };
    for (int i = 0; i < 3; ++i) {
        // The pattern is anchored at both ends, so an added, missing or reordered property fails
        // the match. Capture 1 is the selector and capture 2 the image path.
        const QRegularExpressionMatch match = rule.match(rules.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(rules.at(i)));
        QCOMPARE(match.captured(1), selectors.at(i));
        // For the blue sheet, rule 0 must name :/image/source/btnBlueNormal.png, and rules 1 and 2
        // must both name btnBluePress.png under the same prefix.
        QCOMPARE(match.captured(2), Prefix + (i == 0 ? normal : pressed));
        QVERIFY(QFile::exists(match.captured(2)));
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
