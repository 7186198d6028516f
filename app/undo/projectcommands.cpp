#include "projectcommands.h"

#include "storedrecords.h"

#include <QSet>

#include <utility>

using namespace ProjectRows;

namespace {

// The store's results for an add whose identifier is taken: the matrix table
// gives -1 for every failure, the other tables -2.
constexpr int Taken = -2;
constexpr int MatrixTaken = -1;

QString nodeText(unsigned int id)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

QString superText(unsigned int id)
{
    return QString::number(id & 0xFFu);
}

} // namespace

// ---- The step ---------------------------------------------------------------------

RowsCommand::RowsCommand(const QString &text, Rows rows, Rows target)
    : QUndoCommand(text)
    , m_before(std::move(rows))
    , m_target(std::move(target))
{
}

void RowsCommand::setReports(Report refused, Report written)
{
    m_refused = std::move(refused);
    m_written = std::move(written);
}

unsigned int RowsCommand::tables() const
{
    unsigned int bits = 0;
    for (const Row &row : m_before)
        bits |= 1u << (row.table & 31u);
    return bits;
}

int RowsCommand::perform()
{
    return write(m_target);
}

int RowsCommand::accepts(const Rows &) const
{
    return 0;
}

int RowsCommand::result(int code)
{
    m_result = code;
    return code;
}

void RowsCommand::first()
{
    m_done = true;
    if (read(m_before)) {
        const int accepted = accepts(m_before);
        result(accepted == 0 ? perform() : accepted);
    } else {
        result(-2);
    }
    // What the step left is read back rather than assumed: the store may
    // hold a value in another form than it was given (a type as text, an
    // empty name), and undo compares with what is there.
    m_after = m_before;
    if (!read(m_after))
        m_after = m_before;
    m_changed = !sameStates(m_before, m_after);
    if (!m_changed)
        setObsolete(true);
    if (m_sink)
        *m_sink = m_result;
    m_sink = nullptr;
}

void RowsCommand::redo()
{
    if (!m_done) {
        first();
        return;
    }
    apply(m_before, m_after, false);
}

void RowsCommand::undo()
{
    apply(m_after, m_before, true);
}

// The rows are checked and written in one transaction: a file changed behind
// the program's back since this step is refused there, before anything of
// the step is written.
void RowsCommand::apply(const Rows &expected, const Rows &target, bool undo)
{
    const int code = replace(expected, target);
    if (code == 1) {
        result(Refused);
        if (m_refused)
            m_refused(this, undo);
        return;
    }
    result(code);
    if (m_written)
        m_written(this, undo);
}

// ---- The kinds of step --------------------------------------------------------------

namespace {

// A new record or member: refused, as the store refuses it, when its
// identifier is taken.
class AddCommand : public RowsCommand
{
public:
    AddCommand(const QString &text, const Row &row, int taken = Taken)
        : RowsCommand(text, { row }, { row })
        , m_taken(taken)
    {
    }

protected:
    int accepts(const Rows &before) const override { return before.value(0).present ? m_taken : 0; }

private:
    int m_taken;
};

// A new name (or address) for a record that is there; one that is not there
// is left absent, as the store's rename leaves it.
class RenameCommand : public RowsCommand
{
public:
    RenameCommand(const QString &text, const Row &row)
        : RowsCommand(text, { row }, { row })
    {
    }

protected:
    int perform() override
    {
        if (!m_before.value(0).present)
            return 0;
        return write(m_target);
    }
};

// A record with all it holds and every place that names it, taken away in
// one transaction, and put back the same way.
class DeleteCommand : public RowsCommand
{
public:
    DeleteCommand(const QString &text, const Rows &whole)
        : RowsCommand(text, whole, absent(whole))
    {
    }
};

// A member taken out of a key, a set or a rule: nothing when it is not there.
class RemoveMemberCommand : public RowsCommand
{
public:
    RemoveMemberCommand(const QString &text, const Row &row)
        : RowsCommand(text, { row }, absent({ row }))
    {
    }
};

// A matrix's address changed and nothing else.
class MatrixAddressCommand : public RowsCommand
{
public:
    MatrixAddressCommand(const QString &text, unsigned int id, unsigned int ip)
        : RowsCommand(text, { matrix(id) }, {})
        , m_ip(ip)
    {
    }

protected:
    int perform() override
    {
        Row row = m_before.value(0);
        if (!row.present)
            return 0;
        row.ip = m_ip;
        return write({ row });
    }

private:
    unsigned int m_ip;
};

// A crosspoint: the rule (made when new), its source and its destination.
class CrosspointCommand : public RowsCommand
{
public:
    CrosspointCommand(const QString &text, unsigned int number, unsigned int source, unsigned int destination)
        : RowsCommand(text, { rule(number), ruleSource(number, source), ruleDestination(number, destination) },
                      { present(rule(number)), present(ruleSource(number, source)),
                        present(ruleDestination(number, destination)) })
    {
    }
};

// Common nodes brought in by a file: the rows are known only once the
// import has run, as the nodes that were not there before.
class ImportCommand : public RowsCommand
{
public:
    ImportCommand(const QString &text, std::function<int()> import)
        : RowsCommand(text, {}, {})
        , m_import(std::move(import))
    {
    }

protected:
    int perform() override
    {
        const QSet<unsigned int> before = nodes();
        const int result = m_import();
        // Done once: redo and undo write the rows the import left.
        m_import = nullptr;
        for (unsigned int id : nodes()) {
            if (!before.contains(id))
                m_before.append(commonNode(id));
        }
        // The import reports its own count; the history names the step by
        // what it found added.
        setText(ProjectSteps::tr("导入普通节点（%1 个）").arg(m_before.size()));
        return result < 0 ? result : 0;
    }

private:
    static QSet<unsigned int> nodes()
    {
        QSet<unsigned int> ids;
        StoredRecords::forEachStored(MatrixDbCommDevGetDeviceNum(), MatrixDbCommDevGetInfoMalloc,
                                     MatrixDbCommDevGetDeviceInfo, MatrixDbCommDevGetInfoFree,
                                     [&ids](const COMM_DEVICE_DB_INFO &node) { ids.insert(node.id); });
        return ids;
    }

    std::function<int()> m_import;
};

// type as the store keeps it: any number that names no kind reads as a node.
QString memberText(unsigned int member, unsigned int type)
{
    const std::optional<MemberKind> kind = memberKindOf(type);
    if (kind == MemberKind::SuperNode)
        return ProjectSteps::tr("超级节点 %1").arg(superText(member));
    if (kind == MemberKind::Set)
        return ProjectSteps::tr("集合 %1").arg(member);
    return ProjectSteps::tr("节点 %1").arg(nodeText(member));
}

} // namespace

RowsCommand *ProjectSteps::addZone(int id, const QString &name)
{
    return new AddCommand(tr("添加区域 %1").arg(id), named(zone(id), name));
}

RowsCommand *ProjectSteps::renameZone(int id, const QString &name)
{
    return new RenameCommand(tr("重命名区域 %1").arg(id), named(zone(id), name));
}

RowsCommand *ProjectSteps::deleteZone(int id)
{
    return new DeleteCommand(tr("删除区域 %1").arg(id), wholeZone(id));
}

RowsCommand *ProjectSteps::addCommonNode(unsigned int id, const QString &name)
{
    return new AddCommand(tr("添加节点 %1").arg(nodeText(id)), named(commonNode(id), name));
}

RowsCommand *ProjectSteps::renameCommonNode(unsigned int id, const QString &name)
{
    return new RenameCommand(tr("重命名节点 %1").arg(nodeText(id)), named(commonNode(id), name));
}

RowsCommand *ProjectSteps::deleteCommonNode(unsigned int id)
{
    return new DeleteCommand(tr("删除节点 %1").arg(nodeText(id)), wholeCommonNode(id));
}

RowsCommand *ProjectSteps::addSuperNode(unsigned int id, const QString &name, unsigned int type)
{
    Row row = named(superNode(id), name);
    row.type = type;
    return new AddCommand(tr("添加超级节点 %1").arg(superText(id)), row);
}

RowsCommand *ProjectSteps::renameSuperNode(unsigned int id, const QString &name)
{
    Row row = named(superNode(id), name);
    row.type = MatrixDbSuperDevGetTypeByID(id);
    return new RenameCommand(tr("重命名超级节点 %1").arg(superText(id)), row);
}

RowsCommand *ProjectSteps::deleteSuperNode(unsigned int id)
{
    return new DeleteCommand(tr("删除超级节点 %1").arg(superText(id)), wholeSuperNode(id));
}

RowsCommand *ProjectSteps::addKey(unsigned int super, unsigned int k, const QString &name)
{
    return new AddCommand(tr("添加按键 %1（超级节点 %2）").arg(k + 1).arg(superText(super)),
                          named(key(super, k), name));
}

RowsCommand *ProjectSteps::renameKey(unsigned int super, unsigned int k, const QString &name)
{
    return new RenameCommand(tr("重命名按键 %1（超级节点 %2）").arg(k + 1).arg(superText(super)),
                             named(key(super, k), name));
}

RowsCommand *ProjectSteps::deleteKey(unsigned int super, unsigned int k)
{
    return new DeleteCommand(tr("删除按键 %1（超级节点 %2）").arg(k + 1).arg(superText(super)), wholeKey(super, k));
}

RowsCommand *ProjectSteps::addKeyMember(unsigned int super, unsigned int k, unsigned int member, MemberKind kind)
{
    const unsigned int type = memberKindValue(kind);
    return new AddCommand(
        tr("向按键 %1（超级节点 %2）添加%3").arg(k + 1).arg(superText(super), memberText(member, type)),
        typed(keyMember(super, k, member), type));
}

RowsCommand *ProjectSteps::deleteKeyMember(unsigned int super, unsigned int k, unsigned int member)
{
    const unsigned int type = unsigned(MatrixDbSuperDevKeyContentGetType(super, k, member));
    return new RemoveMemberCommand(
        tr("从按键 %1（超级节点 %2）移除%3").arg(k + 1).arg(superText(super), memberText(member, type)),
        keyMember(super, k, member));
}

RowsCommand *ProjectSteps::addSet(unsigned int id, const QString &name)
{
    return new AddCommand(tr("添加集合 %1").arg(id), named(set(id), name));
}

RowsCommand *ProjectSteps::renameSet(unsigned int id, const QString &name)
{
    return new RenameCommand(tr("重命名集合 %1").arg(id), named(set(id), name));
}

RowsCommand *ProjectSteps::deleteSet(unsigned int id)
{
    return new DeleteCommand(tr("删除集合 %1").arg(id), wholeSet(id));
}

RowsCommand *ProjectSteps::addSetMember(unsigned int s, unsigned int member, MemberKind kind)
{
    const unsigned int type = memberKindValue(kind);
    return new AddCommand(tr("向集合 %1 添加%2").arg(s).arg(memberText(member, type)),
                          typed(setMember(s, member), type));
}

RowsCommand *ProjectSteps::deleteSetMember(unsigned int s, unsigned int member)
{
    const unsigned int type = unsigned(MatrixDbSetContentGetType(s, member));
    return new RemoveMemberCommand(tr("从集合 %1 移除%2").arg(s).arg(memberText(member, type)), setMember(s, member));
}

RowsCommand *ProjectSteps::addRule(unsigned int number)
{
    return new AddCommand(tr("添加静态规则 %1").arg(number), present(rule(number)));
}

RowsCommand *ProjectSteps::deleteRule(unsigned int number)
{
    return new DeleteCommand(tr("删除静态规则 %1").arg(number), wholeRule(number));
}

RowsCommand *ProjectSteps::addRuleSource(unsigned int number, unsigned int node)
{
    return new AddCommand(tr("向规则 %1 添加源节点 %2").arg(number).arg(nodeText(node)),
                          present(ruleSource(number, node)));
}

RowsCommand *ProjectSteps::deleteRuleSource(unsigned int number, unsigned int node)
{
    return new RemoveMemberCommand(tr("从规则 %1 移除源节点 %2").arg(number).arg(nodeText(node)),
                                   ruleSource(number, node));
}

RowsCommand *ProjectSteps::addRuleDestination(unsigned int number, unsigned int node)
{
    return new AddCommand(tr("向规则 %1 添加目的节点 %2").arg(number).arg(nodeText(node)),
                          present(ruleDestination(number, node)));
}

RowsCommand *ProjectSteps::deleteRuleDestination(unsigned int number, unsigned int node)
{
    return new RemoveMemberCommand(tr("从规则 %1 移除目的节点 %2").arg(number).arg(nodeText(node)),
                                   ruleDestination(number, node));
}

RowsCommand *ProjectSteps::addCrosspoint(unsigned int number, unsigned int source, unsigned int destination)
{
    return new CrosspointCommand(tr("连接交叉点 %1 → %2").arg(nodeText(source), nodeText(destination)), number, source,
                                 destination);
}

namespace {
Row matrixRow(unsigned int id, const QString &name, const QString &serial, unsigned int ip)
{
    Row row = named(matrix(id), name);
    row.serial = serial;
    row.ip = ip;
    return row;
}
} // namespace

RowsCommand *ProjectSteps::registerMatrix(unsigned int id, const QString &name, const QString &serial, unsigned int ip)
{
    return new AddCommand(tr("登记矩阵 %1").arg(serial), matrixRow(id, name, serial, ip), MatrixTaken);
}

RowsCommand *ProjectSteps::replaceMatrix(unsigned int id, const QString &name, const QString &serial, unsigned int ip)
{
    const Row row = matrixRow(id, name, serial, ip);
    return new RowsCommand(tr("重新登记矩阵 %1").arg(serial), { row }, { row });
}

RowsCommand *ProjectSteps::changeMatrixIp(unsigned int id, unsigned int ip)
{
    return new MatrixAddressCommand(tr("修改矩阵 %1 的地址").arg(MatrixDbMatrixGetSerial(id)), id, ip);
}

RowsCommand *ProjectSteps::removeMatrix(unsigned int id)
{
    return new DeleteCommand(tr("删除矩阵 %1").arg(MatrixDbMatrixGetSerial(id)), { matrix(id) });
}

RowsCommand *ProjectSteps::importCommonNodes(std::function<int()> import)
{
    return new ImportCommand(tr("导入普通节点"), std::move(import));
}
