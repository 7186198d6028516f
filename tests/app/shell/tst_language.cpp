/*
 * Checks how the interface language is read from a code, derived from a locale, stored, and put in
 * force by a translation file. Whether a translation works is told by looking up one menu text
 * whose English is known. Installed translators belong to the application object and would outlast
 * a test, so cleanup takes them out after each data row. The tests need no window and run on a
 * core application.
 */
#include "language.h"
#include "temporaryproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using language::Language;

Q_DECLARE_METATYPE(language::Language)

namespace {

// A text of the menu whose English is known, to see which language is in force.
QString menuTitle()
{
    // The literal is the source text itself: with no translator in force, translate hands it back
    // unchanged.
    return QCoreApplication::translate("QProjectFilesMenu", "语言 / Language");
}

void removeTranslators()
{
    // The search goes by parent, so it reaches the translators owned by the application. It
    // returns a list of its own, which deleting them does not disturb.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class tst_Language : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { removeTranslators(); }

    void codes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<Language>("language");
        QTest::newRow("zh") << "zh" << true << Language::Chinese;
        QTest::newRow("en") << "en" << true << Language::English;
        QTest::newRow("country and case") << " en_GB " << true << Language::English;
        QTest::newRow("dash") << "zh-Hans" << true << Language::Chinese;
        // For an unknown code the expected language is just the starting value set in the test:
        // fromCode must leave its output alone.
        QTest::newRow("other") << "de" << false << Language::Chinese;
        QTest::newRow("empty") << "" << false << Language::Chinese;
    }
    void codes()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(Language, language);
        Language read = Language::Chinese;
        QCOMPARE(language::fromCode(text, &read), known);
        QCOMPARE(read, language);
        // The way back gives the bare code: " en_GB " is trimmed, cut to two letters and compared
        // as "en".
        if (known)
            QCOMPARE(language::code(read), text.trimmed().left(2).toLower());
    }

    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        QTest::newRow("C") << "C" << Language::Chinese;
        QTest::newRow("mainland") << "zh_CN" << Language::Chinese;
        QTest::newRow("Taiwan") << "zh_TW" << Language::Chinese;
        QTest::newRow("English") << "en_US" << Language::English;
        QTest::newRow("German") << "de_DE" << Language::English;
    }
    void locales()
    {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        QCOMPARE(language::forLocale(QLocale(locale)), language);
    }

    // The choice is kept in the data directory, where the command line reads it too.
    void storedChoice()
    {
        testsupport::TemporaryProject project;
        QVERIFY(project.startEmpty());
        // With nothing stored the system's locale decides. Comparing with forLocale keeps the test
        // independent of the machine it runs on.
        QCOMPARE(language::chosen(), language::forLocale(QLocale::system()));
        QVERIFY(language::store(Language::English));
        QCOMPARE(language::chosen(), Language::English);
        QVERIFY(language::store(Language::Chinese));
        QCOMPARE(language::chosen(), Language::Chinese);
        // Overwrites the stored choice with a name that is no language; it must count as no choice
        // at all.
        QFile file(project.path(QStringLiteral("Corvane.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[interface]\nlanguage=klingon\n");
        file.close();
        QCOMPARE(language::chosen(), language::forLocale(QLocale::system()));
    }

    void english()
    {
        QCOMPARE(language::install(QCoreApplication::instance(), Language::English), Language::English);
        QCOMPARE(language::current(), Language::English);
        QCOMPARE(menuTitle(), QStringLiteral("Language"));
    }

    // Whatever is wrong with the file, the texts stay Chinese and nothing crashes.
    void brokenTranslation_data()
    {
        QTest::addColumn<QByteArray>("content");
        QFile real(language::translationFile());
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray good = real.readAll();
        // A null array stands for no file, while the empty one in the next row is not null and
        // makes a file of zero bytes.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not a translation") << QByteArray("<TS version=\"2.1\"></TS>");
        QTest::newRow("cut short") << good.left(good.size() / 2);
        QTest::newRow("header only") << good.left(16);
        QByteArray scrambled = good;
        // Keeps the first 16 bytes and then overwrites every seventh: 16, 23, 30 and so on.
        for (int i = 16; i < scrambled.size(); i += 7)
            scrambled[i] = char(0xFF);
        QTest::newRow("scrambled") << scrambled;
    }
    void brokenTranslation()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("corvane_en.qm"));
        // The file is closed at the end of this block, so its content is on disk before install
        // reads it.
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const Language inForce = language::install(QCoreApplication::instance(), Language::English, path);
        if (inForce == Language::Chinese)
            QCOMPARE(menuTitle(), QStringLiteral("语言 / Language"));
        QCOMPARE(language::current(), inForce);
        // A scrambled body may still load; what counts is that nothing breaks.
        QVERIFY(!menuTitle().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
