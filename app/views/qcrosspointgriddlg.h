#ifndef QCROSSPOINTGRIDDLG_H
#define QCROSSPOINTGRIDDLG_H

#include "routingdata.h"

#include <QScopedPointer>
#include <QWidget>

#include <functional>

class CapacityMeter;
class CrosspointGrid;

namespace Ui {
class QCrosspointGridDlg;
}

// The static rules as a crosspoint grid: sources down the side, destinations
// across, a mark where some rule routes one to the other. A click on a mark
// opens its rule; a click on an empty crosspoint adds it to a rule the user
// picks, through the same store functions the rule pages use.
class QCrosspointGridDlg : public QWidget
{
    Q_OBJECT

public:
    // Picks the rule an empty crosspoint goes to: a rule number, 0 for a new
    // rule, or -1 when the user cancels. The default asks with a menu.
    using RuleChooser = std::function<long long(unsigned int source, unsigned int destination, const QPoint &globalPos)>;

    explicit QCrosspointGridDlg(QWidget *parent = nullptr);
    ~QCrosspointGridDlg() override;

    void refresh();
    // Makes rule (0: a new rule, the lowest free number) route source to
    // destination, adding only the members it lacks. Returns the rule number,
    // or 0 when the store refused or the pair was refused (a node with itself,
    // or a node that is already on the other side of the rule), with a message.
    unsigned int addCrosspoint(unsigned int source, unsigned int destination, unsigned int rule);
    void setRuleChooser(RuleChooser chooser) { m_chooser = std::move(chooser); }
    CrosspointGrid *grid() const { return m_grid; }
    // How full the rule list's frame is; read again with every refresh.
    CapacityMeter *meter() const { return m_meter; }

signals:
    void openRuleSig(uint rule);
    void changeSig();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillZoneChoices();
    void applyFilter();
    void onEmptyCrosspoint(unsigned int source, unsigned int destination, const QPoint &globalPos);
    long long askForRule(unsigned int source, unsigned int destination, const QPoint &globalPos);
    bool refusedCrosspoint(unsigned int source, unsigned int destination, const RoutingData::Rule *rule);

    const QScopedPointer<Ui::QCrosspointGridDlg> m_ui;
    CrosspointGrid *m_grid = nullptr;
    CapacityMeter *m_meter = nullptr;
    RoutingData::Project m_project;
    RuleChooser m_chooser;
};

#endif // QCROSSPOINTGRIDDLG_H
