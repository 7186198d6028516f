#include "mtxstatusdelegate.h"

#include "mtxlistmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QSize kIconSize(15, 15);
// Between the delete icon and the details entry, as a row layout spaces them.
const int kSpacing = 6;
// The room a borderless button leaves beside its text.
const int kDetailsPadding = 1;
const QColor kDetailsColour(0, 102, 204);

const QPixmap &picture(const QString &path)
{
    // Five pictures, painted for every visible row: loaded once.
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.find(path);
    if (found == pictures.end())
        found = pictures.insert(path, QPixmap(path));
    return *found;
}

} // namespace

QString MtxStatusDelegate::pictureOf(const QModelIndex &index, bool held)
{
    const int type = MtxListModel::iconType(index.column());
    if (type == 0)
        return QString();
    if (type == MTX_DB_ICON_DELETE)
        return held ? QStringLiteral(":/image/source/btnDeleteIconPress.png")
                    : QStringLiteral(":/image/source/btnDeleteIconNormal.png");
    if (held)
        return QStringLiteral(":/image/source/MtxListOffline.png");
    return index.data(MtxListModel::StateRole).toInt() == int(MtxRowStatus::State::Holds)
        ? QStringLiteral(":/image/source/MtxListOnline.png")
        : QStringLiteral(":/image/source/MtxListAlarm.png");
}

MtxStatusDelegate::MtxStatusDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_viewport(view->viewport())
{
    view->setMouseTracking(true);
    m_viewport->installEventFilter(this);
}

// The entry reads in the font of the pages' buttons, as it did as a button.
QFont MtxStatusDelegate::detailsFont()
{
    return QApplication::font("QPushButton");
}

int MtxStatusDelegate::detailsWidth() const
{
    const QString text = QCoreApplication::translate("QMtxManagerDlg", "详情");
    return QFontMetrics(detailsFont()).horizontalAdvance(text) + 2 * kDetailsPadding;
}

QRect MtxStatusDelegate::iconRect(const QRect &cell, const QModelIndex &index) const
{
    QRect icon(QPoint(0, 0), kIconSize);
    icon.moveCenter(cell.center());
    if (MtxListModel::iconType(index.column()) == MTX_DB_ICON_DELETE)
        icon.moveLeft(cell.center().x() - (kIconSize.width() + kSpacing + detailsWidth()) / 2);
    return icon;
}

QRect MtxStatusDelegate::detailsRect(const QRect &cell, const QModelIndex &index) const
{
    if (MtxListModel::iconType(index.column()) != MTX_DB_ICON_DELETE)
        return QRect();
    const QRect icon = iconRect(cell, index);
    return QRect(icon.right() + 1 + kSpacing, cell.top(), detailsWidth(), cell.height());
}

MtxStatusDelegate::Part MtxStatusDelegate::partAt(const QRect &cell, const QModelIndex &index, const QPoint &at) const
{
    if (!index.isValid() || MtxListModel::iconType(index.column()) == 0)
        return Part::None;
    if (iconRect(cell, index).contains(at))
        return Part::Icon;
    return detailsRect(cell, index).contains(at) ? Part::Details : Part::None;
}

void MtxStatusDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell as any other: its background, the selection, the focus.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const int type = MtxListModel::iconType(index.column());
    if (type == 0)
        return;
    const bool held = m_pressed.isValid() && m_pressed == index;
    const QRect icon = iconRect(option.rect, index);
    painter->save();
    painter->setClipRect(option.rect);
    // Drawn as the icons' buttons drew their background: the picture from
    // the button's top left corner, cut to the button.
    painter->drawPixmap(icon.topLeft(), picture(pictureOf(index, held && m_pressedPart == Part::Icon)),
                        QRect(QPoint(0, 0), kIconSize));
    if (type == MTX_DB_ICON_DELETE) {
        // On a selected row the entry takes the selection's text colour, so
        // that it does not vanish into the highlight.
        painter->setPen((option.state & QStyle::State_Selected) ? option.palette.color(QPalette::HighlightedText)
                                                                : kDetailsColour);
        painter->setFont(detailsFont());
        painter->drawText(detailsRect(option.rect, index), Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
}

QSize MtxStatusDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = kIconSize + QSize(4, 4);
    if (MtxListModel::iconType(index.column()) == MTX_DB_ICON_DELETE)
        size.rwidth() += kSpacing + detailsWidth();
    return size.expandedTo(QStyledItemDelegate::sizeHint(option, QModelIndex()));
}

bool MtxStatusDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Part part = partAt(option.rect, index, mouse->pos());
        if (mouse->button() != Qt::LeftButton || part == Part::None || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        m_pressed = index;
        m_pressedPart = part;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool wasPressed = m_pressed.isValid() && m_pressed == index;
        const Part pressed = m_pressedPart;
        m_pressed = QPersistentModelIndex();
        m_pressedPart = Part::None;
        if (mouse->button() != Qt::LeftButton || !wasPressed)
            return false;
        if (partAt(option.rect, index, mouse->pos()) != pressed || !(index.flags() & Qt::ItemIsEnabled))
            return true;
        // Read before the signal: the click may remove the row.
        const QString serial = index.data(Qt::UserRole).toString();
        if (pressed == Part::Details)
            emit detailsClicked(serial);
        else
            emit clicked(serial, MTX_DB_ICON_TYPE(MtxListModel::iconType(index.column())));
        return true;
    }
    default:
        return false;
    }
}

bool MtxStatusDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The base class takes what it filters for its editors (there are none).
    // The viewport is compared as kept: while the view is being destroyed its
    // viewport still gets events, and the view is no longer a scroll area.
    if (watched != m_viewport)
        return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent *>(event)->pos();
        const QModelIndex index = m_view->indexAt(at);
        const bool onDetails = partAt(m_view->visualRect(index), index, at) == Part::Details;
        if (onDetails != (m_viewport->cursor().shape() == Qt::PointingHandCursor)) {
            if (onDetails)
                m_viewport->setCursor(Qt::PointingHandCursor);
            else
                m_viewport->unsetCursor();
        }
    }
    return false;
}
