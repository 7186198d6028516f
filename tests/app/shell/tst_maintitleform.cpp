/*
 * Feeds synthetic mouse input to a QMainTitleForm and checks the signals that come back. A drag
 * row is a list of press, move and release steps; play() turns them into mouse events, and the
 * points carried by mouseMoveSignal are then compared, order included, with the row's expectation.
 * The button test finds a child button by object name, clicks it and counts three signals, so that
 * a click answered by the wrong signal fails as well as one not answered.
 */
#include "qmaintitleform.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct MouseStep {
    QEvent::Type type;
    Qt::MouseButton button;
    QPointF screen;
};

} // namespace

// These declarations let QTest::addColumn() and QFETCH carry the steps in a QVariant. They
// specialise a Qt template, so they have to stand at global scope, between the two unnamed
// namespaces.
Q_DECLARE_METATYPE(MouseStep)
Q_DECLARE_METATYPE(QList<MouseStep>)

namespace {

MouseStep press(Qt::MouseButton button, qreal x, qreal y)
{
    return { QEvent::MouseButtonPress, button, QPointF(x, y) };
}

MouseStep move(qreal x, qreal y)
{
    return { QEvent::MouseMove, Qt::NoButton, QPointF(x, y) };
}

MouseStep release(Qt::MouseButton button, qreal x, qreal y)
{
    return { QEvent::MouseButtonRelease, button, QPointF(x, y) };
}

// Sends the steps to the widget as the window system would, keeping track of
// the buttons held. The local position is irrelevant to dragging and stays
// inside the bar, away from its buttons.
void play(QWidget *widget, const QList<MouseStep> &steps)
{
    Qt::MouseButtons held;
    for (const MouseStep &step : steps) {
        // The held buttons are updated before the event is built: in Qt, buttons() includes the
        // button on its own press and no longer includes it on its own release.
        if (step.type == QEvent::MouseButtonPress)
            held |= step.button;
        else if (step.type == QEvent::MouseButtonRelease)
            held &= ~step.button;
        const QPointF local(20, 20);
        QMouseEvent event(step.type, local, local, step.screen, step.button, held, Qt::NoModifier);
        // sendEvent() delivers at once, so the spy is complete when play() returns.
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

class TestMainTitleForm : public QObject
{
    Q_OBJECT

private slots:
    void dragReportsMovement_data();
    void dragReportsMovement();
    void buttonsEmitTheirSignals_data();
    void buttonsEmitTheirSignals();
};

void TestMainTitleForm::dragReportsMovement_data()
{
    QTest::addColumn<QList<MouseStep>>("steps");
    QTest::addColumn<QList<QPoint>>("reported");

    // Movement is counted from the previous position, not from the press: (108, 215) after (110,
    // 205) gives (-2, 10).
    QTest::newRow("left drag") << QList<MouseStep> { press(Qt::LeftButton, 100, 200), move(110, 205), move(108, 215) }
                               << QList<QPoint> { QPoint(10, 5), QPoint(-2, 10) };
    // The positions are rounded before they are subtracted: (100, 201), (106, 203), (105, 204)
    // give (6, 2) and (-1, 1). Rounding the first difference, (5.2, 2.6), would give (5, 3)
    // instead.
    QTest::newRow("positions rounded to nearest")
        << QList<MouseStep> { press(Qt::LeftButton, 100.4, 200.6), move(105.6, 203.2), move(105.4, 203.5) }
        << QList<QPoint> { QPoint(6, 2), QPoint(-1, 1) };
    QTest::newRow("move without press") << QList<MouseStep> { move(10, 10), move(20, 20) } << QList<QPoint> {};
    QTest::newRow("right button does not drag")
        << QList<MouseStep> { press(Qt::RightButton, 0, 0), move(10, 5), release(Qt::RightButton, 10, 5) }
        << QList<QPoint> {};
    QTest::newRow("middle button does not drag")
        << QList<MouseStep> { press(Qt::MiddleButton, 0, 0), move(10, 5) } << QList<QPoint> {};
    QTest::newRow("left release ends the drag")
        << QList<MouseStep> { press(Qt::LeftButton, 0, 0), move(3, 4), release(Qt::LeftButton, 3, 4), move(9, 9) }
        << QList<QPoint> { QPoint(3, 4) };
    QTest::newRow("right release does not end it")
        << QList<MouseStep> { press(Qt::LeftButton, 0, 0), press(Qt::RightButton, 0, 0), release(Qt::RightButton, 0, 0),
                              move(7, -3) }
        << QList<QPoint> { QPoint(7, -3) };
    // The second press sets a new origin at (50, 50); measured from the first one, the move would
    // read (51, 52).
    QTest::newRow("new press starts afresh")
        << QList<MouseStep> { press(Qt::LeftButton, 0, 0), release(Qt::LeftButton, 0, 0), press(Qt::LeftButton, 50, 50),
                              move(51, 52) }
        << QList<QPoint> { QPoint(1, 2) };
}

void TestMainTitleForm::dragReportsMovement()
{
    QFETCH(QList<MouseStep>, steps);
    QFETCH(QList<QPoint>, reported);
    QMainTitleForm title;
    title.show();
    QSignalSpy spy(&title, &QMainTitleForm::mouseMoveSignal);
    play(&title, steps);
    QList<QPoint> seen;
    for (const QList<QVariant> &args : qAsConst(spy))
        seen << args.at(0).toPoint();
    QCOMPARE(seen, reported);
}

void TestMainTitleForm::buttonsEmitTheirSignals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("which");
    QTest::newRow("minimise") << QStringLiteral("m_btnMin") << 0;
    QTest::newRow("maximise") << QStringLiteral("m_btnMax") << 1;
    QTest::newRow("close") << QStringLiteral("m_btnClose") << 2;
}

void TestMainTitleForm::buttonsEmitTheirSignals()
{
    QFETCH(QString, button);
    QFETCH(int, which);
    QMainTitleForm title;
    title.show();
    QSignalSpy min(&title, &QMainTitleForm::sendMinSignal);
    QSignalSpy max(&title, &QMainTitleForm::sendMaxSignal);
    QSignalSpy close(&title, &QMainTitleForm::sendCloseSignal);
    auto *pushButton = title.findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(min.count(), which == 0 ? 1 : 0);
    QCOMPARE(max.count(), which == 1 ? 1 : 0);
    QCOMPARE(close.count(), which == 2 ? 1 : 0);
}

QTEST_MAIN(TestMainTitleForm)
#include "tst_maintitleform.moc"
