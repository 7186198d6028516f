/*
 * Puts logged events into words and exports them as CSV. The csv function builds the whole file in
 * memory, one row per event in the order given, with each event field escaped by csvField, and
 * writeCsv hands those bytes to a QSaveFile.
 */
#include "eventtexts.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace {

QString csvField(QString text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // This test must come before the quoting, which would hide the first character behind a quote:
    // =1,2 becomes "'=1,2".
    if (!text.isEmpty() && formulaStarts.contains(text.at(0)))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too: a"b becomes "a""b".
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

QList<int> EventTexts::kinds()
{
    QList<int> all;
    // Relies on the kinds being consecutive numbers; one defined outside these two ends would not
    // be listed.
    for (int kind = MATRIX_EVENT_ONLINE; kind <= MATRIX_EVENT_MESSAGE; ++kind)
        all << kind;
    return all;
}

QString EventTexts::kindName(int kind)
{
    switch (kind) {
    case MATRIX_EVENT_ONLINE:
        return tr("上线");
    case MATRIX_EVENT_OFFLINE:
        return tr("下线");
    case MATRIX_EVENT_CONFLICT:
        return tr("发送方冲突");
    case MATRIX_EVENT_ADDRESS_CHANGED:
        return tr("地址改变");
    case MATRIX_EVENT_DOWNLOAD_SENT:
        return tr("已下载");
    case MATRIX_EVENT_DOWNLOAD_CONFIRMED:
        return tr("已确认");
    case MATRIX_EVENT_DOWNLOAD_NOT_CONFIRMED:
        return tr("未确认");
    case MATRIX_EVENT_DOWNLOAD_REFUSED:
        return tr("未下载");
    case MATRIX_EVENT_APPLY:
        return tr("下发到全网");
    case MATRIX_EVENT_PROJECT_IMPORTED:
        return tr("项目导入");
    case MATRIX_EVENT_PROJECT_RESTORED:
        return tr("项目恢复");
    case MATRIX_EVENT_CSV_IMPORTED:
        return tr("CSV 导入");
    case MATRIX_EVENT_MESSAGE:
        return tr("消息");
    default:
        break;
    }
    return QString::number(kind);
}

QString EventTexts::timeText(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QByteArray EventTexts::csv(const QList<MATRIX_EVENT_INFO> &events)
{
    // The headings skip csvField, so their translations must not contain commas, quotes or line
    // breaks.
    QString text = QStringList { tr("时间"), tr("序列号"), tr("类型"), tr("内容") }.join(QLatin1Char(','))
        + QStringLiteral("\r\n");
    for (const MATRIX_EVENT_INFO &event : events) {
        text += QStringList { csvField(timeText(event.time)), csvField(event.serial), csvField(kindName(event.kind)),
                              csvField(event.text) }
                    .join(QLatin1Char(','))
            + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool EventTexts::writeCsv(const QString &path, const QList<MATRIX_EVENT_INFO> &events, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    file.write(csv(events));
    // QSaveFile remembers a failed write, and commit then returns false and leaves an existing
    // file at path untouched, so this one check covers the write above as well.
    if (!file.commit()) {
        if (error)
            *error = tr("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
