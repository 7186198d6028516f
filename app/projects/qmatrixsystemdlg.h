#ifndef QMATRIXSYSTEMDLG_H
#define QMATRIXSYSTEMDLG_H

#include <QDialog>
#include <QList>
#include <QScopedPointer>
#include <QString>

class QGridLayout;
class QPushButton;
class QMatrixSystemItem;

namespace Ui {
class QMatrixSystemDlg;
}

// The project chooser shown before the main window: one tile per project of
// the project list, three to a row, with add, open and delete. Opening a tile
// closes the dialog with that project's id; any other way out leaves -1.
class QMatrixSystemDlg : public QDialog
{
    Q_OBJECT

public:
    // Project ids run from 1 to this number.
    static constexpr int MaxSystemId = 3000;

    explicit QMatrixSystemDlg(QWidget *parent = nullptr);
    ~QMatrixSystemDlg() override;

    // The opened project's id, or -1 when none was opened.
    int selectedSystemId() const { return m_selectedId; }

public slots:
    void on_closeSignal();
    void on_openItemSignal(int sysID, QString name);
    void on_deleteItemSignal(int sysID, QString name);

private slots:
    void on_pushButton_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addCopiesButton();
    QPushButton *addRowButton(const QString &text, const char *objectName);
    void openCopies();
    void openPull();
    void loadSystems();
    void makeItem(int sysID, const QString &name);
    void layoutItems();
    int lowestFreeId() const;

    const QScopedPointer<Ui::QMatrixSystemDlg> m_ui;
    QList<QMatrixSystemItem *> m_items;
    int m_selectedId = -1;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_lastRowButton = nullptr;
};

#endif // QMATRIXSYSTEMDLG_H
