#include "appfonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QString>

namespace {

// The fonts are large (about 8 MB each) and stored uncompressed in the
// executable. Handing Qt the compiled-in bytes themselves, rather than the
// resource path, spares it a heap copy of each file: the data stays in the
// executable's mapped pages and only the parts the font engine reads become
// resident. The bytes live as long as the process, longer than any use.
bool isStoredPlain(const QResource &resource)
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 13, 0)
    return resource.compressionAlgorithm() == QResource::NoCompression;
#else
    return !resource.isCompressed();
#endif
}

int registerFont(const char *path)
{
    const QResource resource(QString::fromLatin1(path));
    // A compressed resource has no usable bytes in place; Qt unpacks it then.
    if (!resource.isValid() || !isStoredPlain(resource)) {
        return QFontDatabase::addApplicationFont(resource.fileName());
    }
    return QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), static_cast<int>(resource.size())));
}

} // namespace

int registerRegularFont()
{
    return registerFont(":/image/source/HarmonyOS_Sans_SC_Regular.ttf");
}

int registerThinFont()
{
    return registerFont(":/image/source/HarmonyOS_Sans_SC_Thin.ttf");
}

QVector<int> registerApplicationFonts()
{
    const int regular = registerRegularFont();
    const int thin = registerThinFont();
    return { regular, thin };
}
