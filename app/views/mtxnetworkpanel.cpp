#include "mtxnetworkpanel.h"

#include "buttonstyles.h"
#include "mtxnetworkview.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QPushButton>
#include <QScrollArea>

MtxNetworkPanel::MtxNetworkPanel(QWidget *page, QBoxLayout *pageLayout, QBoxLayout *buttonRow,
                                 const QList<QWidget *> &replaced)
    : QObject(page)
    , m_replaced(replaced)
{
    m_area = new QScrollArea(page);
    m_area->setObjectName(QStringLiteral("m_scrollNetworkView"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_view = new MtxNetworkView;
    m_area->setWidget(m_view);
    m_area->hide();
    pageLayout->insertWidget(pageLayout->count() - 1, m_area, 1);

    m_button = new QPushButton(tr("网络图"), page);
    m_button->setObjectName(QStringLiteral("m_btnNetworkView"));
    m_button->setCheckable(true);
    m_button->setMinimumSize(75, 26);
    // Stretched like its neighbours, so a longer text keeps its padding.
    m_button->setStyleSheet(
        ButtonStyles::blueWide()
        + QStringLiteral("\n\nQPushButton:checked {\n\tborder-image: url(:/image/source/btnBluePress.png);"
                         "\n\tborder: none;\n\tcolor: rgb(255, 255, 255);\n}"));
    m_button->setToolTip(tr("按网段显示每台矩阵的状态和最近十分钟的在线记录"));
    buttonRow->insertWidget(std::max(0, buttonRow->count() - 1), m_button);
    connect(m_button, &QPushButton::toggled, this, &MtxNetworkPanel::setShown);
}

bool MtxNetworkPanel::isShown() const
{
    return m_button->isChecked();
}

void MtxNetworkPanel::setShown(bool shown)
{
    if (m_button->isChecked() != shown)
        m_button->setChecked(shown); // comes back here through toggled
    for (QWidget *widget : qAsConst(m_replaced))
        widget->setVisible(!shown);
    m_area->setVisible(shown);
    if (shown)
        sample();
}

// Rules and keys are compared only while the picture is shown: the page's
// own check already does it for the list, and the history needs only
// whether each matrix is heard.
void MtxNetworkPanel::sample()
{
    sample(ProjectMatrices::read(), false);
}

void MtxNetworkPanel::sample(const QList<ProjectMatrices::Matrix> &registered, bool projectLoaded)
{
    // One flag decides both things: whether rules and keys get compared and whether the view is
    // fed.
    const bool shown = isShown();
    const QVector<NetworkState::Matrix> matrices = NetworkState::collect(registered, shown, projectLoaded);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_history.record(matrices, now);
    if (shown)
        m_view->setMatrices(matrices, m_history, now);
}
