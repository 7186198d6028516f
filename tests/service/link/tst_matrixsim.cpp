#include <QtTest>
class TestMatrixSim : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_GUILESS_MAIN(TestMatrixSim)
#include "tst_matrixsim.moc"
