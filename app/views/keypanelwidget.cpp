/*
 * Draws one super node's keys and answers the mouse over them. setSuperNode takes a snapshot
 * through KeyPanelPainter; painting, hit testing and tool tips all work from it until the next
 * call. A mouse position goes through keyAt to an index, with -1 for no key, and that index drives
 * the highlight, the tip text and keyClicked.
 */
#include "keypanelwidget.h"

#include "halvex.h"
#include "nodetexts.h"
#include "plaintooltip.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const int kToolTipMembers = 40;

QString reachedName(unsigned int id)
{
    // The label takes the low byte of the id, so an id ending in 0x0C shows 12. The name is filled
    // in last, so a percent sign in it is not read as a placeholder.
    if (NodeTexts::isSuperNode(id))
        return QCoreApplication::translate("KeyPanelWidget", "超级节点 %1 %2")
            .arg(id & 0xFF)
            .arg(MatrixDbSuperDevGetNameByID(id));
    return QStringLiteral("%1 %2").arg(NodeTexts::nodeId(id), MatrixDbCommDevGetNameByID(id));
}

} // namespace

KeyPanelWidget::KeyPanelWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("m_widgetKeyPanel"));
    // Without tracking, Qt sends moves only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KeyPanelWidget::setSuperNode(unsigned int superId)
{
    m_panel = KeyPanelPainter::read(superId);
    // The old index belongs to the previous panel and may lie past the new one's keys.
    m_hover = -1;
    updateGeometry();
    update();
}

QSize KeyPanelWidget::sizeHint() const
{
    return QSize(640, heightForWidth(640));
}

QSize KeyPanelWidget::minimumSizeHint() const
{
    return QSize(320, heightForWidth(320));
}

void KeyPanelWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KeyPanelPainter::paint(painter, QRectF(rect()), m_panel, m_hover);
}

int KeyPanelWidget::keyAt(const QPointF &pos) const
{
    for (int i = 0; i < keyCount(); ++i) {
        if (keyRect(i).contains(pos))
            return i;
    }
    return -1;
}

QString KeyPanelWidget::toolTipFor(int index) const
{
    // keyAt passes -1 between keys, and key() must not be called with that.
    if (index < 0 || index >= keyCount())
        return QString();
    const Key &entry = key(index);
    if (!entry.defined)
        return tr("键 %1：未设置").arg(index + 1);
    QStringList lines { tr("键 %1：%2").arg(index + 1).arg(entry.name),
                        tr("到达 %1 个节点").arg(entry.reached.size()) };
    // With 100 reached nodes, 40 are listed and the last line counts the other 60.
    for (int i = 0; i < entry.reached.size() && i < kToolTipMembers; ++i)
        lines << reachedName(entry.reached.at(i));
    if (entry.reached.size() > kToolTipMembers)
        lines << tr("…另有 %1 个").arg(entry.reached.size() - kToolTipMembers);
    return lines.join(QLatin1Char('\n'));
}

void KeyPanelWidget::mousePressEvent(QMouseEvent *event)
{
    const int index = keyAt(event->pos());
    if (event->button() == Qt::LeftButton && index >= 0 && key(index).defined)
        emit keyClicked(m_panel.superId, index);
}

void KeyPanelWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int index = keyAt(event->pos());
    if (index != m_hover) {
        m_hover = index;
        update();
    }
}

void KeyPanelWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hover = -1;
    update();
}

bool KeyPanelWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showPlainToolTip(help, toolTipFor(keyAt(help->pos())), this);
        return true;
    }
    return QWidget::event(event);
}
