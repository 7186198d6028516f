// corvane-demo-seed <dir>: writes into <dir> a project list holding the
// project "演示项目" (id 1) and its database, plus two files for the simulated
// matrices: agreeing-channel-list.txt (the project's static rules as a matrix
// reports them) and agreeing-programming.txt (its super node keys, expanded).
//
// The project registers SIM0001 at 127.0.0.2 and SIM0002 at 127.0.0.13 (the
// matrix itself sits on 127.0.0.3, so its address icon alarms) and SIM0009,
// which no simulator plays, so its row shows four alarms. SIM0003 is left
// for the user to register from its discovery tile.

#include "domain/constants.h"
#include "halvex.h"
#include "halvex_platform.h"
#include "store/datadir.h"
#include "store/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

unsigned int hostOrder(const char *dotted)
{
    return ntohl(inet_addr(dotted));
}

bool createProjectList(const QString &path)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo_list"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(QLatin1String(halvex::store::schema::projectListTable));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo_list"));
    return ok;
}

struct Rule {
    QList<unsigned int> src;
    QList<unsigned int> dst;
};

const QList<Rule> &rules()
{
    static const QList<Rule> list = {
        { { 0x00000101, 0x00000102 }, { 0x00000201 } },
        { { 0x00000103 }, { 0x00000202, 0x00000203 } },
    };
    return list;
}

void seedProject()
{
    MatrixDbProxyAdd(1, QStringLiteral("一号区域"));
    MatrixDbProxyAdd(2, QStringLiteral("二号区域"));
    for (unsigned int group = 1; group <= 3; ++group) {
        MatrixDbCommDevAdd(0x100 | group, QStringLiteral("一区节点%1").arg(group));
        MatrixDbCommDevAdd(0x200 | group, QStringLiteral("二区节点%1").arg(group));
    }
    for (int i = 0; i < rules().size(); ++i) {
        const auto number = unsigned(i + 1);
        MatrixDbStaticRuleListAdd(number);
        for (unsigned int node : rules().at(i).src)
            MatrixDbStaticRuleAddSrc(number, node);
        for (unsigned int node : rules().at(i).dst)
            MatrixDbStaticRuleAddDst(number, node);
    }
    // A set inside a set, so the key below is expanded through two levels.
    MatrixDbSetAdd(1, QStringLiteral("二区全部"));
    MatrixDbSetContentAdd(1, 0x201, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(1, 2, SET_TYPE_SET);
    MatrixDbSetAdd(2, QStringLiteral("二区其余"));
    MatrixDbSetContentAdd(2, 0x202, SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(2, 0x203, SET_TYPE_COMM_DEVICE);

    const unsigned int station = halvex::domain::superNodeId(6);
    MatrixDbSuperDevAdd(station, QStringLiteral("调度台6"), SUPER_DEVICE_TYPE_WIRED);
    MatrixDbSuperDevKeyAdd(station, 0, QStringLiteral("呼叫一区"));
    MatrixDbSuperDevKeyContentAdd(station, 0, 0x101, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(station, 0, 0x102, KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyAdd(station, 1, QStringLiteral("呼叫二区"));
    MatrixDbSuperDevKeyContentAdd(station, 1, 1, KEY_CONTENT_TYPE_SET);

    MatrixDbMatrixAdd(1, QStringLiteral("机房A"), QStringLiteral("SIM0001"), hostOrder("127.0.0.2"));
    MatrixDbMatrixAdd(2, QStringLiteral("机房B"), QStringLiteral("SIM0002"), hostOrder("127.0.0.13"));
    MatrixDbMatrixAdd(3, QStringLiteral("备用"), QStringLiteral("SIM0009"), hostOrder("127.0.0.10"));
}

QByteArray agreeingChannelList()
{
    QByteArray text;
    for (const Rule &rule : rules()) {
        for (unsigned int node : rule.src)
            text += QByteArray::number(node, 16).toUpper().rightJustified(8, '0') + ',';
        text += "EEEEEEEE,";
        for (unsigned int node : rule.dst)
            text += QByteArray::number(node, 16).toUpper().rightJustified(8, '0') + ',';
        text += "0,";
    }
    return text + "0,";
}

// The project's keys as a matrix programmed with them would hold them.
QByteArray agreeingProgramming()
{
    return "# super key members\n"
           "FFFFFE06 0 101 102\n"
           "FFFFFE06 1 201 202 203\n";
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: corvane-demo-seed <directory>\n";
        return 2;
    }
    const QDir dir(app.arguments().at(1));
    if (!dir.exists() || dir.exists(QStringLiteral("MatrixMs.db"))) {
        err << "corvane-demo-seed: " << dir.path() << " must be an existing directory without a project list\n";
        return 1;
    }
    if (!createProjectList(dir.filePath(QStringLiteral("MatrixMs.db")))) {
        err << "corvane-demo-seed: cannot create the project list\n";
        return 1;
    }
    // The library keeps its files beside the running program; the seed writes
    // them beside the copy of the program that the demo runs instead.
    halvex::store::useDataDirectory(dir.path());
    MatrixDbInitial();
    if (MatrixDbSystemAdd(1, QStringLiteral("演示项目")) != 0 || MatrixDbReload(1) != 0) {
        err << "corvane-demo-seed: cannot create the project\n";
        return 1;
    }
    seedProject();
    if (!writeFile(dir.filePath(QStringLiteral("agreeing-channel-list.txt")), agreeingChannelList())
        || !writeFile(dir.filePath(QStringLiteral("agreeing-programming.txt")), agreeingProgramming())) {
        err << "corvane-demo-seed: cannot write the simulator files\n";
        return 1;
    }
    return 0;
}
