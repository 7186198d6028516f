#ifndef MTXNETWORKPANEL_H
#define MTXNETWORKPANEL_H

#include "networkstate.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>

class MtxNetworkView;
class QBoxLayout;
class QPushButton;
class QScrollArea;
class QWidget;

// The matrix page's picture of the network: a "网络图" button that swaps the
// page's list and tiles for the picture, and the history the picture draws,
// sampled at every check of the page whether the picture is shown or not.
class MtxNetworkPanel : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(MtxNetworkPanel)

public:
    // The picture goes into pageLayout, the button into buttonRow before its
    // last stretch; replaced are the widgets the picture stands in for.
    MtxNetworkPanel(QWidget *page, QBoxLayout *pageLayout, QBoxLayout *buttonRow, const QList<QWidget *> &replaced);

    // One sample of every matrix; the picture is redrawn when it is shown.
    void sample();
    // The same inside the page's check, which has just read the registered
    // matrices and, when projectLoaded, the library's picture of the project.
    void sample(const QList<ProjectMatrices::Matrix> &registered, bool projectLoaded);
    bool isShown() const;
    void setShown(bool shown);
    MtxNetworkView *view() const { return m_view; }
    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button = nullptr;
    QScrollArea *m_area = nullptr;
    MtxNetworkView *m_view = nullptr;
    QList<QWidget *> m_replaced;
    NetworkState::History m_history;
};

#endif // MTXNETWORKPANEL_H
