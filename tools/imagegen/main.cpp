// Paints every image the program compiles in, plus its file icon.
//
//   corvane-imagegen <output dir> [<icon dir>]
//
// The images land in <output dir> under their resource names; the 256x256
// program icon (PNG and a one-image .ico wrapping it) goes to <icon dir> when
// given. The PNGs are committed, so a build never needs to run this.

#include "painters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

bool saveAll(const QString &dir)
{
    bool ok = true;
    for (const CatalogueImage &entry : imageCatalogue()) {
        const QImage image = entry.paint(entry.size);
        const QString path = QDir(dir).filePath(entry.name);
        if (image.size() != entry.size || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
}

// An .ico may hold a PNG stream as its image data; one 256x256 entry is what
// the executable's icon resource needs.
bool saveIco(const QByteArray &png, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray head;
    auto put16 = [&head](quint16 v) { head.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xffff));
        put16(quint16(v >> 16));
    };
    put16(0); // reserved
    put16(1); // type: icon
    put16(1); // one image
    head.append(char(0)); // width 256 is written as 0
    head.append(char(0)); // height 256 likewise
    head.append(char(0)); // no palette
    head.append(char(0)); // reserved
    put16(1); // colour planes
    put16(32); // bits per pixel
    put32(quint32(png.size()));
    put32(6 + 16); // data follows the one directory entry
    return file.write(head) == head.size() && file.write(png) == png.size();
}

bool saveIcon(const QString &dir)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!paintProgramIcon(QSize(256, 256)).save(&buffer, "PNG"))
        return false;
    QFile pngFile(QDir(dir).filePath(QStringLiteral("corvane.png")));
    return pngFile.open(QIODevice::WriteOnly) && pngFile.write(png) == png.size()
        && saveIco(png, QDir(dir).filePath(QStringLiteral("corvane.ico")));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: corvane-imagegen <output dir> [<icon dir>]\n");
        return 2;
    }
    if (!QDir().mkpath(args.at(1)))
        return 1;
    bool ok = saveAll(args.at(1));
    if (args.size() == 3)
        ok = QDir().mkpath(args.at(2)) && saveIcon(args.at(2)) && ok;
    return ok ? 0 : 1;
}
