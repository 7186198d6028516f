#ifndef MTXSTATUSDELEGATE_H
#define MTXSTATUSDELEGATE_H

#include "mtxdbicontype.h"

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints the matrix table's icon cells and turns clicks on them into the
// page's signals, as the operation cells of the editor lists do: the four
// status icons (the alarm picture while a condition fails, the online one
// while it holds, the offline one while held down), and the operation cell's
// delete icon with the "详情" entry beside it. A cell that is not enabled
// (a download that cannot be sent) keeps its picture and takes no click.
//
// The model's Qt::UserRole names the row's matrix; MtxListModel::StateRole
// gives an icon's state.
class MtxStatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Serves view's icon columns; the pointer turns into a hand over the
    // details entry.
    explicit MtxStatusDelegate(QAbstractItemView *view);

    // Where the icon of a cell of rect sits.
    QRect iconRect(const QRect &cell, const QModelIndex &index) const;
    // Where the operation cell's details entry sits; empty in other cells.
    QRect detailsRect(const QRect &cell, const QModelIndex &index) const;

    // The picture a cell's icon shows (a resource path), held down or not.
    static QString pictureOf(const QModelIndex &index, bool held = false);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

signals:
    // Once per click pressed and released on a cell's icon.
    void clicked(QString Serial, MTX_DB_ICON_TYPE type);
    void detailsClicked(QString serial);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Part { None, Icon, Details };
    Part partAt(const QRect &cell, const QModelIndex &index, const QPoint &at) const;
    static QFont detailsFont();
    int detailsWidth() const;

    QAbstractItemView *m_view;
    QWidget *m_viewport;
    QPersistentModelIndex m_pressed;
    Part m_pressedPart = Part::None;
};

#endif // MTXSTATUSDELEGATE_H
