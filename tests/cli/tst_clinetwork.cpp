// corvane-cli's network commands against simulated matrices, inside the
// test's own network namespace: what "matrices" lists, what "diff" finds and
// its exit codes, and what "download" sends.

#include "clirunner.h"
#include "halvex.h"
#include "matrixreports.h"
#include "mtxnotation.h"
#include "qmatrixsim.h"
#include "simulatedmatrices.h"
#include "store/datadir.h"
#include "store/stores.h"
#include "temporaryproject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <signal.h>

using namespace mtxtest;

namespace {

// Runs a separate copy of corvane-cli as a child process against matrices simulated inside the
// test process, then checks its exit code, its output, the simulators' state and the project's
// event log. A test usually writes project 1 into the copy's data directory, starts one or more
// simulators and calls runCli, which must keep this process's event loop turning or the simulators
// could not report or answer. Rules, sets and keys are written as short notation strings, and the
// same strings build both the project and the simulated matrix, so a test can state exactly where
// the two differ. The copy and the simulators live from init to cleanup, so nothing carries over
// between tests or data rows.
const QString kSerial = QStringLiteral("SIM0001");
const char kSimAddress[] = "127.0.0.2";

// Turns key notation into the form a simulator holds, a map from super node to key to member ids.
// Members are parsed as hexadecimal: "6/0: 10 30" gives super node 6, key 0 the members 0x10 and
// 0x30, in the order written.
simframe::Programming programming(const QString &text)
{
    simframe::Programming out;
    // The first callback's bare out[super] is there for its side effect: operator[] inserts an
    // empty entry, so a super node written without keys still appears in the result.
    walkKeys(
        text, [&out](unsigned int super) { out[super]; },
        [&out](unsigned int super, unsigned int key, const QStringList &members) {
            for (const QString &member : members)
                out[super][int(key)].append(member.toUInt(nullptr, 16));
        });
    return out;
}

// The channel list a matrix reports for rules in the notation's form.
QByteArray channelList(const QString &rules)
{
    // Each id becomes eight upper-case hex digits and a comma, sources first, then the EEEEEEEE
    // separator, the destinations and a closing "0,". Rule 1:10>20 gives
    // "00000010,EEEEEEEE,00000020,0,", which is 29 characters.
    QByteArray text;
    for (const RuleText &rule : parseRules(rules)) {
        for (unsigned int node : rule.src)
            text += QByteArray::number(node, 16).rightJustified(8, '0').toUpper() + ',';
        text += "EEEEEEEE,";
        for (unsigned int node : rule.dst)
            text += QByteArray::number(node, 16).rightJustified(8, '0').toUpper() + ',';
        text += "0,";
    }
    // One more "0," ends the whole list, so an empty rule text still yields "0,". Tests that
    // compare only the rules chop these two characters off first.
    return text + "0,";
}

} // namespace

// Qt Test runs the private slots in the order declared, calls init and cleanup around each data
// row, and takes a test's rows from the slot of the same name ending in _data. The plain private
// methods are helpers and are not run as tests. Simulators handed out as raw pointers stay owned
// by m_sims, so a test must not delete them or use them after cleanup.
class TestCliNetwork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void diff_data();
    void diff();
    void matricesListsWhatIsHeard();
    void downloadSendsTheRules();
    void capacity_data();
    void capacity();
    void downloadRefusesWhatDoesNotFit();
    void applyBlocksTheSilentAndTheClaimed();
    void applyGoesOnPastAVanishedMatrix();
    void applyCancelsOnCtrlC();
    void applyCtrlCBeforeTheRunSendsNothing();
    void looksPastAReportOnItsWay_data();
    void looksPastAReportOnItsWay();
    void applyRefusesASecondRun();
    void applyMovesAMatrixToItsRegisteredAddress();
    void pullAgreesWithTheMatrix();
    void usage_data();
    void usage();

private:
    // Project 1 in the copy's data directory, written through the library.
    // Project 1 with the matrix registered in it unless told otherwise.
    void makeProject(const QString &rules, const QString &sets, const QString &keys, bool registered = true);
    // Starts the matrix with the default serial and address, reporting the given rules and keys.
    // Tests check the returned pointer before they use it.
    QMatrixSim *startSim(const QString &rules, const QString &keys);
    // Another simulated matrix, kept until cleanup.
    QMatrixSim *startOtherSim(const QString &serial, const char *address, const QString &rules);
    // Registers serial at address in project 1 of the copy.
    void registerMatrix(unsigned int id, const QString &serial, const char *address);
    // Project 1's logged events of kinds first to last, newest first.
    QList<MATRIX_EVENT_INFO> events(int first, int last);
    // Runs the copy while this process's event loop keeps the simulator going;
    // meanwhile(pid) is called on each turn of the wait.
    CliResult runCli(const QStringList &arguments, const std::function<void(qint64)> &meanwhile = {});

    // Made anew by init for each row. Its path() locates the data files that both the command and
    // this process's library calls work on, so helpers that touch the project need it to be set.
    std::unique_ptr<CliRunner> m_cli;
    testsupport::SimulatedMatrices m_sims;
};

// The project list has to exist before makeProject or registerMatrix open the data directory. It
// starts without projects, which is why pull can count on its first project being number 1.
void TestCliNetwork::init()
{
    m_cli.reset(new CliRunner);
    QVERIFY(m_cli->install());
    QVERIFY(testsupport::createProjectList(m_cli->path(QStringLiteral("MatrixMs.db"))));
}

// Simulators go first, so none is still reporting when the copy of the program is taken away.
void TestCliNetwork::cleanup()
{
    m_sims.clear();
    m_cli.reset();
}

// Points the library at the copy's data directory, creates and loads project 1, and stores the
// rules, sets and keys there. The order matters: the project must be added before it can be
// reloaded, and reloaded before matrices and rules are written into it.
void TestCliNetwork::makeProject(const QString &rules, const QString &sets, const QString &keys, bool registered)
{
    halvex::store::setDataDirectoryForTesting(m_cli->path(QString()));
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(MatrixDbSystemAdd(1, QStringLiteral("site")), 0);
    QCOMPARE(MatrixDbReload(1), 0);
    // The mtxtest:: qualifier is needed because the member function registerMatrix hides the free
    // one of the same name. The default matrix takes id 1, so tests that want another matrix in
    // that place pass false and register it themselves.
    if (registered)
        mtxtest::registerMatrix(1, kSerial, kSimAddress, QStringLiteral("M1"));
    storeRules(rules);
    storeSets(sets);
    storeKeys(keys);
    // The library lets go of its stores while the directory still points at the copy, and only
    // then is the override removed. The command run next then opens the project from files this
    // process no longer works on.
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
}

QMatrixSim *TestCliNetwork::startSim(const QString &rules, const QString &keys)
{
    // The callback sets what the matrix holds, both parts built from the notation the test passed,
    // so later checks can build the expected state from the same kind of string.
    return m_sims.start(kSerial, kSimAddress, 200, [&](QMatrixSim &sim) {
        sim.setChannelList(channelList(rules));
        sim.setProgramming(programming(keys));
    });
}

QMatrixSim *TestCliNetwork::startOtherSim(const QString &serial, const char *address, const QString &rules)
{
    // Only the channel list is set here; the programming stays as the simulator has it by default.
    // Two simulators may be started with one serial at different addresses, which is how a
    // conflict is staged.
    return m_sims.start(serial, address, 200, [&](QMatrixSim &sim) { sim.setChannelList(channelList(rules)); });
}

// Adds a matrix to the project makeProject has already written, so it must be called after it. The
// project is loaded again because makeProject released its stores, and the serial doubles as the
// matrix's name.
void TestCliNetwork::registerMatrix(unsigned int id, const QString &serial, const char *address)
{
    halvex::store::setDataDirectoryForTesting(m_cli->path(QString()));
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(MatrixDbReload(1), 0);
    QCOMPARE(mtxtest::registerMatrix(id, serial, address, serial), 0);
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
}

QList<MATRIX_EVENT_INFO> TestCliNetwork::events(int first, int last)
{
    halvex::store::setDataDirectoryForTesting(m_cli->path(QString()));
    QList<MATRIX_EVENT_INFO> all;
    // Fetches the project's whole log and filters it below. Both bounds are inclusive, so passing
    // one kind twice selects just that kind.
    MatrixDbEventGetList(1, QString(), 0, 0, 0, &all);
    halvex::store::setDataDirectoryForTesting(QString());
    QList<MATRIX_EVENT_INFO> out;
    for (const MATRIX_EVENT_INFO &event : all) {
        if (event.kind >= first && event.kind <= last)
            out << event;
    }
    return out;
}

// Returns the exit code and both output streams decoded as UTF-8. If the program does not start,
// does not end in time or crashes, the result keeps its default values, and the tests' own checks
// on exit code and output have to notice that.
CliResult TestCliNetwork::runCli(const QStringList &arguments, const std::function<void(qint64)> &meanwhile)
{
    QProcess process;
    process.start(m_cli->program(), arguments);
    CliResult result;
    if (!process.waitForStarted(10000))
        return result;
    QElapsedTimer elapsed;
    elapsed.start();
    // A polling loop stands in for waitForFinished, which would block this thread and with it the
    // simulators. The 30 s limit keeps a hanging command from hanging the test; the QProcess
    // destructor kills a child that is still running.
    while (process.state() != QProcess::NotRunning && elapsed.elapsed() < 30000) {
        // Called before the wait on each turn, so it can look at the simulators' state and signal
        // the child while it runs. It may be called many times, and callbacks that act once must
        // keep their own flag.
        if (meanwhile)
            meanwhile(process.processId());
        // qWait processes events for 20 ms, and this is where the simulators send their reports
        // and answer the command.
        QTest::qWait(20);
    }
    // An exit code means something only after a normal exit; a child killed by a signal has none.
    // A command that handles Ctrl-C itself and exits with 130 still counts as normal here.
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCliNetwork::diff_data()
{
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("reportedRules");
    QTest::addColumn<QString>("reportedKeys");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("registered");

    // The project: rule 1 from 10 to 20, super node 6 key 0 with node 10 and set 5.
    QTest::newRow("equal") << "5: c30"
                           << "1:10>20"
                           << "6/0: 10 30" << 0 << QStringList() << true;
    // The project stays the same in each row, so a difference comes from what the matrix reports.
    // The reported rule 2 has no counterpart in the project, which gives exit code 3 and exactly
    // one difference.
    QTest::newRow("extra rule") << "5: c30"
                                << "1:10>20; 2:40>50"
                                << "6/0: 10 30" << 3 << QStringList { "rule only on matrix" } << true;
    // Set 5 expands to node 30, so the project's key holds 10 and 30 while the matrix reports 10
    // alone. The member that came through the set is the one that differs.
    QTest::newRow("missing member") << "5: c30"
                                    << "1:10>20"
                                    << "6/0: 10" << 3 << QStringList { "key member only in project" } << true;
    // Sets nest: key 0 holds 10 and set 5, set 5 holds 30 and set 6, and set 6 holds 40. The
    // expanded key is 10, 30, 40, as the matrix reports it, so the two agree.
    QTest::newRow("set expansion") << "5: c30 t6; 6: c40"
                                   << "1:10>20"
                                   << "6/0: 10 30 40" << 0 << QStringList() << true;
    // Without a registered address there is no address to differ.
    QTest::newRow("equal, not registered") << "5: c30"
                                           << "1:10>20"
                                           << "6/0: 10 30" << 0 << QStringList() << false;
    QTest::newRow("extra rule, not registered") << "5: c30"
                                                << "1:10>20; 2:40>50"
                                                << "6/0: 10 30" << 3 << QStringList { "rule only on matrix" } << false;
    // A whole super node missing on the matrix counts as one difference, not one more for each of
    // its key's members.
    QTest::newRow("super node missing") << "5: c30"
                                        << "1:10>20"
                                        << "" << 3 << QStringList { "super node only in project" } << true;
}

void TestCliNetwork::diff()
{
    QFETCH(QString, sets);
    QFETCH(QString, reportedRules);
    QFETCH(QString, reportedKeys);
    QFETCH(int, exitCode);
    QFETCH(QStringList, kinds);
    QFETCH(bool, registered);
    makeProject(QStringLiteral("1:10>20"), sets, QStringLiteral("6/0: c10 t5"), registered);
    QVERIFY(startSim(reportedRules, reportedKeys));

    // The command must listen long enough to hear the matrix's report and its super node answers
    // before it can compare.
    const CliResult result = runCli({ QStringLiteral("diff"), QStringLiteral("1"), kSerial, QStringLiteral("--wait"),
                                      QStringLiteral("1.5") });
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err + result.out));
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("serial")).toString(), kSerial);
    // Exit code and JSON must tell the same story: 0 goes with agrees being true, 3 with it being
    // false.
    QCOMPARE(object.value(QStringLiteral("agrees")).toBool(), exitCode == 0);
    QCOMPARE(object.value(QStringLiteral("registered")).toBool(), registered);
    QStringList found;
    for (const QJsonValue &difference : object.value(QStringLiteral("differences")).toArray())
        found << difference.toObject().value(QStringLiteral("kind")).toString();
    // The whole list is compared, so an additional or repeated difference fails the row as much as
    // a missing one.
    QCOMPARE(found, kinds);

    // A serial that is not heard within the wait is an error, exit code 1, and not a difference,
    // exit code 3. The message has to name the serial asked for.
    const CliResult unheard = runCli({ QStringLiteral("diff"), QStringLiteral("1"), QStringLiteral("OTHER"),
                                       QStringLiteral("--wait"), QStringLiteral("0.3") });
    QCOMPARE(unheard.exitCode, 1);
    QVERIFY(unheard.err.contains(QStringLiteral("OTHER")));
}

void TestCliNetwork::matricesListsWhatIsHeard()
{
    QVERIFY(startSim(QStringLiteral("1:10>20; 2:30>40"), QStringLiteral("6/0: 10; 7/1: 20")));
    const CliResult result = runCli({ QStringLiteral("matrices"), QStringLiteral("--wait"), QStringLiteral("1.5") });
    QCOMPARE(result.exitCode, 0);
    // The output is one JSON object per line. The matrix has the whole wait to report repeatedly,
    // yet must be listed once.
    const QStringList lines = parts(result.out, QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("serial")).toString(), kSerial);
    // senderIp and statedIp are separate fields, and for this simulator both must give the address
    // it was started at.
    QCOMPARE(object.value(QStringLiteral("senderIp")).toString(), QString::fromLatin1(kSimAddress));
    QCOMPARE(object.value(QStringLiteral("statedIp")).toString(), QString::fromLatin1(kSimAddress));
    QCOMPARE(object.value(QStringLiteral("version")).toInt(), 1);
    QCOMPARE(object.value(QStringLiteral("depth")).toInt(), 40);
    QCOMPARE(object.value(QStringLiteral("rules")).toInt(), 2);
    // The simulator answers every one of the 32 super node queries.
    QCOMPARE(object.value(QStringLiteral("superNodes")).toInt(), 32);
    QCOMPARE(object.value(QStringLiteral("warnings")).toArray(), QJsonArray());
}

void TestCliNetwork::downloadSendsTheRules()
{
    makeProject(QStringLiteral("1:10>20; 2:30>40"), QString(), QString());
    QMatrixSim *sim = startSim(QStringLiteral("1:50>60"), QString());
    QVERIFY(sim);
    // The spy has to be in place before the command runs, since it records only signals emitted
    // after it was made.
    QSignalSpy applied(sim, &QMatrixSim::applied);
    // Waiting ends as soon as the matrix confirms; the margin is for a loaded machine.
    const CliResult result = runCli({ QStringLiteral("download"), QStringLiteral("1"), kSerial, QStringLiteral("rules"),
                                      QStringLiteral("--wait"), QStringLiteral("10") });
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QTRY_VERIFY(applied.contains({ QStringLiteral("channelList") }));
    // The final "0," is chopped from the expected text because the download ends in "0,0,", so
    // only the rules themselves are compared. The matrix's earlier rule 50>60 must be gone, as the
    // list has to begin with the new ones.
    QVERIFY(sim->channelList().startsWith(channelList(QStringLiteral("1:10>20; 2:30>40")).chopped(2)));
    // Only its result: "Serial:SIM0001\nMtxChannelList:" and 2 x 29 + "0,0,\n".
    QCOMPARE(result.out,
             QStringLiteral("sent the static rules (2 rules, 93 characters) to SIM0001 at 127.0.0.2; the "
                            "matrix confirmed it\n"));
    // The project's event log holds the download as the program would note it.
    const CliResult log = runCli({ QStringLiteral("log"), QStringLiteral("1") });
    // The tab before and the line end after each text pin the whole message column, including the
    // program name that marks who sent the download.
    QVERIFY2(log.out.contains(QStringLiteral("\t矩阵 SIM0001 已确认静态规则（corvane-cli）\n"))
                 && log.out.contains(QStringLiteral("\t已向矩阵 SIM0001（127.0.0.2）发送静态规则（corvane-cli）\n")),
             qPrintable(log.out));

    // A second command listens afresh and compares what the matrix now reports with the project,
    // which shows the download took effect beyond its own confirmation.
    const CliResult agreed = runCli({ QStringLiteral("diff"), QStringLiteral("1"), kSerial, QStringLiteral("--wait"),
                                      QStringLiteral("1") });
    QVERIFY2(agreed.exitCode == 0, qPrintable(agreed.out));
}

namespace {

// A set of n common nodes from first, in the notation.
QString setOf(unsigned int first, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral(" c%1").arg(first + unsigned(i), 0, 16);
    return text;
}

} // namespace

void TestCliNetwork::capacity_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("over");

    // The set's 63 nodes fill a key exactly to its limit, so this is the largest key that still
    // fits. Super node 7 is written without keys to check that it is reported as not sent.
    QTest::newRow("everything fits") << "1:10>20"
                                     << "5:" + setOf(0x100, 63) << "6/0: t5; 7" << 0 << "";
    // Node 99 lies outside the set's range 100 to 13e, so it adds a member: 1 + 63 = 64, one over
    // the limit. The message counts keys from 1, so key 0 of the notation appears there as key 1.
    QTest::newRow("a key over 63 through a set")
        << "1:10>20"
        << "5:" + setOf(0x100, 63) << "6/0: c99 t5; 7" << 4
        << "超级节点 6 的键 1 有 64 个成员，超过一个键最多的 63 个（集合 5 展开 63 个）";
}

void TestCliNetwork::capacity()
{
    QFETCH(QString, rules);
    QFETCH(QString, sets);
    QFETCH(QString, keys);
    QFETCH(int, exitCode);
    QFETCH(QString, over);
    makeProject(rules, sets, keys);

    const CliResult text = runCli({ QStringLiteral("capacity"), QStringLiteral("1") });
    QCOMPARE(text.exitCode, exitCode);
    // Serial SIM0001 in 24 + 7 + 29 + 4 characters; its report's other lines
    // at their longest, 177 more than the download's.
    QVERIFY2(text.out.startsWith(QStringLiteral("static rules: 1 rules, 2 members\n"
                                                "  download text 64 / 1,459 characters  4.4%\n"
                                                "  report        241 / 1,459 characters  16.5%")),
             qPrintable(text.out));
    QVERIFY(text.out.contains(QStringLiteral("super node 7: no keys, not sent\n")));
    QCOMPARE(text.out.contains(over), true);

    const CliResult json = runCli({ QStringLiteral("capacity"), QStringLiteral("1"), QStringLiteral("--json") });
    // Both output forms must end with the same code, so a script may choose either.
    QCOMPARE(json.exitCode, exitCode);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("fits")).toBool(), over.isEmpty());
    const QJsonObject ruleObject = object.value(QStringLiteral("rules")).toObject();
    // The report is the tighter bound because it carries 177 characters more than the download:
    // 1459 - 177 = 1282 characters are left for the rules' download text.
    QCOMPARE(ruleObject.value(QStringLiteral("limit")).toInt(), 1282);
    QCOMPARE(ruleObject.value(QStringLiteral("limitedBy")).toString(), QStringLiteral("report"));
    const QJsonObject super6 = object.value(QStringLiteral("superNodes")).toArray().at(0).toObject();
    QCOMPARE(super6.value(QStringLiteral("superNode")).toInt(), 6);
    // Four for each expanded member on top of 6 + 5. With 63 members that makes 263, with 64
    // members 267; the size is still given when the key is refused.
    QCOMPARE(super6.value(QStringLiteral("size")).toInt(), 6 + 5 + 4 * (over.isEmpty() ? 63 : 64));
    QCOMPARE(super6.value(QStringLiteral("refusal")).toString(), over);
}

void TestCliNetwork::downloadRefusesWhatDoesNotFit()
{
    // Super node 7 would fit; super node 6 cannot follow, so neither goes, and
    // the matrix keeps what it holds.
    makeProject(QString(), "5:" + setOf(0x100, 63), QStringLiteral("6/0: c99 t5; 7/0: c10"));
    QMatrixSim *sim = startSim(QString(), QStringLiteral("8/0: 30"));
    QVERIFY(sim);
    QSignalSpy applied(sim, &QMatrixSim::applied);
    const CliResult result = runCli({ QStringLiteral("download"), QStringLiteral("1"), kSerial,
                                      QStringLiteral("supers"), QStringLiteral("--wait"), QStringLiteral("5") });
    // The same exit code that capacity gives for a project that does not fit.
    QCOMPARE(result.exitCode, 4);
    QCOMPARE(result.out, QString());
    QVERIFY2(
        result.err.endsWith(QStringLiteral("corvane-cli: nothing was sent: 超级节点 6 的键 1 有 64 个成员，超过一个键"
                                           "最多的 63 个（集合 5 展开 63 个）\n")),
        qPrintable(result.err));
    // Gives a frame that was sent against expectation time to arrive, so the zero count below is
    // not read too early.
    QTest::qWait(300);
    QCOMPARE(applied.count(), 0);
    // The matrix must still hold super node 8, which the project does not have; a partial download
    // would have changed this.
    QCOMPARE(sim->programming(), programming(QStringLiteral("8/0: 30")));

    // Without the member that overflowed the key everything goes, and the
    // command prints its result alone: none of the library's check log.
    halvex::store::setDataDirectoryForTesting(m_cli->path(QString()));
    QCOMPARE(MatrixDbInitial(), 0);
    QCOMPARE(MatrixDbReload(1), 0);
    // Super node 6 is addressed by its full id, 0xFFFFFE06. Taking node 99 out brings key 0 back
    // to 63 members, exactly the limit.
    QCOMPARE(MatrixDbSuperDevKeyContentDelete(0xFFFFFE06, 0, 0x99), 0);
    halvex::store::releaseAllStores();
    halvex::store::setDataDirectoryForTesting(QString());
    const CliResult sent = runCli({ QStringLiteral("download"), QStringLiteral("1"), kSerial, QStringLiteral("supers"),
                                    QStringLiteral("--wait"), QStringLiteral("10") });
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QCOMPARE(sent.out,
             QStringLiteral("sent the super node programming (2 super nodes) to SIM0001 at 127.0.0.2; the "
                            "matrix confirmed it\n"));
    QVERIFY(!sent.err.contains(QStringLiteral("Node id")));
    // Super node 8 is gone and just the project's two remain, so a confirmed download replaces the
    // matrix's programming instead of adding to it.
    QCOMPARE(sim->programming().keys(), QList<quint32>({ 0xFFFFFE06, 0xFFFFFE07 }));
}

namespace {

// A key's members are a set; the order they travel in is the store's.
simframe::Programming sorted(simframe::Programming programming)
{
    for (auto &keys : programming) {
        for (auto &members : keys)
            std::sort(members.begin(), members.end());
    }
    return programming;
}

// Makes the checks independent of the order in the array. When no entry has the serial the result
// is an empty object, whose strings read as empty, so comparisons with expected texts fail instead
// of crashing.
QJsonObject bySerial(const QJsonArray &array, const QString &serial)
{
    for (const QJsonValue &value : array) {
        if (value.toObject().value(QStringLiteral("serial")).toString() == serial)
            return value.toObject();
    }
    return QJsonObject();
}

} // namespace

void TestCliNetwork::applyBlocksTheSilentAndTheClaimed()
{
    // SIM0001 lacks the project's rules and super node; SIM0002 is registered
    // but never heard; SIM0003 is heard from two addresses.
    makeProject(QStringLiteral("1:10>20; 2:30>40"), QStringLiteral("5: c30"), QStringLiteral("6/0: c10 t5"));
    registerMatrix(2, QStringLiteral("SIM0002"), "127.0.0.9");
    registerMatrix(3, QStringLiteral("SIM0003"), "127.0.0.3");
    QMatrixSim *sim = startSim(QStringLiteral("1:50>60"), QString());
    QVERIFY(sim);
    QMatrixSim *claimed = startOtherSim(QStringLiteral("SIM0003"), "127.0.0.3", QString());
    QMatrixSim *claimant = startOtherSim(QStringLiteral("SIM0003"), "127.0.0.4", QString());
    QVERIFY(claimed && claimant);
    // Each simulator gets its own spy, since the test must show that neither holder of the
    // disputed serial was sent anything, not just that SIM0001 was.
    QSignalSpy applied(sim, &QMatrixSim::applied);
    QSignalSpy claimedApplied(claimed, &QMatrixSim::applied);
    QSignalSpy claimantApplied(claimant, &QMatrixSim::applied);

    const CliResult dry = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--dry-run"),
                                   QStringLiteral("--json"), QStringLiteral("--wait"), QStringLiteral("2") });
    // A dry run gives the same exit code as the real run would: 5, because two of the three
    // matrices are blocked.
    QVERIFY2(dry.exitCode == 5, qPrintable(dry.err + dry.out));
    const QJsonObject dryObject = QJsonDocument::fromJson(dry.out.toUtf8()).object();
    QCOMPARE(dryObject.value(QStringLiteral("preflight")).toArray().size(), 3);
    QCOMPARE(bySerial(dryObject.value(QStringLiteral("preflight")).toArray(), kSerial)
                 .value(QStringLiteral("verdict"))
                 .toString(),
             QStringLiteral("ready"));
    // Results exist only after something was attempted, so the dry run leaves the member out
    // entirely.
    QVERIFY(!dryObject.contains(QStringLiteral("results")));
    QCOMPARE(applied.count(), 0);

    const CliResult result = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--json"),
                                      QStringLiteral("--wait"), QStringLiteral("2") });
    QVERIFY2(result.exitCode == 5, qPrintable(result.err + result.out));
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8()).object();
    const QJsonArray preflight = object.value(QStringLiteral("preflight")).toArray();
    const QJsonObject silent = bySerial(preflight, QStringLiteral("SIM0002"));
    QCOMPARE(silent.value(QStringLiteral("verdict")).toString(), QStringLiteral("blocked"));
    QCOMPARE(silent.value(QStringLiteral("online")).toBool(), false);
    QVERIFY2(silent.value(QStringLiteral("reason")).toString().contains(QStringLiteral("不在线")),
             qPrintable(silent.value(QStringLiteral("reason")).toString()));
    const QJsonObject conflict = bySerial(preflight, QStringLiteral("SIM0003"));
    QCOMPARE(conflict.value(QStringLiteral("verdict")).toString(), QStringLiteral("blocked"));
    const QString why = conflict.value(QStringLiteral("reason")).toString();
    QVERIFY2(why.contains(QStringLiteral("冲突")) && why.contains(QStringLiteral("127.0.0.3"))
                 && why.contains(QStringLiteral("127.0.0.4")),
             qPrintable(why));
    const QJsonObject ready = bySerial(preflight, kSerial);
    QCOMPARE(ready.value(QStringLiteral("verdict")).toString(), QStringLiteral("ready"));
    // The project has both rules and a super node the matrix lacks, so both parts are listed,
    // rules first.
    QCOMPARE(ready.value(QStringLiteral("toSend")).toArray(),
             QJsonArray({ QStringLiteral("rules"), QStringLiteral("supers") }));

    // Only the ready matrix is sent anything, and exactly the project.
    const QJsonArray results = object.value(QStringLiteral("results")).toArray();
    // Blocked matrices get a result as well, so the list matches the preflight in length.
    QCOMPARE(results.size(), 3);
    const QJsonObject sent = bySerial(results, kSerial);
    QVERIFY2(sent.value(QStringLiteral("result")).toString() == QLatin1String("confirmed"),
             qPrintable(sent.value(QStringLiteral("text")).toString()));
    QCOMPARE(bySerial(results, QStringLiteral("SIM0002")).value(QStringLiteral("result")).toString(),
             QStringLiteral("skipped"));
    // A skipped matrix repeats its preflight reason word for word, so a reader of the results
    // alone learns why.
    QCOMPARE(bySerial(results, QStringLiteral("SIM0003")).value(QStringLiteral("text")).toString(), why);
    QVERIFY(sim->channelList().startsWith(channelList(QStringLiteral("1:10>20; 2:30>40")).chopped(2)));
    // Set 5 expands to node 30, so key 0 must arrive as 10 and 30. The received members are sorted
    // first because only their set matters.
    QCOMPARE(sorted(sim->programming()), programming(QStringLiteral("6/0: 10 30")));
    // Counts cannot be negative, so a sum of zero means that neither simulator applied anything.
    QCOMPARE(claimedApplied.count() + claimantApplied.count(), 0);
    const QJsonObject summary = object.value(QStringLiteral("summary")).toObject();
    QCOMPARE(summary.value(QStringLiteral("confirmed")).toInt(), 1);
    QCOMPARE(summary.value(QStringLiteral("notConfirmed")).toInt(), 0);
    QCOMPARE(summary.value(QStringLiteral("skipped")).toInt(), 2);

    // The log holds every step: the start, the two refusals with their
    // reasons, what went to SIM0001 and its confirmation, and the summary.
    QStringList steps;
    // The events come newest first; prepending turns them back into the order they happened in.
    for (const MATRIX_EVENT_INFO &event : events(MATRIX_EVENT_DOWNLOAD_SENT, MATRIX_EVENT_APPLY))
        steps.prepend(event.serial + QLatin1Char(' ') + QString::number(event.kind));
    // Kind 9 opens and closes the run, 5 is the sending, 6 the confirmation and 8 a refusal. Rules
    // and super node went to SIM0001 under a single entry of each kind. Only one run shows here,
    // so the dry run before it must have logged none of these kinds.
    QCOMPARE(steps,
             QStringList({ QStringLiteral(" 9"), QStringLiteral("SIM0001 5"), QStringLiteral("SIM0001 6"),
                           QStringLiteral("SIM0002 8"), QStringLiteral("SIM0003 8"), QStringLiteral(" 9") }));
    const QList<MATRIX_EVENT_INFO> refused = events(MATRIX_EVENT_DOWNLOAD_REFUSED, MATRIX_EVENT_DOWNLOAD_REFUSED);
    // The newest refusal is the one for SIM0003, so its text must carry the conflict's reason.
    QVERIFY2(refused.first().text.contains(why), qPrintable(refused.first().text));
    const MATRIX_EVENT_INFO last = events(MATRIX_EVENT_APPLY, MATRIX_EVENT_APPLY).first();
    QVERIFY2(last.text.contains(QStringLiteral("已确认 1 台，未确认 0 台，跳过 2 台")), qPrintable(last.text));

    // Applied once more, the matrix agrees and is sent nothing.
    applied.clear();
    // Limiting the run to SIM0001 leaves the two blocked matrices out of the exit code, which is
    // therefore 0. The matrix that already agrees is listed with a warning.
    const CliResult again = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--matrix"), kSerial,
                                     QStringLiteral("--wait"), QStringLiteral("2") });
    QVERIFY2(again.exitCode == 0, qPrintable(again.err + again.out));
    QVERIFY2(again.out.startsWith(kSerial + QStringLiteral("\twarning\t")), qPrintable(again.out));
    QCOMPARE(applied.count(), 0);
}

void TestCliNetwork::applyGoesOnPastAVanishedMatrix()
{
    // SIM0005 goes silent as soon as it has taken the rules in.
    makeProject(QStringLiteral("1:10>20"), QString(), QString(), false);
    registerMatrix(1, QStringLiteral("SIM0005"), "127.0.0.5");
    registerMatrix(2, kSerial, kSimAddress);
    QMatrixSim *vanishing = startOtherSim(QStringLiteral("SIM0005"), "127.0.0.5", QString());
    QVERIFY(vanishing);
    // The simulator stops itself on its own signal: it has taken the rules but never reports them,
    // so the command sees no confirmation.
    connect(vanishing, &QMatrixSim::applied, vanishing, &QMatrixSim::stop);
    QVERIFY(startSim(QString(), QString()));

    const CliResult result
        = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"), QStringLiteral("2") });
    QVERIFY2(result.exitCode == 5, qPrintable(result.err + result.out));
    const QStringList lines = parts(result.out, QLatin1Char('\n'));
    // Two preflight lines, two results and the summary, so the results start at index 2.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("SIM0005\tnot confirmed\t")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).contains(QStringLiteral("离线")), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), kSerial + QStringLiteral("\tconfirmed\t矩阵已确认静态规则"));
    QCOMPARE(lines.at(4), QStringLiteral("summary: 1 confirmed, 1 not confirmed, 0 skipped"));
}

void TestCliNetwork::applyCancelsOnCtrlC()
{
    // The first matrix falls silent once it has the rules, so the run waits
    // for its confirmation until Ctrl-C; the second is never reached.
    makeProject(QStringLiteral("1:10>20"), QString(), QString());
    registerMatrix(2, QStringLiteral("SIM0005"), "127.0.0.5");
    QMatrixSim *silent = startSim(QString(), QString());
    QMatrixSim *other = startOtherSim(QStringLiteral("SIM0005"), "127.0.0.5", QString());
    QVERIFY(silent && other);
    // Once stopped, the simulator cannot confirm, which holds the run in its waiting step long
    // enough for the signal to hit it there.
    connect(silent, &QMatrixSim::applied, silent, &QMatrixSim::stop);
    QSignalSpy otherApplied(other, &QMatrixSim::applied);

    bool interrupted = false;
    const CliResult result
        = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"), QStringLiteral("2") },
                 [&](qint64 pid) {
                     // A stopped simulator shows that the rules have arrived, so the signal is
                     // sent after the download and not before. The flag is set only when kill
                     // succeeds; until then the next turn tries again.
                     if (!interrupted && !silent->isRunning())
                         interrupted = ::kill(pid_t(pid), SIGINT) == 0;
                 });
    QVERIFY(interrupted);
    // 130 is the shell convention for an interrupted program: 128 plus SIGINT's number 2.
    QVERIFY2(result.exitCode == 130, qPrintable(result.err + result.out));
    const QStringList lines = parts(result.out, QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    // The rules had already gone out, so this matrix is reported as not confirmed, while the one
    // not yet reached counts as skipped. The difference tells the user which matrix may have
    // changed.
    QCOMPARE(lines.at(2), kSerial + QStringLiteral("\tnot confirmed\t已取消，未等到矩阵确认"));
    QCOMPARE(lines.at(3), QStringLiteral("SIM0005\tskipped\t已取消，未发送"));
    QCOMPARE(lines.at(4), QStringLiteral("summary: 0 confirmed, 1 not confirmed, 1 skipped"));
    QVERIFY2(result.err.endsWith(QStringLiteral("corvane-cli: apply cancelled\n")), qPrintable(result.err));
    QCOMPARE(otherApplied.count(), 0);
    // A cancelled run has to remove its lock file as a finished one does.
    QVERIFY(!QFile::exists(m_cli->path(QStringLiteral("matrix_system_1.db.apply.lock"))));
    const QList<MATRIX_EVENT_INFO> logged = events(MATRIX_EVENT_APPLY, MATRIX_EVENT_APPLY);
    QVERIFY(!logged.isEmpty());
    // The newest apply event must be the cancellation with its counts, so the log does not end at
    // the start entry.
    QCOMPARE(logged.first().text, QStringLiteral("下发已取消：已确认 0 台，未确认 1 台，跳过 1 台"));
}

void TestCliNetwork::applyCtrlCBeforeTheRunSendsNothing()
{
    // SIM0005 is registered but silent, so the command listens for it the
    // whole wait; Ctrl-C comes while it listens.
    makeProject(QStringLiteral("1:10>20"), QString(), QString());
    registerMatrix(2, QStringLiteral("SIM0005"), "127.0.0.5");
    QMatrixSim *sim = startSim(QString(), QString());
    QVERIFY(sim);
    QSignalSpy asked(sim, &QMatrixSim::queryAnswered);
    QSignalSpy applied(sim, &QMatrixSim::applied);
    bool interrupted = false;
    // The long wait makes sure the signal, and not the end of listening, is what ends this run.
    const CliResult result
        = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"), QStringLiteral("20") },
                 [&](qint64 pid) {
                     // The command asks the matrix for its super nodes once it listens.
                     if (!interrupted && !asked.isEmpty())
                         interrupted = ::kill(pid_t(pid), SIGINT) == 0;
                 });
    QVERIFY(interrupted);
    QVERIFY2(result.exitCode == 130, qPrintable(result.err + result.out));
    // Interrupted while listening, the command has no preflight to show yet, so standard output
    // stays empty and the message goes to standard error.
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.endsWith(QStringLiteral("corvane-cli: interrupted before anything was sent\n")),
             qPrintable(result.err));
    QCOMPARE(applied.count(), 0);
    QVERIFY(!QFile::exists(m_cli->path(QStringLiteral("matrix_system_1.db.apply.lock"))));
}

void TestCliNetwork::looksPastAReportOnItsWay_data()
{
    // Both commands that wait for a confirmation go through the same check. The text looked for is
    // a result line for apply and the end of a sentence for download.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");
    QTest::newRow("apply") << QStringList { QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"),
                                            QStringLiteral("2") }
                           << kSerial + QStringLiteral("\tconfirmed\t矩阵已确认静态规则");
    QTest::newRow("download") << QStringList {
        QStringLiteral("download"), QStringLiteral("1"),      kSerial,
        QStringLiteral("rules"),    QStringLiteral("--wait"), QStringLiteral("5")
    } << QStringLiteral("; the matrix confirmed it\n");
}

void TestCliNetwork::looksPastAReportOnItsWay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);
    // A report that left the matrix before it took the rules in (on a busy
    // machine it waits in the socket while the download goes out) reaches
    // the program after the download; the matrix's later reports confirm.
    makeProject(QStringLiteral("1:10>20"), QString(), QString());
    QMatrixSim *sim = startSim(QStringLiteral("1:50>60"), QString());
    QVERIFY(sim);
    // Taken before the command runs, so it is the list with rule 50>60 that the late report will
    // carry.
    const QByteArray before = sim->channelList();
    bool once = true;
    // The handler plays the late report: it puts the old list back, reports at once, then restores
    // the list just taken in. Without the last step the matrix would go on reporting the old rules
    // and could never confirm.
    connect(sim, &QMatrixSim::applied, sim, [sim, before, &once](const QString &what) {
        if (what != QLatin1String("channelList") || !once)
            return;
        // Only the first download triggers the stale report; the flag lives in the test function,
        // which outlasts the command.
        once = false;
        const QByteArray taken = sim->channelList();
        sim->setChannelList(before);
        sim->reportNow();
        sim->setChannelList(taken);
    });

    const CliResult result = runCli(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err + result.out));
    // Shows that the stale report was really sent; otherwise the test could pass without having
    // tried the case.
    QVERIFY(!once);
    QVERIFY2(result.out.contains(told), qPrintable(result.out));
}

void TestCliNetwork::applyRefusesASecondRun()
{
    makeProject(QStringLiteral("1:10>20"), QString(), QString());
    QMatrixSim *sim = startSim(QString(), QString());
    QVERIFY(sim);
    QSignalSpy applied(sim, &QMatrixSim::applied);
    // The lock an apply of project 1 holds, from a live process: this one.
    QLockFile other(m_cli->path(QStringLiteral("matrix_system_1.db.apply.lock")));
    // A timeout of 0 means do not wait: the lock must be free here, or the test's setup is wrong.
    QVERIFY(other.tryLock(0));
    const CliResult result
        = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"), QStringLiteral("1") });
    // Refusing to start is an ordinary error, exit code 1, unlike code 5 for a run that left
    // matrices out or unconfirmed.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("另一个下发")), qPrintable(result.err));
    QCOMPARE(applied.count(), 0);
    other.unlock();
}

void TestCliNetwork::applyMovesAMatrixToItsRegisteredAddress()
{
    // Registered at 127.0.0.12, the matrix answers at 127.0.0.2 and agrees
    // otherwise: without --base nothing is sent, with it the address goes.
    makeProject(QString(), QString(), QString(), false);
    registerMatrix(1, kSerial, "127.0.0.12");
    QMatrixSim *sim = startSim(QString(), QString());
    QVERIFY(sim);
    const CliResult without
        = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--wait"), QStringLiteral("2") });
    QVERIFY2(without.exitCode == 0, qPrintable(without.err + without.out));
    QVERIFY2(without.out.startsWith(kSerial + QStringLiteral("\twarning\t")), qPrintable(without.out));
    // A differing address alone gives a warning and exit code 0, and the matrix must still be
    // where it was.
    QCOMPARE(sim->address(), QHostAddress(QLatin1String(kSimAddress)));

    const CliResult with = runCli({ QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("--base"),
                                    QStringLiteral("--json"), QStringLiteral("--wait"), QStringLiteral("2") });
    QVERIFY2(with.exitCode == 0, qPrintable(with.err + with.out));
    const QJsonObject object = QJsonDocument::fromJson(with.out.toUtf8()).object();
    const QJsonObject result = object.value(QStringLiteral("results")).toArray().at(0).toObject();
    QCOMPARE(result.value(QStringLiteral("result")).toString(), QStringLiteral("confirmed"));
    // Base is the only part listed, as rules and super nodes agree already.
    QCOMPARE(result.value(QStringLiteral("sent")).toArray(), QJsonArray({ QStringLiteral("base") }));
    // The result was confirmed although the matrix now answers at another address than the one it
    // was found at, so the command has to recognise it by its serial.
    QCOMPARE(sim->address(), QHostAddress(QStringLiteral("127.0.0.12")));
}

void TestCliNetwork::pullAgreesWithTheMatrix()
{
    // Rules, keys that reach common nodes of two zones and all zones, and a
    // super node that is only a key's member.
    QVERIFY(startSim(QStringLiteral("1:101,102>201; 2:301>FFFFFF01"),
                     QStringLiteral("6/0: 101 201 FFFFFE07; 6/31: 301; 8/2: 102")));
    const CliResult pulled = runCli({ QStringLiteral("pull"), kSerial, QStringLiteral("--name"), QStringLiteral("现场"),
                                      QStringLiteral("--wait"), QStringLiteral("1.5") });
    QVERIFY2(pulled.exitCode == 0, qPrintable(pulled.err));
    // Standard output carries just the new project's number, here 1 because the list was empty, so
    // a script can pass it straight on to other commands.
    QCOMPARE(pulled.out, QStringLiteral("1\n"));
    // A note about something left out would mean that the project does not hold everything the
    // matrix reported.
    QVERIFY2(!pulled.err.contains(QStringLiteral("left out")), qPrintable(pulled.err));

    // Nothing to send: the matrix agrees with the project in every part.
    const CliResult compared = runCli(
        { QStringLiteral("diff"), QStringLiteral("1"), kSerial, QStringLiteral("--wait"), QStringLiteral("1.5") });
    QVERIFY2(compared.exitCode == 0, qPrintable(compared.err + compared.out));
    const QJsonObject object = QJsonDocument::fromJson(compared.out.toUtf8()).object();
    QVERIFY(object.value(QStringLiteral("registered")).toBool());
    // pull also registers the matrix at the address it was heard from, so diff finds the address
    // in agreement.
    QVERIFY(object.value(QStringLiteral("addressAgrees")).toBool());
    QCOMPARE(object.value(QStringLiteral("differences")).toArray(), QJsonArray());

    // A project name already in use is refused, even though the matrix is there and could be read.
    const CliResult sameName = runCli({ QStringLiteral("pull"), kSerial, QStringLiteral("--name"),
                                        QStringLiteral("现场"), QStringLiteral("--wait"), QStringLiteral("1.5") });
    QCOMPARE(sameName.exitCode, 1);
    QVERIFY2(sameName.err.contains(QStringLiteral("现场")), qPrintable(sameName.err));
    const CliResult unheard
        = runCli({ QStringLiteral("pull"), QStringLiteral("OTHER"), QStringLiteral("--wait"), QStringLiteral("0.3") });
    QCOMPARE(unheard.exitCode, 1);
    QVERIFY(unheard.err.contains(QStringLiteral("OTHER")));
    // Exactly one project must remain: neither of the two failed pulls may leave one behind. No
    // simulator is needed for this command, so the runner's own run() will do.
    QCOMPARE(m_cli->run({ QStringLiteral("projects") }).out, QStringLiteral("1\t现场\n"));
}

void TestCliNetwork::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each row is a command line that must be turned down for its form alone: a missing or surplus
    // argument, a wait that is no number or negative, an unknown part or option, or project number
    // 0.
    QTest::newRow("pull without serial") << QStringList { "pull" };
    QTest::newRow("pull, a name missing") << QStringList { "pull", "S", "--name" };
    QTest::newRow("pull of two serials") << QStringList { "pull", "S", "T" };
    QTest::newRow("diff without serial") << QStringList { "diff", "1" };
    QTest::newRow("bad wait") << QStringList { "matrices", "--wait", "soon" };
    QTest::newRow("negative wait") << QStringList { "diff", "1", "S", "--wait", "-1" };
    QTest::newRow("download of what") << QStringList { "download", "1", "S", "keys" };
    QTest::newRow("diff of project 0") << QStringList { "diff", "0", "S" };
    QTest::newRow("download of project 0") << QStringList { "download", "0", "S", "rules" };
    QTest::newRow("apply without project") << QStringList { "apply", "--dry-run" };
    QTest::newRow("apply of an unknown option") << QStringList { "apply", "1", "--force" };
    QTest::newRow("apply to no matrix") << QStringList { "apply", "1", "--matrix" };
}

void TestCliNetwork::usage()
{
    QFETCH(QStringList, arguments);
    // Exit code 2 is kept for wrong usage, apart from 1 for errors met while working. No project
    // or simulator is set up, so the arguments have to be judged before either is needed.
    QCOMPARE(runCli(arguments).exitCode, 2);
    // The first argument is the command's name, so each row also checks that this command has its
    // own help, printed to standard output with exit code 0.
    const CliResult help = runCli({ arguments.first(), QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains(QStringLiteral("usage: corvane-cli ") + arguments.first()));
}

// Runs on a QCoreApplication, which provides the event loop the simulators need without requiring
// a display. The moc output is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestCliNetwork)
#include "tst_clinetwork.moc"
