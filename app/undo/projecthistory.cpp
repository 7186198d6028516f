#include "projecthistory.h"

#include "projectcommands.h"
#include "statusline.h"
#include "storeresult.h"

#include <QPointer>
#include <QUndoStack>

namespace {

// The one history of the open project: the window that owns it registers it
// here for the pages, which cannot reach the window.
QPointer<ProjectHistory> &registered()
{
    static QPointer<ProjectHistory> history;
    return history;
}

} // namespace

ProjectHistory::ProjectHistory(QObject *parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(MaxSteps);
    registered() = this;
}

ProjectHistory::~ProjectHistory()
{
    if (registered() == this)
        registered() = nullptr;
}

ProjectHistory *ProjectHistory::current()
{
    return registered().data();
}

int ProjectHistory::run(RowsCommand *step)
{
    ProjectHistory *history = current();
    int result = 0;
    step->setResultSink(&result);
    if (!history) {
        step->redo();
        delete step;
        return result;
    }
    step->setReports([history](RowsCommand *s, bool undo) { history->refuse(s, undo); },
                     [history](RowsCommand *s, bool) { history->written(s); });
    // push() runs the step; one that failed or changed nothing marks itself
    // obsolete, and push() deletes it instead of keeping it, which is why
    // the result comes back through the sink.
    history->m_stack->push(step);
    return result;
}

int ProjectHistory::run(RowsCommand *step, QWidget *origin, const QString &failed)
{
    const int result = run(step);
    if (result != 0)
        statusline::post(origin, tr("%1：%2").arg(failed, storeresult::failureText(result)), statusline::Kind::Error);
    return result;
}

bool ProjectHistory::undo()
{
    const int index = m_stack->index();
    if (index <= 0)
        return false;
    const auto *step = static_cast<const RowsCommand *>(m_stack->command(index - 1));
    m_stack->undo();
    // A refused step has written nothing and the history is being emptied.
    if (step->result() == RowsCommand::Refused)
        return false;
    emitRewritten();
    return true;
}

bool ProjectHistory::redo()
{
    const int index = m_stack->index();
    if (index >= m_stack->count())
        return false;
    const auto *step = static_cast<const RowsCommand *>(m_stack->command(index));
    m_stack->redo();
    if (step->result() == RowsCommand::Refused)
        return false;
    emitRewritten();
    return true;
}

void ProjectHistory::refuse(RowsCommand *step, bool undo)
{
    const QString what = step->text();
    emit refused(undo ? tr("无法撤销“%1”：项目文件已在本程序之外被修改，撤销历史已清除").arg(what)
                      : tr("无法重做“%1”：项目文件已在本程序之外被修改，撤销历史已清除").arg(what));
    // A refusal can come from inside the stack (the history list moves the
    // index itself), where the stack must not be cleared under its feet.
    if (m_clearPending)
        return;
    m_clearPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_clearPending = false;
            m_stack->clear();
        },
        Qt::QueuedConnection);
}

void ProjectHistory::written(const RowsCommand *step)
{
    m_rewrittenTables |= step->tables();
    // Several steps undone at once from the history list tell the pages once.
    if (m_rewrittenPending)
        return;
    m_rewrittenPending = true;
    // undo() and redo() tell at once; then this has nothing left to tell.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rewrittenPending)
                emitRewritten();
        },
        Qt::QueuedConnection);
}

void ProjectHistory::emitRewritten()
{
    m_rewrittenPending = false;
    const unsigned int tables = m_rewrittenTables;
    m_rewrittenTables = 0;
    emit rewritten(tables);
}
