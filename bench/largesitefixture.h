#ifndef BENCH_LARGESITEFIXTURE_H
#define BENCH_LARGESITEFIXTURE_H

// A large-site project of a given shape written to a scratch folder and opened
// through the library, as the program opens it. For benchmarks that link the
// large-site sample, the static library and its internal store headers.

#include "halvex.h"
#include "largesite.h"
#include "store/datadir.h"
#include "store/stores.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace benchsupport {

class LargeSite
{
public:
    // folderPattern names the scratch folder, e.g. "bench_pages.XXXXXX".
    LargeSite(const largesite::Shape &shape, const QString &folderPattern)
        : m_dir(QDir::current().filePath(folderPattern))
    {
        QString error;
        m_ok = m_dir.isValid() && largesite::writeSite(m_dir.path(), QStringLiteral("site"), shape, &error);
        if (!m_ok) {
            std::fprintf(stderr, "cannot write the project: %s\n", qPrintable(error));
            return;
        }
        halvex::store::setDataDirectoryForTesting(m_dir.path());
        MatrixDbInitial();
        m_ok = MatrixDbReload(1) == 0;
    }
    ~LargeSite() { halvex::store::releaseAllStores(); }
    LargeSite(const LargeSite &) = delete;
    LargeSite &operator=(const LargeSite &) = delete;

    bool ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace benchsupport

#endif
