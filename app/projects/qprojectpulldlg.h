#ifndef QPROJECTPULLDLG_H
#define QPROJECTPULLDLG_H

#include <QDialog>
#include <QString>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "从矩阵读取…", from the project chooser: a new project holding what one of
// the matrices heard reports, for a site whose project file is lost. The
// list of matrices follows the network while the dialog is open.
class QProjectPullDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QProjectPullDlg(QWidget *parent = nullptr);

    // The new project's id, or -1 when none was added.
    int addedId() const { return m_added; }

private slots:
    void on_m_comMatrix_currentIndexChanged(int index);
    void on_m_btnPull_clicked();

private:
    void listMatrices();
    QString chosenSerial() const;
    bool checkName(const QString &name);

    QComboBox *m_comMatrix;
    QLineEdit *m_lineName;
    QLabel *m_labelHint;
    QPushButton *m_btnPull;
    QTimer m_refresh;
    // The name the dialog offered; a name the user typed is left as it is.
    QString m_offered;
    int m_added = -1;
};

#endif // QPROJECTPULLDLG_H
