#ifndef MTXDOWNLOADWATCH_H
#define MTXDOWNLOADWATCH_H

#include "mtxconfirmation.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

// Tells the user what became of each download: where it went or why it did
// not go, and then whether the matrix confirmed it within 10 s, that is
// whether the part the download cleared in the registry was filled again by
// the matrix's next report and agrees with what was sent (MtxConfirmation
// decides; this tells the page).
class MtxDownloadWatch : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(MtxDownloadWatch)

public:
    using Part = MtxConfirmation::Part;

    // agrees(serial, part): whether the registry's part now agrees with the
    // project (rules and super nodes). markRow(serial, waiting): shows or
    // clears the row's waiting mark. Messages go to page's window.
    MtxDownloadWatch(QWidget *page, std::function<bool(const QString &, Part)> agrees,
                     std::function<void(const QString &, bool)> markRow);

    // Reports a download's result code (what the library returned; 0 for a
    // base settings download that went out) and, when it went out, starts
    // waiting for the matrix's confirmation.
    void sent(const QString &serial, Part part, int code);
    // Why a download was not even tried; nothing is waited for.
    void notSent(const QString &serial, Part part, const QString &why);
    // Looks at every waiting download: confirmed ones and those past 10 s
    // are told and no longer waited for.
    void check();

    bool isWaiting(const QString &serial) const;

    static const int ConfirmWithinMs = 10000;

    // "静态规则", "超级节点配置", "基本设置".
    static QString partText(Part part);
    // The serial with the address the registry last heard it from.
    static QString matrixText(const QString &serial);

private:
    MtxConfirmation::Seen seen(const QString &serial, Part part) const;

    QWidget *m_page;
    std::function<bool(const QString &, Part)> m_agrees;
    std::function<void(const QString &, bool)> m_markRow;
    MtxConfirmation m_confirmation;
    QTimer *m_poll;
};

#endif // MTXDOWNLOADWATCH_H
