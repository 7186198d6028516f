#ifndef QSTATICRULECONTENTMANAGERDLG_H
#define QSTATICRULECONTENTMANAGERDLG_H

#include <QScopedPointer>
#include <QWidget>

namespace Ui {
class QStaticRuleContentManagerDlg;
}

// The sources and destinations of one static rule, each list beside a table
// of the common nodes that can be added to it.
class QStaticRuleContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QStaticRuleContentManagerDlg(QWidget *parent = nullptr);
    ~QStaticRuleContentManagerDlg() override;

    void selectStaticRule(uint rule);
    void refreshSources();
    void refreshDestinations();
    void refreshSourceChoices();
    void refreshDestinationChoices();

public slots:
    void on_srcDeleteSig(uint id);
    void on_dstDeleteSig(uint id);
    void on_comSrcAddSig(uint id, uint type);
    void on_comDstAddSig(uint id, uint type);

private:
    bool refusedMember(uint id, bool asSource);

    const QScopedPointer<Ui::QStaticRuleContentManagerDlg> m_ui;
    // No table has rows before the first selection, so nothing reads this
    // until a rule is chosen.
    uint m_rule = 0;
};

#endif // QSTATICRULECONTENTMANAGERDLG_H
