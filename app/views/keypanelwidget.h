#ifndef KEYPANELWIDGET_H
#define KEYPANELWIDGET_H

#include "keypanelpainter.h"

#include <QWidget>

// The key panel of one super node on the super node page. Hovering a key
// lists what it reaches once its sets are expanded; clicking it asks for the
// key's member page.
class KeyPanelWidget : public QWidget
{
    Q_OBJECT

public:
    using Key = KeyPanelPainter::Key;

    explicit KeyPanelWidget(QWidget *parent = nullptr);

    // Reads the super node's type, keys and members from the store; 0 shows
    // an empty panel.
    void setSuperNode(unsigned int superId);
    unsigned int superNode() const { return m_panel.superId; }
    int keyCount() const { return m_panel.keys.size(); }
    const Key &key(int index) const { return m_panel.keys.at(index); }
    int columns() const { return KeyPanelPainter::columns(m_panel); }
    QRectF keyRect(int index) const { return KeyPanelPainter::keyRect(m_panel, QRectF(rect()), index); }
    QString toolTipFor(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return KeyPanelPainter::heightForWidth(m_panel, width); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void keyClicked(uint superId, int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int keyAt(const QPointF &pos) const;

    KeyPanelPainter::Panel m_panel;
    int m_hover = -1;
};

#endif // KEYPANELWIDGET_H
