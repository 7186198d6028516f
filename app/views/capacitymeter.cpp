/*
 * Draws a line of text over a thin usage bar and keeps its height matched to the width the layout
 * gives. A new reading is stored first, then the layout is asked for room if needed, and last the
 * widget is shown or repainted. Painting works out the level from the stored figures each time, so
 * no colour is kept. The functions at the end turn fill data into readings and send them down the
 * same path.
 */
#include "capacitymeter.h"

#include "plaintooltip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace {

const int kPadding = 6;
const int kBarHeight = 3;

// Filled by position in coloursOf(), so the order text, bar, back has to match the braces there.
struct Colours {
    QColor text;
    QColor bar;
    QColor back;
};

Colours coloursOf(CapacityMeter::Level level)
{
    switch (level) {
    case CapacityMeter::Level::Over:
        return { QColor(176, 0, 0), QColor(210, 30, 30), QColor(253, 228, 228) };
    case CapacityMeter::Level::Near:
        return { QColor(140, 84, 0), QColor(232, 150, 0), QColor(255, 243, 214) };
    case CapacityMeter::Level::Fits:
        break;
    }
    return { QColor(0, 100, 40), QColor(40, 160, 80), QColor(230, 246, 234) };
}

} // namespace

CapacityMeter::CapacityMeter(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

CapacityMeter::Level CapacityMeter::levelOf(int used, int limit)
{
    if (limit <= 0)
        return Level::Fits;
    // A completely full frame still fits. With a limit of 1300, 1169 is Fits (11690 < 11700), 1170
    // to 1300 is Near and 1301 is Over.
    if (used > limit)
        return Level::Over;
    // 90 % in whole numbers, so that 1,314 of 1,460 bytes is amber exactly as
    // the percentage shown says.
    return qint64(used) * 10 >= qint64(limit) * 9 ? Level::Near : Level::Fits;
}

void CapacityMeter::setReading(int used, int limit, const QString &text, const QString &tip, bool over)
{
    // Compared before the old values are overwritten. A new tip alone needs no repaint, since
    // event() reads m_tip when the tool tip is asked for.
    const bool resized = text != m_text;
    const bool changed = resized || used != m_used || limit != m_limit || over != m_over;
    m_used = used;
    m_limit = limit;
    m_over = over;
    m_text = text;
    m_tip = tip;
    if (resized || heightAt(width()) != height())
        updateGeometry();
    // isHidden() is about an explicit hide(), as in the constructor and clear(); a shown meter
    // inside a hidden parent does not count.
    if (isHidden())
        show();
    else if (changed)
        update();
}

void CapacityMeter::clear()
{
    m_used = 0;
    m_limit = 0;
    m_over = false;
    m_text.clear();
    m_tip.clear();
    hide();
}

// The height follows the width the layout gave: a line longer than the
// column (a set's meter on a 1366 x 768 laptop) wraps instead of losing its
// last figures to an ellipsis. Not a height-for-width widget: the scrolled
// content area would then take the pages' preferred heights and scroll.
int CapacityMeter::heightAt(int width) const
{
    const QFontMetrics metrics(font());
    const int textWidth = std::max(1, width - 2 * kPadding);
    // Before a width is known, one line is assumed. The rectangle is made very tall so that
    // wrapped text is measured whole.
    const int textHeight = width <= 0
        ? metrics.height()
        : metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, m_text).height();
    // Empty text still gets one line. A 16 px line gives 16 + 6 + 3 + 2 = 27 px, of which
    // paintEvent() leaves 20 for the text.
    return std::max(textHeight, metrics.height()) + kPadding + kBarHeight + 2;
}

QSize CapacityMeter::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 2 * kPadding, heightAt(width()));
}

QSize CapacityMeter::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // A long text may be squeezed to about twelve characters and wrap; a shorter one keeps its own
    // width.
    return QSize(std::min(sizeHint().width(), 12 * metrics.averageCharWidth()), heightAt(width()));
}

void CapacityMeter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a new width can change the wrapping. The height change that follows from
    // updateGeometry() arrives with the same width and so asks for nothing more.
    if (event->size().width() != event->oldSize().width() && heightAt(width()) != height())
        updateGeometry();
}

void CapacityMeter::paintEvent(QPaintEvent *)
{
    const Colours colours = coloursOf(level());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 3, 3);
    painter.fillPath(outline, colours.back);
    painter.setPen(colours.bar);
    painter.drawPath(outline);

    // The bar along the foot shows the share used; past the limit it is full.
    const double share = m_limit > 0 ? std::min(1.0, double(m_used) / m_limit) : 0.0;
    const QRectF track(frame.left() + 3, frame.bottom() - kBarHeight - 2, frame.width() - 6, kBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.bar.lighter(170));
    painter.drawRect(track);
    painter.setBrush(colours.bar);
    // Drawn over the paler track: a share of 0.25 on a 200 px track colours the left 50 px.
    painter.drawRect(QRectF(track.left(), track.top(), track.width() * share, track.height()));

    painter.setPen(colours.text);
    const QRect textArea = rect().adjusted(kPadding, 1, -kPadding, -(kBarHeight + 3));
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_text);
}

bool CapacityMeter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        showPlainToolTip(static_cast<QHelpEvent *>(event), m_tip, this);
        return true;
    }
    return QWidget::event(event);
}

void CapacityMeter::setReading(const CapacityTexts::Reading &reading)
{
    setReading(reading.used, reading.limit, reading.text, reading.tip, reading.over);
}

namespace CapacityTexts {

void showRules(CapacityMeter *meter, const Capacity::RuleFill &fill)
{
    // The meter is used without a check here and in the functions below, so it has to exist.
    meter->setReading(rules(fill));
}

void showSuperNode(CapacityMeter *meter, const Capacity::SuperFill &fill, const QString &note)
{
    meter->setReading(superNode(fill, note));
}

void showKey(CapacityMeter *meter, unsigned int key, int members, const QString &note)
{
    meter->setReading(CapacityTexts::key(key, members, note));
}

void showSet(CapacityMeter *meter, unsigned int set, const QVector<Capacity::SetShare> &shares, const QString &note)
{
    meter->setReading(CapacityTexts::set(set, shares, note));
}

} // namespace CapacityTexts
