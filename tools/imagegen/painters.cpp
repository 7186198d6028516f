/*
 * Paints the program's pictures in code with QPainter and lists them for the generator to save.
 * The image functions take a size and return a picture of exactly that size, mostly by starting
 * from a transparent canvas and layering shapes on it from back to front. The draw helpers work on
 * the caller's painter and leave their own pen and brush set on it, so code that draws after them
 * has to choose its own again. imageCatalogue ties file names to sizes and painters, with small
 * lambdas fixing the state or icon a painter also needs. Many details are pixel offsets chosen for
 * the catalogue's sizes, so changing a size there can mean adjusting its painter too.
 */
#include "painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// One palette for everything: a deep navy for chrome, one working blue, one
// warning red, slate for quiet icons and a cool light grey for cards.
namespace Palette {
const QColor navyDark(0x10, 0x24, 0x3f);
const QColor navy(0x17, 0x3a, 0x63);
const QColor navyLight(0x1f, 0x4f, 0x8a);
// The Top colours are the upper end of a vertical gradient and the plain ones the lower end. Each
// Press pair starts darker than the resting pair ends, so a pressed face is darker over its whole
// height.
const QColor blueTop(0x4a, 0x92, 0xf0);
const QColor blue(0x2d, 0x7b, 0xe5);
const QColor bluePressTop(0x23, 0x6a, 0xcf);
const QColor bluePress(0x1a, 0x56, 0xad);
const QColor blueBorder(0x1b, 0x5c, 0xb8);
const QColor blueTint(0xdc, 0xea, 0xfd);
const QColor redTop(0xec, 0x6d, 0x64);
const QColor red(0xd9, 0x46, 0x3d);
const QColor redPressTop(0xc8, 0x45, 0x3d);
const QColor redPress(0xa9, 0x33, 0x2c);
const QColor redBorder(0x9e, 0x2e, 0x28);
const QColor slate(0x5a, 0x6c, 0x82);
const QColor card(0xff, 0xff, 0xff);
const QColor cardShade(0xf0, 0xf4, 0xf9);
const QColor cardBorder(0xc8, 0xd4, 0xe3);
const QColor green(0x2f, 0xae, 0x66);
const QColor grey(0x9a, 0xa5, 0xb1);
} // namespace Palette

QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds uninitialised memory, so without this fill the parts left
    // unpainted, such as those outside rounded corners, would show garbage.
    image.fill(Qt::transparent);
    return image;
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient is fixed to r in painter coordinates, not to the shape it fills. Pass the full
    // image rectangle and an inset panel shows only the middle of the range.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The colour comes in by value, so the palette constant passed in keeps its own alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

void roundedPanel(QPainter &p, const QRectF &r, qreal radius, const QBrush &fill, const QColor &border)
{
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // A one-pixel pen is centred on the path, so the half-pixel inset makes the straight edges
    // cover whole pixels. For a 75-wide button the path runs from 0.5 to 74.5 and the border fills
    // columns 0 and 74; without the inset it would blur over two columns and be cut at the image
    // edge.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Fills stripe, cut to the inside of a rounded panel drawn by roundedPanel,
// so an accent bar follows the panel's corners.
void stripeInside(QPainter &p, const QRectF &panel, qreal radius, const QRectF &stripe, const QColor &colour)
{
    QPainterPath clip;
    // The inset and radius must match those in roundedPanel, or the stripe would poke out at the
    // corners or leave a gap. The path is the middle of the border line, so the stripe also covers
    // the border's inner half.
    clip.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setClipPath(clip);
    p.fillRect(stripe, colour);
    // Switches clipping off altogether, so later drawing is not cut to the panel; a clip the
    // caller had set would be lost too.
    p.setClipping(false);
}

// A light card with a coloured bar down its left edge.
void accentCard(QPainter &p, const QSize &size, const QColor &accent)
{
    const QRectF r(0, 0, size.width(), size.height());
    // The panel keeps two transparent pixels on each side. The stripe below starts at the same
    // offset: on the 138-high project tile it covers x 2 to 7 and y 2 to 136.
    const QRectF panel = r.adjusted(2, 2, -2, -2);
    roundedPanel(p, panel, 7, vertical(r, Palette::card, Palette::cardShade), Palette::cardBorder);
    stripeInside(p, panel, 7, QRectF(2, 2, 5, size.height() - 4), accent);
}

// The four colours of a blue or red control, at rest and pressed.
struct Tone {
    QColor top;
    QColor bottom;
    QColor pressedTop;
    QColor pressedBottom;
    QColor border;
};

// These copy palette colours, so they have to stay below the palette: objects in one source file
// are initialised in the order they are defined.
const Tone blueTone { Palette::blueTop, Palette::blue, Palette::bluePressTop, Palette::bluePress, Palette::blueBorder };
const Tone redTone { Palette::redTop, Palette::red, Palette::redPressTop, Palette::redPress, Palette::redBorder };

// The crosspoint emblem: a 3x3 grid of nodes joined by their rows and columns,
// with one routed path picked out. Used on the icon, the caption and the tiles.
void drawMatrixEmblem(QPainter &p, const QRectF &box, const QColor &line, const QColor &node, const QColor &route)
{
    // Both directions use the width, so the box is expected to be square. A 28-pixel box gives
    // nodes 14 apart.
    const qreal step = box.width() / 2.0;
    // Every stroke and node scales from this width, with a floor of one pixel so small emblems
    // keep visible lines. An 18-pixel box lands exactly on 1.0; a 28-pixel box gives about 1.56, a
    // route 2.8 wide and nodes of radius 3.4.
    const qreal w = std::max<qreal>(1.0, box.width() / 18.0);
    auto at = [&](int col, int row) { return QPointF(box.left() + col * step, box.top() + row * step); };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(line, w, Qt::SolidLine, Qt::RoundCap));
    // Each pass draws one full row and one full column, so three passes make the grid.
    for (int i = 0; i < 3; ++i) {
        p.drawLine(at(0, i), at(2, i));
        p.drawLine(at(i, 0), at(i, 2));
    }
    p.setPen(QPen(route, w * 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The route goes right along the top row, down the middle column and right along the bottom
    // row. As a single polyline it is stroked once, so a translucent route colour does not build
    // up at the bends.
    p.drawPolyline(QVector<QPointF> { at(0, 0), at(1, 0), at(1, 2), at(2, 2) });
    p.setPen(Qt::NoPen);
    const qreal radius = w * 2.2;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // Repeats the polyline's route as a test on nodes: the top row up to the middle, the
            // whole middle column and the bottom row from the middle on. That picks five of the
            // nine nodes. Change both together, or the coloured nodes will no longer follow the
            // line.
            const bool onRoute = (row == 0 && col <= 1) || col == 1 || (row == 2 && col >= 1);
            p.setBrush(onRoute ? route : node);
            p.drawEllipse(at(col, row), radius, radius);
        }
    }
}

// --- push buttons -------------------------------------------------------

void drawButtonFace(QPainter &p, const QSize &size, const QColor &top, const QColor &bottom, const QColor &border,
                    bool highlight)
{
    const QRectF r(0, 0, size.width(), size.height());
    roundedPanel(p, r, 4, vertical(r, top, bottom), border);
    if (highlight) {
        // A faint white line in the second pixel row, just under the border. It stops four pixels
        // short of each end, which is the corner radius, so it stays off the curves.
        p.setPen(QPen(withAlpha(Qt::white, 70), 1));
        p.drawLine(QPointF(4, 1.5), QPointF(size.width() - 4, 1.5));
    }
}

QImage toneButton(const QSize &size, const Tone &tone, bool pressed)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed means the darker pair of colours, a border darkened further and no top highlight,
    // which together make the button look pushed in.
    if (pressed)
        drawButtonFace(p, size, tone.pressedTop, tone.pressedBottom, tone.border.darker(115), false);
    else
        drawButtonFace(p, size, tone.top, tone.bottom, tone.border, true);
    return image;
}

QImage blueButton(const QSize &size, bool pressed)
{
    return toneButton(size, blueTone, pressed);
}

QImage redButton(const QSize &size, bool pressed)
{
    return toneButton(size, redTone, pressed);
}

void drawTrash(QPainter &p, const QRectF &box, const QColor &colour)
{
    const qreal w = box.width();
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // lid and handle
    p.drawLine(QPointF(box.left(), box.top() + 2.5), QPointF(box.right(), box.top() + 2.5));
    // The handle stands on the lid: its lower edge, at 2.5 below the top, is the lid's own line.
    p.drawRect(QRectF(box.left() + w * 0.35, box.top() + 0.5, w * 0.3, 2));
    // can
    QPainterPath can;
    // The can narrows by one pixel on each side towards the bottom. The path is left open at the
    // top, where the lid closes the shape.
    can.moveTo(box.left() + 1, box.top() + 4);
    can.lineTo(box.left() + 2, box.bottom());
    can.lineTo(box.right() - 2, box.bottom());
    can.lineTo(box.right() - 1, box.top() + 4);
    p.drawPath(can);
    // Two ribs placed evenly about the middle; in the 10-wide box at x 9 they fall at 12.8 and
    // 15.2.
    for (qreal x : { 0.38, 0.62 })
        p.drawLine(QPointF(box.left() + w * x, box.top() + 6), QPointF(box.left() + w * x, box.bottom() - 2));
}

// The row delete button reads "   删除"; the leading blanks leave room for
// the can on the left.
QImage deleteButton(const QSize &size, bool pressed)
{
    QImage image = redButton(size, pressed);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The box spans x 9 to 19 and y 6.5 to 19, close to the vertical middle of a 26-high button.
    // The lower alpha when pressed dims the can along with the face.
    drawTrash(p, QRectF(9, 6.5, 10, 12.5), withAlpha(Qt::white, pressed ? 215 : 245));
    return image;
}

// --- small round icons --------------------------------------------------

void drawDisc(QPainter &p, const QSize &size, const QColor &top, const QColor &bottom)
{
    // One pixel less than the shorter side, so the 0.8-wide outline, half of which lies outside
    // the circle, still fits. A 14x15 icon gets a 13-pixel disc placed at x 0.5 and y 1, so it
    // stays round in an image that is not square.
    const qreal d = std::min(size.width(), size.height()) - 1.0;
    const QRectF r((size.width() - d) / 2.0, (size.height() - d) / 2.0, d, d);
    p.setPen(QPen(bottom.darker(115), 0.8));
    p.setBrush(vertical(r, top, bottom));
    p.drawEllipse(r);
}

void drawToneDisc(QPainter &p, const QSize &size, const Tone &tone, bool pressed)
{
    if (pressed)
        drawDisc(p, size, tone.pressedTop, tone.pressedBottom);
    else
        drawDisc(p, size, tone.top, tone.bottom);
}

QPointF centre(const QSize &size)
{
    // Divides as floating point because odd sizes have their middle inside a pixel: 15 gives 7.5,
    // where integer division would push the symbol off centre.
    return QPointF(size.width() / 2.0, size.height() / 2.0);
}

QImage deleteIcon(const QSize &size, bool pressed)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawToneDisc(p, size, redTone, pressed);
    const QPointF c = centre(size);
    // Half the extent of the cross, scaled with the width: 3 pixels at 15 and 2.8 at 14, so it
    // shrinks slightly with the smaller pressed icon.
    const qreal a = size.width() * 0.2;
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
    return image;
}

// The selectors' drop-down arrow: a small filled chevron, darker when open.
QImage comboArrow(const QSize &size, bool open)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(open ? Palette::navyDark : QColor(0x50, 0x50, 0x50));
    const qreal w = size.width(), h = size.height();
    // At 9x7 the corners are (0.5, 1.4), (8.5, 1.4) and (4.5, 5.95), a triangle pointing down.
    // There is no outline, so these points are its true edges.
    const QPointF points[] = { QPointF(0.5, h * 0.2), QPointF(w - 0.5, h * 0.2), QPointF(w / 2, h * 0.85) };
    p.drawPolygon(points, 3);
    return image;
}

QImage addIcon(const QSize &size, bool pressed)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawToneDisc(p, size, blueTone, pressed);
    const QPointF c = centre(size);
    // Length of each arm of the plus, taken from the width alone. The 14x15 and 14x14 icons
    // therefore get the same plus, with arms of 3.64 pixels.
    const qreal a = size.width() * 0.26;
    p.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
    p.drawLine(c + QPointF(0, -a), c + QPointF(0, a));
    return image;
}

enum class Status { Online, Alarm, Offline };

QImage statusIcon(const QSize &size, Status status)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre(size);
    p.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (status) {
    case Status::Online:
        drawDisc(p, size, Palette::green.lighter(120), Palette::green);
        // The pen is set after the disc because drawDisc leaves its dark outline pen on the
        // painter; the other cases keep the same order for the same reason.
        p.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // These offsets are plain pixels and do not scale with the image. At 15x15 the tick runs
        // from (4, 7.7) through (6.5, 10.3) to (11.1, 4.9), inside the 14-pixel disc.
        p.drawPolyline(QVector<QPointF> { c + QPointF(-3.5, 0.2), c + QPointF(-1, 2.8), c + QPointF(3.6, -2.6) });
        break;
    case Status::Alarm:
        drawDisc(p, size, Palette::redTop, Palette::red);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(0, -3.8), c + QPointF(0, 1.0));
        // With a round cap a point is drawn as a dot as wide as the pen, which makes the dot of
        // the exclamation mark.
        p.drawPoint(c + QPointF(0, 3.6));
        break;
    case Status::Offline:
        drawDisc(p, size, Palette::grey.lighter(115), Palette::grey);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3.3, 0), c + QPointF(3.3, 0));
        break;
    }
    return image;
}

// --- chrome -------------------------------------------------------------

QImage titleBar(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    p.fillRect(r, vertical(r, Palette::navy, Palette::navyDark));
    // Faint diagonal hatching gives the bar some depth without drawing the eye.
    p.setPen(QPen(withAlpha(Qt::white, 7), 1));
    // Each line climbs from the bottom edge to the top, moving right by the bar's height. Starting
    // at minus the height makes the first line end at the top-left corner; starting at 0 would
    // leave a bare triangle there.
    for (int x = -size.height(); x < size.width(); x += 9)
        p.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
    p.setPen(Qt::NoPen);
    // Drawn last so the blue rule covers the ends of the hatching.
    p.fillRect(QRectF(0, size.height() - 2, size.width(), 2), Palette::blue);
    return image;
}

enum class TitleButton { Min, Max, Close };

QImage titleButton(const QSize &size, TitleButton kind)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    // Opaque, corners included: the project dialog paints every widget's
    // background white, which would show through any transparency.
    p.fillRect(r, QColor(0x14, 0x2f, 0x52));
    const QColor back = kind == TitleButton::Close ? Palette::red : Palette::navyLight;
    roundedPanel(p, r, 4, back, back.lighter(125));
    // The miter join keeps the corners of the Max square sharp.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = centre(size);
    switch (kind) {
    case TitleButton::Min:
        // On a 21-pixel button the centre is 10.5, so this line runs from x 6 to 15 at y 14, as
        // wide as the Max square.
        p.drawLine(c + QPointF(-4.5, 3.5), c + QPointF(4.5, 3.5));
        break;
    case TitleButton::Max:
        p.drawRect(QRectF(c.x() - 4.5, c.y() - 4.5, 9, 9));
        // A second line just inside the top edge thickens it, so the square reads as a window with
        // a title bar.
        p.drawLine(c + QPointF(-4.5, -3.2), c + QPointF(4.5, -3.2));
        break;
    case TitleButton::Close:
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        break;
    }
    return image;
}

QImage companyCaption(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Palette::navyLight);
    g.setColorAt(1, Palette::navy);
    p.fillRect(r, g);
    // The emblem takes 55% of the height and keeps 16 pixels from the right edge: at 229x56 it is
    // 30.8 across and starts at x 182.2, y 12.6.
    const qreal e = size.height() * 0.55;
    drawMatrixEmblem(p, QRectF(size.width() - e - 16, (size.height() - e) / 2.0, e, e), withAlpha(Qt::white, 45),
                     withAlpha(Qt::white, 60), withAlpha(Palette::blueTop, 150));
    p.fillRect(QRectF(0, size.height() - 2, size.width(), 2), Palette::blue);
    return image;
}

// Stretched behind the dialog's heading label, whose width follows its text,
// so it holds no detail that would distort when squeezed sideways.
QImage headingUnderlay(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    const QRectF r(0, 0, size.width(), size.height());
    // The tint runs from fully transparent at the top to nearly opaque at the bottom, so whatever
    // lies behind the heading shows through its upper part. Both fills cover whole pixels, so
    // antialiasing is not needed.
    p.fillRect(r, vertical(r, withAlpha(Palette::blueTint, 0), withAlpha(Palette::blueTint, 220)));
    p.fillRect(QRectF(0, size.height() - 3, size.width(), 3), Palette::blue);
    return image;
}

// --- menu buttons -------------------------------------------------------

enum class MenuIcon { Matrix, Zone, CommonNode, SuperNode, Set, StaticRule };

void drawMenuIcon(QPainter &p, MenuIcon icon, const QRectF &box, const QColor &colour)
{
    const QPointF c = box.center();
    const qreal s = box.width();
    // Kept in a variable because the cases below build a variant of it or restore it after drawing
    // without an outline. Many offsets below are fixed pixels that suit the 22-pixel box
    // menuButton passes.
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case MenuIcon::Matrix:
        // With all three colours alike the route stands out only by its thicker line. The inset
        // turns the 22-pixel box into 18, where grid lines are exactly one pixel wide, and makes
        // room for the corner nodes.
        drawMatrixEmblem(p, box.adjusted(2, 2, -2, -2), colour, colour, colour);
        break;
    case MenuIcon::Zone: {
        // A map pin over a dashed area.
        QPainterPath pin;
        const QPointF tip(c.x(), box.bottom() - 3);
        pin.moveTo(tip);
        // Two mirrored curves form the pin, up its left side to the top centre and back down the
        // right to the tip. Change control points in pairs to keep it symmetrical.
        pin.cubicTo(QPointF(c.x() - s * 0.5, c.y() - 1), QPointF(c.x() - s * 0.3, box.top() - 1),
                    QPointF(c.x(), box.top()));
        pin.cubicTo(QPointF(c.x() + s * 0.3, box.top() - 1), QPointF(c.x() + s * 0.5, c.y() - 1), tip);
        p.drawPath(pin);
        p.drawEllipse(QPointF(c.x(), box.top() + s * 0.3), s * 0.1, s * 0.1);
        QPen dashed = pen;
        dashed.setWidthF(1.3);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        // The area is centred on the pin's tip. In a 22-pixel box its vertical radius is 2.86,
        // just under the three pixels left below the tip.
        p.drawEllipse(QPointF(c.x(), box.bottom() - 3), s * 0.45, s * 0.13);
        break;
    }
    case MenuIcon::CommonNode: {
        // An intercom terminal: body, speaker grille, call button.
        const QRectF body(c.x() - s * 0.3, box.top() + 1, s * 0.6, s - 2);
        p.drawRoundedRect(body, 3, 3);
        // Grille lines at 4, 7 and 10 pixels down the body. In a 22-pixel box the body is 20 high
        // and the call button sits at 15.5, clear of the last line.
        for (int i = 0; i < 3; ++i) {
            const qreal y = body.top() + 4 + i * 3;
            p.drawLine(QPointF(body.left() + 3.5, y), QPointF(body.right() - 3.5, y));
        }
        p.setBrush(colour);
        p.drawEllipse(QPointF(c.x(), body.bottom() - 4.5), 1.8, 1.8);
        break;
    }
    case MenuIcon::SuperNode: {
        // A master station: key panel on a desk base with a gooseneck microphone.
        const QRectF panel(box.left() + 1, c.y() - 1, s - 2, s * 0.45);
        p.drawRoundedRect(panel, 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // Eight keys without outlines. In a 22-pixel box the last column ends 18.8 pixels into the
        // 20-wide panel and the second row ends at 8.4 of 9.9, so the keys stay inside the frame.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(panel.left() + 3 + col * 4.4, panel.top() + 2.6 + row * 3.6, 2.6, 2.2));
        // The keys needed a brush and no pen, the neck needs the reverse: drawPath would fill its
        // open curve if the brush were still set.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath neck;
        neck.moveTo(c.x() + s * 0.25, panel.top());
        neck.cubicTo(QPointF(c.x() + s * 0.25, box.top() + 2), QPointF(c.x(), box.top() + 4),
                     QPointF(c.x() - s * 0.15, box.top() + 3));
        p.drawPath(neck);
        p.setBrush(colour);
        // The head is centred 4.4 pixels left of the middle and the neck ends at 3.3, so the
        // 2.2-radius disc covers the neck's end.
        p.drawEllipse(QPointF(c.x() - s * 0.2, box.top() + 3), 2.2, 2.2);
        break;
    }
    case MenuIcon::Set: {
        // Three members joined into one group.
        const QPointF a(c.x(), box.top() + 4), b(box.left() + 4, box.bottom() - 4),
            d(box.right() - 4, box.bottom() - 4);
        // Drawn while the brush is still empty, so the triangle is only an outline; the discs then
        // go over its corners.
        p.drawPolygon(QPolygonF(QVector<QPointF> { a, b, d }));
        p.setBrush(colour);
        for (const QPointF &pt : { a, b, d })
            p.drawEllipse(pt, 3.2, 3.2);
        break;
    }
    case MenuIcon::StaticRule: {
        // A fixed route from a source to a destination.
        const QPointF from(box.left() + 3.5, c.y() - 4), to(box.right() - 3, c.y() + 4);
        p.setBrush(colour);
        p.drawEllipse(from, 3, 3);
        p.setBrush(Qt::NoBrush);
        QPainterPath route;
        // The line starts at the rim of the source disc, turns at the middle of the box and stops
        // just behind the arrow's tip. In a 22-pixel box that is x 6.5, 11 and 16, with the tip at
        // 16.5.
        route.moveTo(from + QPointF(3, 0));
        route.lineTo(c.x(), from.y());
        route.lineTo(c.x(), to.y());
        route.lineTo(to.x() - 3, to.y());
        p.drawPath(route);
        p.drawPolyline(QVector<QPointF> { to + QPointF(-6, -3.5), to + QPointF(-2.5, 0), to + QPointF(-6, 3.5) });
        break;
    }
    }
}

// The button's text starts 44 pixels in (its style sheet's left padding), so
// the icon sits in that margin.
QImage menuButton(const QSize &size, MenuIcon icon, bool selected)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    if (selected) {
        // The tint's brightest channel is already 253, so lightening it by 3% passes 255; Qt takes
        // the excess off the saturation, which makes the top a paler blue.
        roundedPanel(p, r, 5, vertical(r, Palette::blueTint.lighter(103), Palette::blueTint),
                     Palette::blue.lighter(140));
        stripeInside(p, r, 5, QRectF(0, 0, 4, size.height()), Palette::blue);
        p.setPen(QPen(Palette::blue, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal y = size.height() / 2.0;
        // A chevron at the right edge marks the selected entry. At 199x40 it goes from (181, 15)
        // to (186, 20) and back to (181, 25).
        p.drawPolyline(QVector<QPointF> { QPointF(size.width() - 18, y - 5), QPointF(size.width() - 13, y),
                                          QPointF(size.width() - 18, y + 5) });
    } else {
        roundedPanel(p, r, 5, vertical(r, Palette::card, Palette::cardShade), Palette::cardBorder);
    }
    const qreal side = 22;
    // The icon spans x 13 to 35, leaving nine pixels before the text, and is centred vertically: y
    // 9 to 31 on a 40-high button.
    drawMenuIcon(p, icon, QRectF(13, (size.height() - side) / 2.0, side, side),
                 selected ? Palette::blue : Palette::slate);
    return image;
}

// --- tiles and panels ---------------------------------------------------

QImage projectTile(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    accentCard(p, size, Palette::blue);
    drawMatrixEmblem(p, QRectF(size.width() - 46, 16, 28, 28), withAlpha(Palette::blue, 45),
                     withAlpha(Palette::blue, 70), withAlpha(Palette::blue, 110));
    // A hairline between the name and the buttons.
    p.setPen(QPen(Palette::cardBorder, 1));
    // On the 241x138 tile the line lies at y 71.76 and runs from x 16 to 227, clear of the accent
    // bar and the card's edges.
    p.drawLine(QPointF(16, size.height() * 0.52), QPointF(size.width() - 14, size.height() * 0.52));
    return image;
}

QImage addProjectPanel(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    p.fillRect(r, vertical(r, Palette::card, Palette::cardShade));
    p.fillRect(QRectF(0, 0, size.width(), 6), Palette::navy);
    p.fillRect(QRectF(0, 6, size.width(), 1), Palette::blue);
    p.setPen(QPen(Palette::navy.lighter(160), 1));
    p.setBrush(Qt::NoBrush);
    // The frame comes last so it also runs over the ends of the navy and blue bands. The
    // half-pixel inset keeps it one sharp pixel wide, as in roundedPanel.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

QImage discoveredTile(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    accentCard(p, size, Palette::green);
    // The 24-pixel emblem starts 40 pixels from the right and bottom edges, which leaves a margin
    // of 16 on both sides.
    drawMatrixEmblem(p, QRectF(size.width() - 40, size.height() - 40, 24, 24), withAlpha(Palette::blue, 35),
                     withAlpha(Palette::blue, 55), withAlpha(Palette::blue, 90));
    return image;
}

// A one-unit rack device seen from the front: mounting ears, status lights
// and a row of network ports.
QImage devicePicture(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height() * 0.7;
    // Leaves 1.5 pixels free on the left and right, which the two ears below fill exactly. At
    // 28x20 the body spans x 1.5 to 26.5 and y 3 to 17.
    const QRectF body(1.5, (size.height() - h) / 2.0, size.width() - 3, h);
    p.setPen(QPen(Palette::navyDark, 1));
    p.setBrush(vertical(body, Palette::slate.lighter(115), Palette::navy));
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::slate);
    p.drawRect(QRectF(0, body.top() + 1, 1.5, body.height() - 2));
    p.drawRect(QRectF(size.width() - 1.5, body.top() + 1, 1.5, body.height() - 2));
    const qreal cy = body.center().y();
    p.setBrush(Palette::green.lighter(130));
    p.drawEllipse(QPointF(5, cy - 2), 1.3, 1.3);
    p.setBrush(Palette::blueTop);
    p.drawEllipse(QPointF(5, cy + 2.2), 1.3, 1.3);
    p.setBrush(Palette::navyDark);
    // The fourth port ends at 9.5 + 3 * 4.2 + 3.2 = 25.3, inside the body's right edge at 26.5. A
    // fifth would not fit at this width.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(9.5 + i * 4.2, cy - 2, 3.2, 4));
    return image;
}

} // namespace

// All measures are fractions of the width, so the icon scales to other square sizes without
// change. At 256 the rounded square has a margin of 10.24 and a side of 235.52.
QImage paintProgramIcon(const QSize &size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size.width();
    const QRectF r(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Palette::blueTop);
    g.setColorAt(0.55, Palette::navyLight);
    g.setColorAt(1, Palette::navyDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, s * 0.2, s * 0.2);
    // A soft light from the upper left. Past its radius the gradient stays at its last colour,
    // which is fully transparent, so the far corner is unchanged. Filling the same rounded square
    // again keeps the glow from spilling over the corners.
    QRadialGradient glow(QPointF(s * 0.3, s * 0.25), s * 0.6);
    glow.setColorAt(0, withAlpha(Qt::white, 60));
    glow.setColorAt(1, withAlpha(Qt::white, 0));
    p.setBrush(glow);
    p.drawRoundedRect(r, s * 0.2, s * 0.2);
    // The box starts at 27% and is 46% wide, so it is centred. At 256 its side is 117.76, with
    // grid lines about 6.5 wide and nodes of radius 14.4.
    drawMatrixEmblem(p, QRectF(s * 0.27, s * 0.27, s * 0.46, s * 0.46), withAlpha(Qt::white, 120),
                     withAlpha(Qt::white, 200), QColor(0x9f, 0xe8, 0xff));
    return image;
}

// Gives each picture a file name, a size and a function of the size alone. The generator calls
// that function with the listed size and reports an entry as failed if the image comes back in
// another size, so painters must not round or change it.
QVector<CatalogueImage> imageCatalogue()
{
    // This and the next three lambdas bind the extra argument of a painter. They capture by value
    // because the returned functions are called after this one has ended and its locals are gone.
    auto menu = [](MenuIcon icon, bool selected) {
        return [icon, selected](const QSize &s) { return menuButton(s, icon, selected); };
    };
    // Works for painters whose second argument is a bool, whether it means pressed or open.
    auto fixed
        = [](QImage (*f)(const QSize &, bool), bool arg) { return [f, arg](const QSize &s) { return f(s, arg); }; };
    auto status = [](Status st) { return [st](const QSize &s) { return statusIcon(s, st); }; };
    auto title = [](TitleButton b) { return [b](const QSize &s) { return titleButton(s, b); }; };
    // Shared so that the two states of a menu entry or push button have the same size and can be
    // swapped without a jump.
    const QSize menuSize(199, 40), buttonSize(75, 26);
    return {
        { QStringLiteral("MainUiTitleBk.png"), QSize(1920, 57), titleBar },
        { QStringLiteral("companyInfoBk.png"), QSize(229, 56), companyCaption },
        { QStringLiteral("iconTitle.png"), QSize(710, 22), headingUnderlay },
        { QStringLiteral("btnMin.png"), QSize(21, 21), title(TitleButton::Min) },
        { QStringLiteral("btnMax.png"), QSize(21, 21), title(TitleButton::Max) },
        { QStringLiteral("btnClose.png"), QSize(21, 21), title(TitleButton::Close) },
        { QStringLiteral("btnMenuMtxEn.png"), menuSize, menu(MenuIcon::Matrix, true) },
        { QStringLiteral("btnMenuMtxDis.png"), menuSize, menu(MenuIcon::Matrix, false) },
        { QStringLiteral("btnMenuZoneEn.png"), menuSize, menu(MenuIcon::Zone, true) },
        { QStringLiteral("btnMenuZoneDis.png"), menuSize, menu(MenuIcon::Zone, false) },
        { QStringLiteral("btnMenuCommDevEn.png"), menuSize, menu(MenuIcon::CommonNode, true) },
        { QStringLiteral("btnMenuCommDevDis.png"), menuSize, menu(MenuIcon::CommonNode, false) },
        { QStringLiteral("btnMenuSuperEn.png"), menuSize, menu(MenuIcon::SuperNode, true) },
        { QStringLiteral("btnMenuSuperDis.png"), menuSize, menu(MenuIcon::SuperNode, false) },
        { QStringLiteral("btnMenuSetEn.png"), menuSize, menu(MenuIcon::Set, true) },
        { QStringLiteral("btnMenuSetDis.png"), menuSize, menu(MenuIcon::Set, false) },
        { QStringLiteral("btnMenuStaticRuleEn.png"), menuSize, menu(MenuIcon::StaticRule, true) },
        { QStringLiteral("btnMenuStaticRuleDis.png"), menuSize, menu(MenuIcon::StaticRule, false) },
        { QStringLiteral("MatrixSysLabelBk.png"), QSize(241, 138), projectTile },
        { QStringLiteral("MatrixSysAddBk.png"), QSize(492, 146), addProjectPanel },
        { QStringLiteral("btnBlueNormal.png"), buttonSize, fixed(blueButton, false) },
        { QStringLiteral("btnBluePress.png"), buttonSize, fixed(blueButton, true) },
        { QStringLiteral("btnRedNormal.png"), buttonSize, fixed(redButton, false) },
        { QStringLiteral("btnRedPress.png"), buttonSize, fixed(redButton, true) },
        { QStringLiteral("btnDeleteNormal.png"), buttonSize, fixed(deleteButton, false) },
        { QStringLiteral("btnDeletePress.png"), buttonSize, fixed(deleteButton, true) },
        { QStringLiteral("btnDeleteIconNormal.png"), QSize(15, 15), fixed(deleteIcon, false) },
        { QStringLiteral("btnDeleteIconPress.png"), QSize(14, 14), fixed(deleteIcon, true) },
        { QStringLiteral("btnAddIconNormal.png"), QSize(14, 15), fixed(addIcon, false) },
        { QStringLiteral("btnAddIconPress.png"), QSize(14, 14), fixed(addIcon, true) },
        { QStringLiteral("MtxListOnline.png"), QSize(15, 15), status(Status::Online) },
        { QStringLiteral("MtxListAlarm.png"), QSize(15, 15), status(Status::Alarm) },
        { QStringLiteral("MtxListOffline.png"), QSize(15, 15), status(Status::Offline) },
        { QStringLiteral("newMtxBk.png"), QSize(413, 108), discoveredTile },
        { QStringLiteral("iconBase.png"), QSize(28, 20), devicePicture },
        { QStringLiteral("comboDownArrow.png"), QSize(9, 7), fixed(comboArrow, false) },
        { QStringLiteral("comboDownArrowOpen.png"), QSize(9, 7), fixed(comboArrow, true) },
    };
}
