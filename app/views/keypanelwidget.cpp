#include "keypanelwidget.h"

#include "halvex.h"
#include "listeditorkit.h"
#include "plaintooltip.h"
#include "storedrecords.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

using StoredRecords::forEachStored;

namespace {

const int kWiredKeys = 32;
const int kWirelessKeys = 8;
const qreal kTitleHeight = 26;
const qreal kGap = 6;
const qreal kAspect = 0.62; // key height over key width
const int kToolTipMembers = 40;

const QColor kPanel(0x2B, 0x33, 0x40);
const QColor kKeyFace(0xF4, 0xF6, 0xF9);
const QColor kKeyHover(0xDC, 0xE9, 0xFD);
const QColor kKeyEmpty(0x55, 0x60, 0x70);
const QColor kAccent(0x2F, 0x7C, 0xF6);

bool isSuperNodeId(unsigned int id)
{
    return (id & 0xFFFFFF00u) == 0xFFFFFE00u;
}

void reachOnce(QVector<unsigned int> &reached, unsigned int id)
{
    if (!reached.contains(id))
        reached.append(id);
}

// What one key reaches: the nodes it names and every node of the sets it
// names, in the order the download sends them.
KeyPanelWidget::Key readKey(unsigned int superId, unsigned int keyIndex, const QString &name)
{
    KeyPanelWidget::Key key;
    key.defined = true;
    key.name = name;
    forEachStored(
        MatrixDbSuperDevKeyContentGetNum(superId, keyIndex), MatrixDbSuperDevKeyContentGetInfoMalloc,
        [&](SUPER_DEVICE_KEY_CONTENT_INFO *info, int n) {
            return MatrixDbSuperDevKeyContentGetInfo(superId, keyIndex, info, n);
        },
        MatrixDbSuperDevKeyContentGetInfoFree,
        [&](const SUPER_DEVICE_KEY_CONTENT_INFO &member) {
            ++key.memberCount;
            if (member.type == KEY_CONTENT_TYPE_SET) {
                QList<unsigned int> nodes;
                CommunicationSetExpanseToNode(static_cast<int>(member.id), &nodes);
                for (const unsigned int node : nodes)
                    reachOnce(key.reached, node);
            } else if (ListEditorKit::isKnownKind(member.type)) {
                reachOnce(key.reached, member.id);
            }
        });
    return key;
}

QString reachedName(unsigned int id)
{
    if (isSuperNodeId(id))
        return QStringLiteral("超级节点 %1 %2").arg(id & 0xFF).arg(MatrixDbSuperDevGetNameByID(id));
    return QStringLiteral("%1 %2").arg(ListEditorKit::nodeIdText(id), MatrixDbCommDevGetNameByID(id));
}

} // namespace

KeyPanelWidget::KeyPanelWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("m_widgetKeyPanel"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KeyPanelWidget::setSuperNode(unsigned int superId)
{
    m_superId = superId;
    m_keys.clear();
    m_hover = -1;
    m_title.clear();
    if (superId != 0) {
        const bool wireless = MatrixDbSuperDevGetTypeByID(superId) == SUPER_DEVICE_TYPE_WIRELESS;
        m_keys.resize(wireless ? kWirelessKeys : kWiredKeys);
        m_title = QStringLiteral("%1 %2 · %3键")
                      .arg(superId & 0xFF)
                      .arg(MatrixDbSuperDevGetNameByID(superId))
                      .arg(m_keys.size());
        forEachStored(
            MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
            [superId](SUPER_DEVICE_KEY_INFO *keys, int n) { return MatrixDbSuperDevKeyGetKeyInfo(superId, keys, n); },
            MatrixDbSuperDevKeyGetKeyInfoFree, [&](const SUPER_DEVICE_KEY_INFO &stored) {
                if (stored.id < static_cast<unsigned int>(m_keys.size()))
                    m_keys[int(stored.id)] = readKey(superId, stored.id, *stored.name);
            });
    }
    updateGeometry();
    update();
}

int KeyPanelWidget::columns() const
{
    return m_keys.size() == kWirelessKeys ? 4 : 8;
}

QRectF KeyPanelWidget::keyRectIn(const QRectF &area, int index) const
{
    const int cols = columns();
    const qreal width = (area.width() - kGap * (cols + 1)) / cols;
    const qreal height = width * kAspect;
    const int row = index / cols;
    const int column = index % cols;
    return QRectF(area.left() + kGap + column * (width + kGap), area.top() + kTitleHeight + kGap + row * (height + kGap),
                  width, height);
}

QRectF KeyPanelWidget::keyRect(int index) const
{
    return keyRectIn(QRectF(rect()), index);
}

int KeyPanelWidget::heightForWidth(int width) const
{
    if (m_keys.isEmpty())
        return int(kTitleHeight + 2 * kGap);
    const int cols = columns();
    const int rows = (m_keys.size() + cols - 1) / cols;
    const qreal keyHeight = (width - kGap * (cols + 1)) / cols * kAspect;
    return int(kTitleHeight + kGap + rows * (keyHeight + kGap) + 1);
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
    paintPanel(painter, QRectF(rect()));
}

void KeyPanelWidget::paintPanel(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(frame, kPanel);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(area.left() + 10, area.top(), area.width() - 20, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     m_title.isEmpty() ? QStringLiteral("未选择超级节点") : m_title);

    QFont small = painter.font();
    small.setPointSizeF(std::max(6.0, painter.font().pointSizeF() - 1.5));
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key &key = m_keys.at(i);
        const QRectF box = keyRectIn(area, i);
        if (key.defined) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(i == m_hover ? kKeyHover : kKeyFace);
        } else {
            painter.setPen(QPen(kKeyEmpty, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRoundedRect(box, 5, 5);
        const QRectF inner = box.adjusted(5, 3, -5, -3);
        painter.setFont(small);
        painter.setPen(key.defined ? kAccent : kKeyEmpty);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(i + 1));
        if (!key.defined)
            continue;
        painter.setPen(Qt::darkGray);
        painter.drawText(inner, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("%1 成员").arg(key.memberCount));
        painter.setFont(QFont(painter.font().family(), int(painter.font().pointSizeF() + 1.5), QFont::Bold));
        painter.setPen(Qt::black);
        painter.drawText(inner, Qt::AlignCenter, painter.fontMetrics().elidedText(key.name, Qt::ElideRight, int(inner.width())));
    }
    painter.restore();
}

int KeyPanelWidget::keyAt(const QPointF &pos) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (keyRect(i).contains(pos))
            return i;
    }
    return -1;
}

QString KeyPanelWidget::toolTipFor(int index) const
{
    if (index < 0 || index >= m_keys.size())
        return QString();
    const Key &key = m_keys.at(index);
    if (!key.defined)
        return QStringLiteral("键 %1：未设置").arg(index + 1);
    QStringList lines { QStringLiteral("键 %1：%2").arg(index + 1).arg(key.name),
                        QStringLiteral("到达 %1 个节点").arg(key.reached.size()) };
    for (int i = 0; i < key.reached.size() && i < kToolTipMembers; ++i)
        lines << reachedName(key.reached.at(i));
    if (key.reached.size() > kToolTipMembers)
        lines << QStringLiteral("…另有 %1 个").arg(key.reached.size() - kToolTipMembers);
    return lines.join(QLatin1Char('\n'));
}

void KeyPanelWidget::mousePressEvent(QMouseEvent *event)
{
    const int index = keyAt(event->pos());
    if (event->button() == Qt::LeftButton && index >= 0 && m_keys.at(index).defined)
        emit keyClicked(m_superId, index);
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
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipFor(keyAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(text), this);
        return true;
    }
    return QWidget::event(event);
}
