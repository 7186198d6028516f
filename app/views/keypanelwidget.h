#ifndef KEYPANELWIDGET_H
#define KEYPANELWIDGET_H

#include <QVector>
#include <QWidget>

// A super node's key panel as the crew sees it: 8 keys on a wireless
// station, 32 on a wired one, each with its name and the number of members
// programmed on it. Hovering a key lists what it reaches once its sets are
// expanded; clicking it asks for the key's member page.
class KeyPanelWidget : public QWidget
{
    Q_OBJECT

public:
    struct Key {
        bool defined = false;  // the key has a row in the super node's key table
        QString name;
        int memberCount = 0;   // members as programmed (a set counts once)
        QVector<unsigned int> reached; // common nodes and super nodes, sets expanded, each once
    };

    explicit KeyPanelWidget(QWidget *parent = nullptr);

    // Reads the super node's type, keys and members from the store; 0 shows
    // an empty panel.
    void setSuperNode(unsigned int superId);
    unsigned int superNode() const { return m_superId; }
    int keyCount() const { return m_keys.size(); }
    const Key &key(int index) const { return m_keys.at(index); }
    int columns() const;
    QRectF keyRect(int index) const;
    QString toolTipFor(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints the panel into any painter (the printed key sheets use it too).
    void paintPanel(QPainter &painter, const QRectF &area) const;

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
    QRectF keyRectIn(const QRectF &area, int index) const;

    unsigned int m_superId = 0;
    QString m_title;
    QVector<Key> m_keys;
    int m_hover = -1;
};

#endif // KEYPANELWIDGET_H
