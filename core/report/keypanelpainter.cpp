/*
 * Reads a super node's keys from the store into a Panel and draws that Panel with any painter.
 * Only read() and its helper reach the store; the rest work from the Panel, so one read can serve
 * many paints. The number of keys fixes the grid: columns() derives its width, keyRect() places a
 * key in it and heightForWidth() gives the height it needs, so these three must change together.
 * image() takes that height and has paint() fill a picture of that size.
 */
#include "keypanelpainter.h"

#include "halvex.h"
#include "storedrecords.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using StoredRecords::forEachStored;

namespace KeyPanelPainter {

namespace {

const int kWiredKeys = 32;
const int kWirelessKeys = 8;
const qreal kTitleHeight = 26;
const qreal kGap = 6;
const qreal kAspect = 0.62; // key height over key width

const QColor kPanel(0x2B, 0x33, 0x40);
const QColor kKeyFace(0xF4, 0xF6, 0xF9);
const QColor kKeyHover(0xDC, 0xE9, 0xFD);
const QColor kKeyEmpty(0x55, 0x60, 0x70);
const QColor kAccent(0x2F, 0x7C, 0xF6);

// The first mention of a node fixes its place in the order; later ones are dropped.
void reachOnce(QVector<unsigned int> &reached, unsigned int id)
{
    if (!reached.contains(id))
        reached.append(id);
}

// What one key reaches: the nodes it names and every node of the sets it
// names, in the order the download sends them.
Key readKey(unsigned int superId, unsigned int keyIndex, const QString &name)
{
    Key key;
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
            // A member whose type has no known kind still counts in memberCount but adds nothing
            // to reached.
            const std::optional<MemberKind> kind = memberKindOf(member.type);
            if (kind == MemberKind::Set) {
                QList<unsigned int> nodes;
                CommunicationSetExpanseToNode(static_cast<int>(member.id), &nodes);
                for (const unsigned int node : nodes)
                    reachOnce(key.reached, node);
            } else if (kind) {
                reachOnce(key.reached, member.id);
            }
        });
    return key;
}

} // namespace

Panel read(unsigned int superId)
{
    Panel panel;
    panel.superId = superId;
    // The empty key list and title make paint() draw just the frame with its "nothing selected"
    // text.
    if (superId == 0)
        return panel;
    // The type alone decides the number of keys. Those without a stored row keep defined false and
    // are drawn as dashed outlines.
    const bool wireless = MatrixDbSuperDevGetTypeByID(superId) == SUPER_DEVICE_TYPE_WIRELESS;
    panel.keys.resize(wireless ? kWirelessKeys : kWiredKeys);
    panel.title = QCoreApplication::translate("KeyPanelPainter", "%1 %2 · %3键")
                      .arg(superId & 0xFF)
                      .arg(MatrixDbSuperDevGetNameByID(superId))
                      .arg(panel.keys.size());
    forEachStored(
        MatrixDbSuperDevKeyGetKeyNum(superId), MatrixDbSuperDevKeyGetKeyInfoMalloc,
        [superId](SUPER_DEVICE_KEY_INFO *keys, int n) { return MatrixDbSuperDevKeyGetKeyInfo(superId, keys, n); },
        MatrixDbSuperDevKeyGetKeyInfoFree, [&](const SUPER_DEVICE_KEY_INFO &stored) {
            // stored.id counts from 0 and is the index into keys. A row past the panel's end, such
            // as id 12 on a wireless station, is skipped.
            if (stored.id < static_cast<unsigned int>(panel.keys.size()))
                panel.keys[int(stored.id)] = readKey(superId, stored.id, *stored.name);
        });
    return panel;
}

int columns(const Panel &panel)
{
    return panel.keys.size() == kWirelessKeys ? 4 : 8;
}

QRectF keyRect(const Panel &panel, const QRectF &area, int index)
{
    const int cols = columns(panel);
    // The keys of a row and the gaps between and beside them fill the width: 540 wide with 8
    // columns gives (540 - 54) / 8 = 60.75 per key.
    const qreal width = (area.width() - kGap * (cols + 1)) / cols;
    const qreal height = width * kAspect;
    const int row = index / cols;
    const int column = index % cols;
    return QRectF(area.left() + kGap + column * (width + kGap), area.top() + kTitleHeight + kGap + row * (height + kGap),
                  width, height);
}

int heightForWidth(const Panel &panel, int width)
{
    if (panel.keys.isEmpty())
        return int(kTitleHeight + 2 * kGap);
    const int cols = columns(panel);
    const int rows = (panel.keys.size() + cols - 1) / cols;
    const qreal keyHeight = (width - kGap * (cols + 1)) / cols * kAspect;
    // The added 1 makes up for int() cutting the fraction off. A wired panel 540 wide needs
    // 206.66, which gives 207 and not 206, so the bottom gap is not clipped.
    return int(kTitleHeight + kGap + rows * (keyHeight + kGap) + 1);
}

void paint(QPainter &painter, const QRectF &area, const Panel &panel, int hover)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(frame, kPanel);
    painter.setPen(Qt::white);
    painter.drawText(
        QRectF(area.left() + 10, area.top(), area.width() - 20, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        panel.title.isEmpty() ? QCoreApplication::translate("KeyPanelPainter", "未选择超级节点") : panel.title);

    const QFont base = painter.font();
    QFont small = base;
    // Both sizes derive from the painter's own font, which must be set in points, since
    // pointSizeF() is -1 for a font set in pixels. A 7.5 point base gives 6 for the small font and
    // 9 for the bold one.
    small.setPointSizeF(std::max(6.0, base.pointSizeF() - 1.5));
    QFont bold = base;
    bold.setPointSizeF(base.pointSizeF() + 1.5);
    bold.setBold(true);
    for (int i = 0; i < panel.keys.size(); ++i) {
        const Key &key = panel.keys.at(i);
        const QRectF box = keyRect(panel, area, i);
        if (key.defined) {
            painter.setPen(Qt::NoPen);
            // Hovering shows on defined keys alone; a hover of -1 matches no index.
            painter.setBrush(i == hover ? kKeyHover : kKeyFace);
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
        painter.drawText(inner, Qt::AlignRight | Qt::AlignBottom,
                         QCoreApplication::translate("KeyPanelPainter", "%1 成员").arg(key.memberCount));
        painter.setFont(bold);
        painter.setPen(Qt::black);
        // The bold font has to be set by now, because fontMetrics() measures with the painter's
        // current font when it shortens the name.
        painter.drawText(inner, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(key.name, Qt::ElideRight, int(inner.width())));
    }
    painter.setFont(base);
    painter.restore();
}

QImage image(const Panel &panel, int width, qreal scale)
{
    const int height = heightForWidth(panel, width);
    // The picture has width times scale pixels, 1080 for 540 at scale 2. The pixel ratio, set
    // before the painter is made, lets paint() go on working in unscaled coordinates.
    QImage picture(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, and paint() leaves the corners outside the rounded
    // frame untouched.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The program's font: the sheets print the same Chinese glyphs the page shows.
    QFont font(QStringLiteral("HarmonyOS Sans SC"));
    font.setPointSizeF(7.5);
    painter.setFont(font);
    paint(painter, QRectF(0, 0, width, height), panel);
    return picture;
}

} // namespace KeyPanelPainter
