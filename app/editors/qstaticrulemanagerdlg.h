#ifndef QSTATICRULEMANAGERDLG_H
#define QSTATICRULEMANAGERDLG_H

#include <QScopedPointer>
#include <QString>
#include <QWidget>

class CapacityMeter;

namespace ListEditorKit {
class RecordList;
struct Row;
}

namespace Ui {
class QStaticRuleManagerDlg;
}

// The list of the project's static rules, each written out as its sources, an
// arrow and its destinations. Rules have no names: the page numbers them by
// position and picks the lowest free rule number itself when one is added.
class QStaticRuleManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QStaticRuleManagerDlg(QWidget *parent = nullptr);
    ~QStaticRuleManagerDlg() override;

    void refreshList();
    void appendRow(int position, uint rule, const QString &text);
    static QString ruleText(uint rule);
    CapacityMeter *meter() const { return m_meter; }
    // Reads the rule list's size again: after an add or delete here, and
    // whenever the page is shown, since members are edited on other pages.
    void updateMeter();

signals:
    void changeSig();
    // The user asks for the crosspoint picture of all rules.
    void crosspointsSig();

public slots:
    void on_deleteSig(uint ID);

private slots:
    void on_m_btnAdd_clicked();
    void on_m_btnCrosspoints_clicked();

private:
    static ListEditorKit::Row ruleRow(int position, uint rule, const QString &text);
    static void markIfIncomplete(ListEditorKit::Row &row);
    void insertRowOf(uint rule);
    void removeRowOf(uint rule);
    void renumberFrom(int row);

    const QScopedPointer<Ui::QStaticRuleManagerDlg> m_ui;
    CapacityMeter *m_meter = nullptr;
    ListEditorKit::RecordList *m_list = nullptr;
};

#endif // QSTATICRULEMANAGERDLG_H
