/*
 * Shows registry data about the matrices in a table that folds out under a flat button. The
 * button's checked state is the only record of whether the panel is open, so clicks and calls to
 * setExpanded end in the same code. refresh takes the serials, the time and the local subnets
 * once, then turns each serial into a row of texts through rowTexts and writes them into the table
 * cell by cell.
 */
#include "mtxdiagnosticspanel.h"

#include "halvex.h"
#include "mtxsubnet.h"
#include "nodetexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString toggleText(bool expanded)
{
    return expanded ? QCoreApplication::translate("MtxDiagnosticsPanel", "诊断 ▾")
                    : QCoreApplication::translate("MtxDiagnosticsPanel", "诊断 ▸");
}

// Zero counts as no address and is shown as unknown instead of as 0.0.0.0.
QString addressOrUnknown(unsigned int hostOrder)
{
    return hostOrder ? NodeTexts::address(hostOrder) : QCoreApplication::translate("MtxDiagnosticsPanel", "未知");
}

QString lastHeard(qint64 heardMs, qint64 nowMs)
{
    if (heardMs <= 0)
        return QCoreApplication::translate("MtxDiagnosticsPanel", "未知");
    // Whole seconds, rounded down: heard at 10000 and read at 12999 gives 2. A heard time later
    // than nowMs, as after the clock is set back, would be negative and is held at 0.
    const qint64 seconds = qMax<qint64>(0, (nowMs - heardMs) / 1000);
    return QCoreApplication::translate("MtxDiagnosticsPanel", "%1（%2 秒前）")
        .arg(QDateTime::fromMSecsSinceEpoch(heardMs).toString(QStringLiteral("HH:mm:ss")))
        .arg(seconds);
}

// The checks are independent, so one matrix can collect several warnings; with none the result is
// an empty string.
QString warnings(const MATRIX_HEALTH_INFO &health, const MtxSubnet::Subnets &local)
{
    QStringList out;
    if (health.flags & MATRIX_TRUST_CONFLICT)
        out << QCoreApplication::translate("MtxDiagnosticsPanel", "冲突：也从 %1 收到")
                   .arg(addressOrUnknown(health.otherSenderIp));
    if (health.flags & MATRIX_TRUST_ADDRESS_MISMATCH)
        out << QCoreApplication::translate("MtxDiagnosticsPanel", "声明地址与发送地址不符");
    // A sender of zero is left out, since an unknown address says nothing about subnets.
    if (health.senderIp && !MtxSubnet::isOnSubnet(health.senderIp, local))
        out << QCoreApplication::translate("MtxDiagnosticsPanel", "不在本机任何地址的子网上");
    return out.join(QCoreApplication::translate("MtxDiagnosticsPanel", "；"));
}

} // namespace

MtxDiagnosticsPanel::MtxDiagnosticsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("m_panelDiagnostics"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toggle = new QPushButton(toggleText(false), this);
    m_toggle->setObjectName(QStringLiteral("m_btnDiagnostics"));
    m_toggle->setCheckable(true);
    m_toggle->setFlat(true);
    m_toggle->setStyleSheet(QStringLiteral("QPushButton#m_btnDiagnostics { border: none; text-align: left; }"));
    layout->addWidget(m_toggle);

    connect(m_toggle, &QPushButton::toggled, this, &MtxDiagnosticsPanel::setExpanded);
}

QTableWidget *MtxDiagnosticsPanel::table()
{
    if (m_table)
        return m_table;
    m_table = new QTableWidget(0, headers().size(), this);
    m_table->setObjectName(QStringLiteral("m_tableDiagnostics"));
    m_table->setHorizontalHeaderLabels(headers());
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setMaximumHeight(180);
    // Starts hidden because setExpanded alone decides visibility; a caller that asks for the table
    // while the panel is folded does not open it.
    m_table->hide();
    layout()->addWidget(m_table);
    return m_table;
}

QStringList MtxDiagnosticsPanel::headers()
{
    return { tr("序列号"),   tr("发送地址"), tr("声明地址"), tr("本机地址"),
             tr("最后收到"), tr("上报间隔"), tr("版本"),     tr("警告") };
}

bool MtxDiagnosticsPanel::isExpanded() const
{
    return m_toggle->isChecked();
}

void MtxDiagnosticsPanel::setExpanded(bool expanded)
{
    // setChecked emits toggled at once, which enters this method again with the same value. The
    // comparison is then false, and that ends the recursion after one level.
    if (m_toggle->isChecked() != expanded)
        m_toggle->setChecked(expanded); // comes back here through toggled
    m_toggle->setText(toggleText(expanded));
    // Folding a panel whose table was never built must not build it just to hide it.
    if (expanded || m_table)
        table()->setVisible(expanded);
    refresh();
}

QStringList MtxDiagnosticsPanel::rowTexts(const QString &serial, qint64 nowMs, const MtxSubnet::Subnets &local)
{
    // Both structures start zeroed and the return codes are not looked at, so a lookup that fills
    // in nothing shows as unknown addresses, a dash for the interval and version 0.
    MATRIX_HEALTH_INFO health = {};
    MatrixManagerGetHealth(serial, &health);
    MATRIX_BASE_CFG cfg = {};
    MatrixManagerGetBaseCfg(serial, &cfg);
    // The order must match headers(), because refresh uses the position in this list as the column
    // number.
    return { serial,
             addressOrUnknown(health.senderIp),
             addressOrUnknown(health.statedIp),
             addressOrUnknown(health.localIp),
             lastHeard(health.lastHeardMs, nowMs),
             health.reportIntervalMs > 0 ? tr("%1 毫秒").arg(health.reportIntervalMs) : QStringLiteral("—"),
             QString::number(cfg.version),
             warnings(health, local) };
}

void MtxDiagnosticsPanel::refresh()
{
    if (!isExpanded())
        return;
    const QStringList serials = MatrixManagergetMatrixs();
    // Taken once for the whole pass, so all ages in the table are measured from the same instant.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const MtxSubnet::Subnets local = MtxSubnet::localSubnets();
    QTableWidget *list = table();
    // Rows that remain keep their items and surplus ones are dropped. A row belongs to a position,
    // not to a serial, so its cells may go over to another matrix when the list changes.
    list->setRowCount(serials.size());
    for (int row = 0; row < serials.size(); ++row) {
        const QStringList texts = rowTexts(serials.at(row), now, local);
        for (int column = 0; column < texts.size(); ++column) {
            QTableWidgetItem *item = list->item(row, column);
            // Rows just added have no items yet; setItem hands the new item to the table, which
            // then owns it.
            if (!item) {
                list->setItem(row, column, new QTableWidgetItem(texts.at(column)));
            } else if (item->text() != texts.at(column)) {
                item->setText(texts.at(column));
            }
        }
    }
}
