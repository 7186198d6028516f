#ifndef PROJECTCOMMANDS_H
#define PROJECTCOMMANDS_H

// The steps of the project's history. Each step names the rows it touches
// by table and identifiers and keeps their states before and after it; undo
// writes the first back and redo the second, each in one transaction, in
// which the step first reads its rows again: when they no longer hold what
// the step left (undo) or found (redo), the file was changed behind the
// program's back, and the step refuses instead of writing stale data.

#include "projectrows.h"

#include <QCoreApplication>
#include <QUndoCommand>

#include <functional>

class RowsCommand : public QUndoCommand
{
public:
    // rows names what the step touches; target holds the state its first
    // run writes (in the same order, or any rows for a step that says
    // otherwise).
    RowsCommand(const QString &text, ProjectRows::Rows rows, ProjectRows::Rows target);

    // The store's result of the last run: 0, or a negative store code; the
    // step's refusal is Refused.
    static constexpr int Refused = -10;
    int result() const { return m_result; }
    // Whether the step has changed anything: one that failed or found
    // everything as it wanted it is not kept.
    bool changed() const { return m_changed; }
    // The tables the step's rows lie in, as bits 1 << MATRIX_DB_ROW_TABLE.
    unsigned int tables() const;

    // Called (with the step and whether it was an undo) when an undo or
    // redo refused, or wrote.
    using Report = std::function<void(RowsCommand *, bool undo)>;
    void setReports(Report refused, Report written);
    // Where the first run also leaves its result: a step that changed
    // nothing is deleted by the stack right after it, before its result
    // could be asked for. The sink is used only once.
    void setResultSink(int *sink) { m_sink = sink; }

    void redo() override;
    void undo() override;

protected:
    // The first run: by default writes target when the rows are in a state
    // the store's own function would accept (accepts()). Returns the store
    // result.
    virtual int perform();
    // Whether the state before allows the change; the default accepts any.
    virtual int accepts(const ProjectRows::Rows &before) const;

    ProjectRows::Rows m_before;
    ProjectRows::Rows m_after;
    ProjectRows::Rows m_target;

private:
    void first();
    void apply(const ProjectRows::Rows &expected, const ProjectRows::Rows &target, bool undo);
    int result(int code);

    bool m_done = false;
    bool m_changed = false;
    int m_result = 0;
    int *m_sink = nullptr;
    Report m_refused;
    Report m_written;
};

// The kinds of step and the words that name them in the menus and the
// history list.
class ProjectSteps
{
    Q_DECLARE_TR_FUNCTIONS(ProjectSteps)

public:
    static RowsCommand *addZone(int id, const QString &name);
    static RowsCommand *renameZone(int id, const QString &name);
    static RowsCommand *deleteZone(int id);

    static RowsCommand *addCommonNode(unsigned int id, const QString &name);
    static RowsCommand *renameCommonNode(unsigned int id, const QString &name);
    static RowsCommand *deleteCommonNode(unsigned int id);

    static RowsCommand *addSuperNode(unsigned int id, const QString &name, unsigned int type);
    static RowsCommand *renameSuperNode(unsigned int id, const QString &name);
    static RowsCommand *deleteSuperNode(unsigned int id);

    static RowsCommand *addKey(unsigned int super, unsigned int key, const QString &name);
    static RowsCommand *renameKey(unsigned int super, unsigned int key, const QString &name);
    static RowsCommand *deleteKey(unsigned int super, unsigned int key);
    static RowsCommand *addKeyMember(unsigned int super, unsigned int key, unsigned int member, MemberKind kind);
    static RowsCommand *deleteKeyMember(unsigned int super, unsigned int key, unsigned int member);

    static RowsCommand *addSet(unsigned int id, const QString &name);
    static RowsCommand *renameSet(unsigned int id, const QString &name);
    static RowsCommand *deleteSet(unsigned int id);
    static RowsCommand *addSetMember(unsigned int set, unsigned int member, MemberKind kind);
    static RowsCommand *deleteSetMember(unsigned int set, unsigned int member);

    static RowsCommand *addRule(unsigned int rule);
    static RowsCommand *deleteRule(unsigned int rule);
    static RowsCommand *addRuleSource(unsigned int rule, unsigned int node);
    static RowsCommand *deleteRuleSource(unsigned int rule, unsigned int node);
    static RowsCommand *addRuleDestination(unsigned int rule, unsigned int node);
    static RowsCommand *deleteRuleDestination(unsigned int rule, unsigned int node);
    // A crosspoint: node source routed to destination through rule, which
    // is created when it does not exist.
    static RowsCommand *addCrosspoint(unsigned int rule, unsigned int source, unsigned int destination);

    // ip in host order, as the matrix table keeps it.
    static RowsCommand *registerMatrix(unsigned int id, const QString &name, const QString &serial, unsigned int ip);
    static RowsCommand *replaceMatrix(unsigned int id, const QString &name, const QString &serial, unsigned int ip);
    static RowsCommand *changeMatrixIp(unsigned int id, unsigned int ip);
    static RowsCommand *removeMatrix(unsigned int id);

    // Common nodes added by import(), which returns the number added or a
    // negative code: the step takes away exactly the nodes that were not
    // there before.
    static RowsCommand *importCommonNodes(std::function<int()> import);
};

#endif // PROJECTCOMMANDS_H
