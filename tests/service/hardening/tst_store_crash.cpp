// Kills a process that writes to the store with SIGKILL at random points, round
// after round, and checks after each kill that the databases are intact and hold
// every write the process saw succeed.

#include "store_writer.h"
#include "temporaryproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <QtTest>

#include <cstring>

namespace {

// main() takes the writer's path when this flag is argv[1] and argc is 7: the program name, the
// flag and the five values runAndKill() passes. Adding an argument on one side means changing the
// other.
const char kWriterFlag[] = "--store-writer";
const int kRounds = 100;
const unsigned int kProjects = 3;

// One thing a database must show: the first column of the first row the query
// returns, or no row at all.
struct Fact
{
    // Uses ? placeholders for values; table names cannot be bound, so learn() builds them into the
    // text.
    QString sql;
    QVariantList binds;
    // When false, a returned row is the failure and expected is not looked at.
    bool present = true;
    QString expected;
};

using Facts = QMap<QString, Fact>;

// The value is compared as text, so a numeric column needs its plain decimal form here.
Fact rowFact(const QString &sql, unsigned int id, const QString &expected)
{
    return Fact{sql, {id}, true, expected};
}

Fact noRow(const QString &sql, unsigned int id)
{
    return Fact{sql, {id}, false, QString()};
}

// Counting gives one row whether or not the table exists, so a missing table shows as the value 0
// rather than as an absent row.
Fact tableFact(const QString &table, bool exists)
{
    return Fact{QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                {table}, true, exists ? QStringLiteral("1") : QStringLiteral("0")};
}

// Callers end the prefix with a colon, so that "key:1:" takes out "key:1:4" but leaves "key:12:4"
// and "keymember:1:4:9".
void dropPrefix(Facts *facts, const QString &prefix)
{
    // erase() returns the entry after the removed one, so the loop must not step forward again in
    // that case.
    for (auto it = facts->begin(); it != facts->end();)
        it = it.key().startsWith(prefix) ? facts->erase(it) : it + 1;
}

// Names travel as hex so that a space or line break in one cannot upset the splitting of the
// report; 4142 becomes "AB".
QString hexName(const QByteArray &hex)
{
    return QString::fromUtf8(QByteArray::fromHex(hex));
}

// Turns one line the writer reported into what its database must now hold.
// Returns false for a line it does not understand.
bool learn(const QList<QByteArray> &w, Facts *facts)
{
    // value() yields an empty array for an index past the end, which becomes 0 or an empty string.
    // Both helpers can thus be set up before the field count is checked.
    auto u = [&](int i) { return w.value(i).toUInt(); };
    auto s = [&](int i) { return QString::fromLatin1(w.value(i)); };
    const QByteArray op = w.value(0);
    const QString id = s(1);
    if (op == "C" && w.size() == 3) {
        // Inserting under an existing key replaces the older fact, so the last acknowledged name
        // is the one expected.
        facts->insert(QStringLiteral("comm:") + id,
                      rowFact(QStringLiteral("select name from comm_device_list where id=?"), u(1), hexName(w[2])));
    } else if (op == "c" && w.size() == 2) {
        // A deletion stays on record as a fact of its own, so that a row coming back after a crash
        // is noticed.
        facts->insert(QStringLiteral("comm:") + id, noRow(QStringLiteral("select name from comm_device_list where id=?"), u(1)));
    } else if (op == "Z" && w.size() == 3) {
        facts->insert(QStringLiteral("zone:") + id,
                      rowFact(QStringLiteral("select name from proxy_list where id=?"), u(1), hexName(w[2])));
    } else if (op == "M" && w.size() == 3) {
        facts->insert(QStringLiteral("matrix:") + id,
                      rowFact(QStringLiteral("select ip from matrix_list where id=?"), u(1), s(2)));
    } else if (op == "S" && w.size() == 3) {
        facts->insert(QStringLiteral("super:") + id,
                      rowFact(QStringLiteral("select type from super_device_list where id=?"), u(1), s(2)));
        // The row and its key table are separate facts, so a crash that kept one without the other
        // fails the audit.
        facts->insert(QStringLiteral("supertable:") + id, tableFact(QStringLiteral("super_dev_%1_key").arg(id), true));
    } else if (op == "s" && w.size() == 2) {
        facts->insert(QStringLiteral("super:") + id, noRow(QStringLiteral("select type from super_device_list where id=?"), u(1)));
        facts->insert(QStringLiteral("supertable:") + id, tableFact(QStringLiteral("super_dev_%1_key").arg(id), false));
        // Queries on the dropped tables would now fail to run, which audit() counts as a problem,
        // so the facts about their rows have to go.
        dropPrefix(facts, QStringLiteral("key:%1:").arg(id));
        dropPrefix(facts, QStringLiteral("keymember:%1:").arg(id));
        // All 32 possible key tables, 0 to 31, are expected to be gone, whether or not a report
        // had mentioned them. This also overwrites earlier facts that said they exist.
        for (int k = 0; k < 32; ++k)
            facts->insert(QStringLiteral("keytable:%1:%2").arg(id).arg(k),
                          tableFact(QStringLiteral("super_dev_%1_key_%2").arg(id).arg(k), false));
    } else if (op == "K" && w.size() == 4) {
        const QString key = s(2);
        facts->insert(QStringLiteral("key:%1:%2").arg(id, key),
                      rowFact(QStringLiteral("select name from super_dev_%1_key where id=?").arg(id), u(2), hexName(w[3])));
        // Replaces the "gone" fact left by an earlier deletion of the same super device, if there
        // was one.
        facts->insert(QStringLiteral("keytable:%1:%2").arg(id, key),
                      tableFact(QStringLiteral("super_dev_%1_key_%2").arg(id, key), true));
    } else if (op == "k" && w.size() == 5) {
        facts->insert(QStringLiteral("keymember:%1:%2:%3").arg(id, s(2), s(3)),
                      rowFact(QStringLiteral("select type from super_dev_%1_key_%2 where id=?").arg(id, s(2)), u(3), s(4)));
    } else if (op == "T" && w.size() == 3) {
        facts->insert(QStringLiteral("set:") + id,
                      rowFact(QStringLiteral("select name from set_list where id=?"), u(1), hexName(w[2])));
        facts->insert(QStringLiteral("settable:") + id, tableFact(QStringLiteral("set_%1").arg(id), true));
    } else if (op == "t" && w.size() == 4) {
        facts->insert(QStringLiteral("setmember:%1:%2").arg(id, s(2)),
                      rowFact(QStringLiteral("select type from set_%1 where id=?").arg(id), u(2), s(3)));
    } else if (op == "x" && w.size() == 2) {
        facts->insert(QStringLiteral("set:") + id, noRow(QStringLiteral("select name from set_list where id=?"), u(1)));
        facts->insert(QStringLiteral("settable:") + id, tableFact(QStringLiteral("set_%1").arg(id), false));
        // The member rows went with the table, and asking for them would now be an SQL error.
        dropPrefix(facts, QStringLiteral("setmember:%1:").arg(id));
    } else if (op == "R" && w.size() == 2) {
        // Selecting the id itself makes this a plain check that the row exists.
        facts->insert(QStringLiteral("rule:") + id,
                      rowFact(QStringLiteral("select id from static_rule_list where id=?"), u(1), id));
        for (const char *side : {"src", "dst"})
            facts->insert(QStringLiteral("ruletable:%1:%2").arg(id, QLatin1String(side)),
                          tableFact(QStringLiteral("static_rule_%1_%2").arg(id, QLatin1String(side)), true));
    } else if (op == "r" && w.size() == 4 && (w[2] == "src" || w[2] == "dst")) {
        // The side becomes part of a table name, so the branch accepts nothing but src and dst.
        facts->insert(QStringLiteral("rulemember:%1:%2:%3").arg(id, s(2), s(3)),
                      rowFact(QStringLiteral("select id from static_rule_%1_%2 where id=?").arg(id, s(2)), u(3), s(3)));
    } else if (op == "q" && w.size() == 2) {
        facts->insert(QStringLiteral("rule:") + id, noRow(QStringLiteral("select id from static_rule_list where id=?"), u(1)));
        // The side comes after the id in these keys, so one prefix covers the members of both.
        dropPrefix(facts, QStringLiteral("rulemember:%1:").arg(id));
        for (const char *side : {"src", "dst"})
            facts->insert(QStringLiteral("ruletable:%1:%2").arg(id, QLatin1String(side)),
                          tableFact(QStringLiteral("static_rule_%1_%2").arg(id, QLatin1String(side)), false));
    } else {
        // An unknown letter or a wrong number of fields ends up here, and absorb() turns it into a
        // test failure.
        return false;
    }
    return true;
}

// The write a kill cut short may have been applied in part (a deletion drops
// its tables before its row): nothing is known about the object it touched.
void forget(const QList<QByteArray> &w, Facts *facts)
{
    const QString id = QString::fromLatin1(w.value(1));
    const QByteArray op = w.value(0);
    QStringList families;
    // A cut-short write to an id already known may have left either the old or the new state, so
    // the old fact can no longer be demanded.
    if (op == "C" || op == "c")
        families = QStringList{QStringLiteral("comm")};
    else if (op == "s")
        families = QStringList{QStringLiteral("super"), QStringLiteral("supertable"), QStringLiteral("key"),
                    QStringLiteral("keymember"), QStringLiteral("keytable")};
    else if (op == "x")
        families = QStringList{QStringLiteral("set"), QStringLiteral("settable"), QStringLiteral("setmember")};
    else if (op == "q")
        families = QStringList{QStringLiteral("rule"), QStringLiteral("ruletable"), QStringLiteral("rulemember")};
    // Every other write creates something new, about which nothing is known yet.
    for (const QString &family : families) {
        // Keys come in two shapes: "super:1" is removed by its exact name, "keytable:1:4" by the
        // prefix "keytable:1:". The closing colon keeps device 12 out of it.
        facts->remove(family + QLatin1Char(':') + id);
        dropPrefix(facts, family + QLatin1Char(':') + id + QLatin1Char(':'));
    }
}

// Takes in one writer's report lines. Returns an empty string, or what is wrong
// with the lines.
QString absorb(const QList<QByteArray> &lines, Facts *facts, bool *projectAdded, int *reported, int *cutShort)
{
    // Holds the write announced but not yet confirmed. The writer sends "~ C 3 4142" first and "C
    // 3 4142" once the write has succeeded.
    QByteArray unfinished;
    for (const QByteArray &line : lines) {
        // Splitting text that ends in a line break leaves an empty last element.
        if (line.isEmpty() || line == "ready")
            continue;
        if (line.startsWith("P ")) {
            *projectAdded = true;
        } else if (line.startsWith("~ ")) {
            // Drops the two characters of the marker, so the confirmation can be compared with the
            // rest byte for byte.
            unfinished = line.mid(2);
        } else if (line != unfinished || !learn(line.split(' '), facts)) {
            // Reached when a confirmation differs from its announcement or learn() rejects it; the
            // comparison comes first, so an unannounced line does not alter the facts.
            return QStringLiteral("unexpected report: %1").arg(QString::fromLatin1(line));
        } else {
            unfinished.clear();
            ++*reported;
        }
    }
    // An announcement still open at the end is the write the kill interrupted. Forgetting it last
    // keeps what earlier lines established about other objects.
    if (!unfinished.isEmpty()) {
        forget(unfinished.split(' '), facts);
        ++*cutShort;
    }
    return QString();
}

// Checks one database file: the integrity check passes and every fact holds.
// Returns an empty string when it does, else what is wrong.
QString audit(const QString &path, const Facts &facts)
{
    // Lives outside the inner block because the connection and its queries must be destroyed
    // before removeDatabase(), or Qt warns that the connection is still in use.
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("audit"));
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
        QSqlQuery check(db);
        // SQLite answers a sound file with the single row "ok", so a second row counts as failure
        // too. Running this first also lets SQLite recover from a journal left by the killed
        // process before the facts are read.
        if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next()
            || check.value(0).toString() != QLatin1String("ok") || check.next()) {
            problem = QStringLiteral("%1 fails the integrity check: %2").arg(path, check.value(0).toString());
        }
        // Stops at the first problem, and does not start if the integrity check failed.
        for (auto it = facts.cbegin(); problem.isEmpty() && it != facts.cend(); ++it) {
            QSqlQuery q(db);
            q.prepare(it->sql);
            for (const QVariant &v : it->binds)
                q.addBindValue(v);
            if (!q.exec()) {
                problem = QStringLiteral("%1: %2 failed: %3").arg(it.key(), it->sql, q.lastError().text());
            } else if (q.next() != it->present) {
                // A missing row that was acknowledged is "lost"; a deleted row that is found again
                // is "back".
                problem = QStringLiteral("%1: row %2").arg(it.key(), it->present ? QStringLiteral("lost")
                                                                                  : QStringLiteral("back"));
            } else if (it->present && q.value(0).toString() != it->expected) {
                problem = QStringLiteral("%1: %2 instead of %3").arg(it.key(), q.value(0).toString(), it->expected);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("audit"));
    return problem;
}

} // namespace

// Each round restarts the program as a writer on one of three projects, kills it, folds its report
// into the expected facts and audits the files. The store directory outlives the rounds, so later
// writers continue on what earlier kills left behind.
class TestStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killDuringWrites();

private:
    QString projectFile(unsigned int project) const
    {
        return m_dir->filePath(QStringLiteral("matrix_system_%1.db").arg(project));
    }
    void createProjectList();
    // Runs one writer until it has reported `writes` writes (and a moment more),
    // kills it and returns every complete line it reported.
    QList<QByteArray> runAndKill(unsigned int project, bool create, int round, int writes);

    QScopedPointer<QTemporaryDir> m_dir;
    // Decides the writer's seed, the number of lines to wait for and the pause before the kill.
    QRandomGenerator m_rng;
};

void TestStoreCrash::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    createProjectList();
    // A new seed per run moves the kill points, so two runs do not repeat the same sequence.
    m_rng.seed(QRandomGenerator::global()->generate());
}

void TestStoreCrash::createProjectList()
{
    QVERIFY(testsupport::createProjectList(m_dir->filePath(QStringLiteral("MatrixMs.db"))));
}

// An empty list means failure: the writer did not start, or it ended before the kill.
QList<QByteArray> TestStoreCrash::runAndKill(unsigned int project, bool create, int round, int writes)
{
    QProcess child;
    // Keeps stderr out of the report lines; it is read separately for the warning below.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Starts this same executable. The order of the values must match argv[2] to argv[6] in
    // main().
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kWriterFlag), m_dir->path(), QString::number(project), QString::number(create ? 1 : 0),
                 QString::number(round), QString::number(m_rng.generate())});
    if (!child.waitForStarted())
        return {};
    QByteArray out;
    // The writer runs flat out: counting its report lines picks a point in its
    // stream of writes, and the short random pause after it a point inside one.
    while (out.count('\n') < writes + 1 && child.state() == QProcess::Running)
        if (child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
    // From 0 to 1999 microseconds.
    QThread::usleep(m_rng.bounded(2000));
    child.kill();
    child.waitForFinished();
    // Lines still in the pipe at the kill belong to the report as well. Missing a confirmed
    // deletion here would make the audit call the row lost.
    out += child.readAllStandardOutput();
    // Death by SIGKILL shows as CrashExit; a normal exit means the writer stopped on its own and
    // the round proves nothing.
    if (child.exitStatus() != QProcess::CrashExit) {
        qWarning("writer ended by itself (%d): %s", child.exitCode(), child.readAllStandardError().constData());
        return {};
    }
    // A line cut off by the kill is not a report.
    out.truncate(out.lastIndexOf('\n') + 1);
    // With no complete line the text is empty and split() still returns one empty element, so a
    // very early kill is a valid round and not a failure.
    return out.split('\n');
}

void TestStoreCrash::killDuringWrites()
{
    // Kept across all rounds: a write confirmed in the first must still be there in the last,
    // unless a later report replaced or removed it.
    QMap<unsigned int, Facts> facts;
    Facts projectList;
    int reported = 0;
    int cutShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Round 0 works on project 1, round 4 on project 2.
        const unsigned int project = 1 + unsigned(round) % kProjects;
        const QString listKey = QStringLiteral("project:%1").arg(project);
        // Creation is asked for again on each turn of the project until a writer has reported it
        // as added.
        const bool create = !projectList.contains(listKey);
        // Between 1 and 40.
        const QList<QByteArray> lines = runAndKill(project, create, round, 1 + int(m_rng.bounded(40)));
        QVERIFY2(!lines.isEmpty(), "the writer did not run until it was killed");
        bool added = false;
        const QString error = absorb(lines, &facts[project], &added, &reported, &cutShort);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        if (added)
            projectList.insert(listKey, rowFact(QStringLiteral("select name from matrix_system_list where id=?"),
                                                project, QStringLiteral("project %1").arg(project)));
        const QString listProblem = audit(m_dir->filePath(QStringLiteral("MatrixMs.db")), projectList);
        QVERIFY2(listProblem.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(listProblem)));
        // A writer killed while creating its project may not have left a usable file yet, so the
        // audit waits until the project is reported as added.
        if (!create || projectList.contains(listKey)) {
            const QString problem = audit(projectFile(project), facts.value(project));
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(problem)));
        }
    }
    // A last look at all projects, including those whose final turn came before other writers ran.
    // A file that does not exist is skipped, since opening it would make SQLite create one.
    for (unsigned int project = 1; project <= kProjects; ++project) {
        if (!QFile::exists(projectFile(project)))
            continue;
        const QString problem = audit(projectFile(project), facts.value(project));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    qInfo("%d kills, %d of them with a write under way; %d acknowledged writes checked", kRounds, cutShort, reported);
}

int main(int argc, char **argv)
{
    // The child leaves here and does not run the tests, so it cannot start writers of its own.
    if (argc == 7 && std::strcmp(argv[1], kWriterFlag) == 0) {
        QCoreApplication app(argc, argv);
        return runStoreWriter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt(), QByteArray(argv[4]) == "1",
                              QByteArray(argv[5]).toUInt(), QByteArray(argv[6]).toUInt());
    }
    QCoreApplication app(argc, argv);
    TestStoreCrash test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_crash.moc"
