#ifndef QEVENTLOGDLG_H
#define QEVENTLOGDLG_H

#include <QDialog>
#include <QScopedPointer>
#include <QString>

namespace Ui {
class QEventLogDlg;
}

class EventLogModel;

// The open project's event log: what the network and the program did, newest
// first, filtered by matrix and by kind, and exported as a CSV file.
class QEventLogDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QEventLogDlg(int projectId, QWidget *parent = nullptr);
    ~QEventLogDlg() override;

    // Reads the log again with the filters chosen.
    void refresh();
    // Shows every event and selects the newest one with text posted at
    // about msSinceEpoch (a message of the status line); false when the log
    // holds none.
    bool selectMessage(qint64 msSinceEpoch, const QString &text);
    // Only the events of serial (empty: all) and of kind (0: all).
    void setFilter(const QString &serial, int kind);
    // Writes the events shown to path; false with a message in the dialog's
    // line when it could not.
    bool exportCsv(const QString &path);

    EventLogModel *model() const { return m_model; }

    // Opens the log of the status line's project in a dialog of its own over
    // window, at the message posted at msSinceEpoch with text.
    static void openAt(QWidget *window, int projectId, qint64 msSinceEpoch, const QString &text);

private slots:
    void on_m_btnRefresh_clicked();
    void on_m_btnExportCsv_clicked();
    void on_m_btnClose_clicked();

private:
    void fillMatrices(const QString &keep);
    QString chosenSerial() const;
    int chosenKind() const;

    const QScopedPointer<Ui::QEventLogDlg> m_ui;
    int m_projectId;
    EventLogModel *m_model;
    bool m_filling = false;
};

#endif // QEVENTLOGDLG_H
