/*
 * Clicks the main window's about button and checks the text of the dialog that opens. The lambda
 * copies the label and presses OK while the dialog is up, so the checks afterwards work on the
 * copy.
 */
#include "shelltestsupport.h"

#include "mainwindow.h"
#include "qaboutdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The main window's about entry: version, the font's licence note and the
// data directory in use.
class TestAboutEntry : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.init()); }
    void cleanup() { m_fixture.cleanup(); }
    void aboutShowsVersionLicenceAndDataDirectory();

private:
    shelltest::Fixture m_fixture;
};

void TestAboutEntry::aboutShowsVersionLicenceAndDataDirectory()
{
    MainWindow window;
    window.show();
    auto *about = window.findChild<QPushButton *>(QStringLiteral("m_btnAbout"));
    QVERIFY(about);
    QString shown;
    // Has to exist before the click, or the dialog would come up with nothing there to read and
    // close it.
    shelltest::WhenShown<QAboutDlg> whenShown([&shown](QAboutDlg *dialog) {
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("m_labelAbout")))
            shown = label->text();
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("m_btnOk")))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(whenShown.seen());
    // The version macro must be a string literal, as the three pieces are joined at compile time.
    QVERIFY2(shown.startsWith(QStringLiteral("Corvane " CORVANE_VERSION "\n")), qPrintable(shown));
    QVERIFY(shown.contains(QLatin1String("HarmonyOS Sans Fonts License Agreement")));
    QVERIFY2(shown.endsWith(QFileInfo(m_fixture.listFile()).absolutePath()), qPrintable(shown));
}

QTEST_MAIN(TestAboutEntry)
#include "tst_aboutentry.moc"
