#ifndef HALVEX_FILES_FILEPROBLEM_H
#define HALVEX_FILES_FILEPROBLEM_H

// Why a file could not be read or written, in the words of the program's
// other messages: Qt's own error strings come from the C library in English
// and would end a Chinese sentence in another language.

#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

namespace halvex {
namespace files {

inline QString fileProblem(const QString &path, const QFileDevice &file, bool writing)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QCoreApplication::translate("FileProblem", "文件夹 %1 不存在").arg(info.absolutePath());
    if (info.isDir())
        return QCoreApplication::translate("FileProblem", "这是一个文件夹");
    if (!writing && !info.exists())
        return QCoreApplication::translate("FileProblem", "文件不存在");
    if (!writing && !info.isReadable())
        return QCoreApplication::translate("FileProblem", "没有读取权限");
    if (writing && !(info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable()))
        return QCoreApplication::translate("FileProblem", "没有写入权限");
    if (file.error() == QFileDevice::ResourceError)
        return QCoreApplication::translate("FileProblem", "磁盘空间不足");
    return QCoreApplication::translate("FileProblem", "系统报告：%1").arg(file.errorString());
}

} // namespace files
} // namespace halvex

#endif // HALVEX_FILES_FILEPROBLEM_H
