#ifndef MTXDIAGNOSTICSPANEL_H
#define MTXDIAGNOSTICSPANEL_H

#include "mtxsubnet.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;

// The matrix page's diagnostics: every matrix heard, with the address it sends
// from, the address it states, the local address its reports arrive on, when it
// was last heard, how often it reports, its version and its warnings. Folded
// away until asked for; the page refreshes it with every check while open.
class MtxDiagnosticsPanel : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(MtxDiagnosticsPanel)

public:
    explicit MtxDiagnosticsPanel(QWidget *parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // Reads the registry again; does nothing while folded.
    void refresh();

    // One heard matrix as the table shows it, in column order.
    static QStringList rowTexts(const QString &serial, qint64 nowMs, const MtxSubnet::Subnets &local);
    static QStringList headers();
    // Made on first use: most sessions never unfold the panel, and sizing
    // its header to the texts costs start-up a font load of its own.
    QTableWidget *table();

private:
    QPushButton *m_toggle = nullptr;
    QTableWidget *m_table = nullptr;
};

#endif // MTXDIAGNOSTICSPANEL_H
