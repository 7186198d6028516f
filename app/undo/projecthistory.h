#ifndef PROJECTHISTORY_H
#define PROJECTHISTORY_H

// The open project's history of changes: an undo stack of the steps of
// projectcommands.h, holding the newest MaxSteps. It belongs to the window
// that shows the project, which creates it when the project opens and
// destroys it with itself, so a project opened next starts with an empty
// history. The pages do not know the window: they hand their step to run(),
// which pushes it on the history of the project open now, or, where none is
// (a page on its own in a test), only does it.

#include <QObject>

class QUndoStack;
class QWidget;
class RowsCommand;

class ProjectHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxSteps = 1000;

    // Becomes the history run() pushes on, until destroyed.
    explicit ProjectHistory(QObject *parent = nullptr);
    ~ProjectHistory() override;

    // The history of the project open now; null when none is kept.
    static ProjectHistory *current();

    // Does step and keeps it as the newest step of the current history (a
    // step that failed or changed nothing is dropped). Takes ownership.
    // Returns the store's result of the step: 0, or a negative store code.
    static int run(RowsCommand *step);
    // run(), and when the step failed, failed (what was not done, such as
    // "集合 5未删除") with the reason on origin's message line.
    static int run(RowsCommand *step, QWidget *origin, const QString &failed);

    QUndoStack *stack() const { return m_stack; }

    // Undo or redo one step, unless the project file no longer holds what
    // that step expects: then nothing is written, the history is emptied
    // (every older step rests on what was changed) and refused() tells why.
    // True when a step was undone (redone).
    bool undo();
    bool redo();

signals:
    // An undo or redo refused: text says what and why, for the user.
    void refused(const QString &text);
    // An undo or redo wrote to the project: what the pages show may differ
    // from the file now, in the tables named (bits 1 << MATRIX_DB_ROW_TABLE).
    void rewritten(unsigned int tables);

private:
    void refuse(RowsCommand *step, bool undo);
    void written(const RowsCommand *step);
    void emitRewritten();

    QUndoStack *m_stack;
    bool m_rewrittenPending = false;
    unsigned int m_rewrittenTables = 0;
    bool m_clearPending = false;
};

#endif // PROJECTHISTORY_H
