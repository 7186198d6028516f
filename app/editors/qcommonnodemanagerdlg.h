#ifndef QCOMMONNODEMANAGERDLG_H
#define QCOMMONNODEMANAGERDLG_H

#include <QList>
#include <QWidget>

#include <vector>

#include <memory>

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QCommonNodeManagerDlg;
}

// The common node list. A node's identifier is composed from a zone and a
// group number: (zone << 8) | group, the "all zones" choice standing for 0xFFFFFF.
class QCommonNodeManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QCommonNodeManagerDlg(QWidget *parent = nullptr);
    ~QCommonNodeManagerDlg() override;

    // Reloads the zone selector from the store; the table is left alone.
    void refreshZoneChoices();
    void refreshList();
    void appendRow(uint id, const QString &name);

public slots:
    void on_deleteNodeSig(uint ID);

private slots:
    void on_m_btnAdd_clicked();

private:
    // The store's node identifiers, in order; name gets the name of node id.
    std::vector<qint64> storedIds(uint id, QString *name) const;
    void insertRowOf(uint id);
    void removeRowOf(uint id);

    std::unique_ptr<Ui::QCommonNodeManagerDlg> m_ui;
    QList<uint> m_zoneIds; // parallel to the entries of m_comZone
    ListEditorKit::RecordList *m_list = nullptr;
};

#endif // QCOMMONNODEMANAGERDLG_H
