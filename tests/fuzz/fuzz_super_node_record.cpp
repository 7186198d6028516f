// Feeds arbitrary bytes to the super node record intake of a registered matrix.
// The record is handed over in a buffer of exactly its length, so any read past
// it is reported.

#include "fuzz_support.h"

#include "halvex_registry.h"

#include <QVector>

namespace {

const QString kSerial = QStringLiteral("FUZZ0002");

unsigned int readLe32(const uint8_t *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

void checkKeys(int super, size_t size)
{
    const int keys = MatrixManagergetKeyNum(kSerial, super);
    FUZZ_CHECK(keys >= 0);
    QVector<unsigned int> ids(keys + 1);
    FUZZ_CHECK(MatrixManagergetKeys(kSerial, super, ids.data(), keys) == 0);
    for (int k = 0; k < keys; ++k) {
        // A key number is one byte of the record.
        FUZZ_CHECK(ids[k] <= 0xFF);
        for (int j = 0; j < k; ++j)
            FUZZ_CHECK(ids[k] != ids[j]);
        // Every member takes four bytes of the record behind its header.
        const int nodes = MatrixManagergetNodeNum(kSerial, super, int(ids[k]));
        FUZZ_CHECK(nodes >= 0 && size_t(nodes) <= (size - 6) / 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MatrixManagerInitial();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    MatrixManagerclearMatrix();
    MatrixManageraddMatrix(kSerial);

    auto record = fuzz::exactCopy(data, size);
    MatrixManagerreportMatrixSuperNode(kSerial, record.get(), int(size));

    const int supers = MatrixManagergetSuperNum(kSerial);
    if (size < 6 || data[0] != 1) {
        FUZZ_CHECK(supers == 0);
        return 0;
    }
    // One record names one super node, whatever its key blocks hold.
    FUZZ_CHECK(supers == 1);
    unsigned int id = 0;
    FUZZ_CHECK(MatrixManagergetSupers(kSerial, &id, 1) == 0);
    FUZZ_CHECK(id == readLe32(data + 2));
    checkKeys(int(id), size);

    // The same record again only adds what is already there: nothing changes.
    const int keysBefore = MatrixManagergetKeyNum(kSerial, int(id));
    auto again = fuzz::exactCopy(data, size);
    MatrixManagerreportMatrixSuperNode(kSerial, again.get(), int(size));
    FUZZ_CHECK(MatrixManagergetSuperNum(kSerial) == 1);
    FUZZ_CHECK(MatrixManagergetKeyNum(kSerial, int(id)) == keysBefore);
    return 0;
}
