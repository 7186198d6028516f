#ifndef QSTATICRULECONTENTMANAGERDLG_H
#define QSTATICRULECONTENTMANAGERDLG_H

#include <QScopedPointer>
#include <QWidget>

class CapacityMeter;
class QTableView;

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QStaticRuleContentManagerDlg;
}

// The sources and destinations of one static rule, one above the other,
// beside the common nodes that can be added to them: one tab for each side,
// the side whose list has the focus in front.
class QStaticRuleContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QStaticRuleContentManagerDlg(QWidget *parent = nullptr);
    ~QStaticRuleContentManagerDlg() override;

    void selectStaticRule(uint rule);
    // The rule selectStaticRule chose last; 0 before any.
    uint currentRule() const { return m_rule; }
    void refreshSources();
    void refreshDestinations();
    void refreshSourceChoices();
    void refreshDestinationChoices();

    CapacityMeter *meter() const { return m_meter; }
    // Reads the rule list's size again: after an edit here, and whenever the
    // page is shown, since rules are edited on other pages too.
    void updateMeter();

public slots:
    void on_srcDeleteSig(uint id);
    void on_dstDeleteSig(uint id);
    void on_comSrcAddSig(uint id, uint type);
    void on_comDstAddSig(uint id, uint type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refusedMember(uint id, bool asSource);
    bool refuseOverflow(QTableView *members, uint id, bool source);

    const QScopedPointer<Ui::QStaticRuleContentManagerDlg> m_ui;
    CapacityMeter *m_meter = nullptr;
    ListEditorKit::RecordList *m_sources = nullptr;
    ListEditorKit::RecordList *m_sourceChoices = nullptr;
    ListEditorKit::RecordList *m_destinations = nullptr;
    ListEditorKit::RecordList *m_destinationChoices = nullptr;
    // No table has rows before the first selection, so nothing reads this
    // until a rule is chosen.
    uint m_rule = 0;
};

#endif // QSTATICRULECONTENTMANAGERDLG_H
