// Feeds arbitrary text to the channel list intake of a registered matrix and
// checks what the registry holds afterwards.

#include "fuzz_support.h"

#include "halvex_registry.h"

#include <QByteArray>
#include <QVector>

namespace {

const QString kSerial = QStringLiteral("FUZZ0001");

// Every node the intake stored must have come from an 8-character token of the
// text; the tokens are compared upper-cased, because lower-case digits are valid.
bool textHoldsNode(const QByteArray &upperText, unsigned int node)
{
    return upperText.contains(QByteArray::number(node, 16).rightJustified(8, '0').toUpper());
}

void checkSide(const QByteArray &upperText, int rule, bool sources)
{
    const int count = sources ? MatrixManagerGetSrcNodeNum(kSerial, rule) : MatrixManagerGetDstNodeNum(kSerial, rule);
    FUZZ_CHECK(count >= 0);
    QVector<unsigned int> nodes(count + 1);
    const int read = sources ? MatrixManagerGetSrcNodes(kSerial, rule, nodes.data(), count)
                             : MatrixManagerGetDstNodes(kSerial, rule, nodes.data(), count);
    FUZZ_CHECK(read == 0);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(textHoldsNode(upperText, nodes[i]));
        // The separator marks a side change; it is never a member.
        FUZZ_CHECK(nodes[i] != 0xEEEEEEEEu);
        for (int j = 0; j < i; ++j)
            FUZZ_CHECK(nodes[i] != nodes[j]);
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
    MatrixManagerclearMatrix();
    MatrixManageraddMatrix(kSerial);

    auto text = fuzz::cString(data, size);
    const QByteArray upperText = QByteArray(text.get()).toUpper();
    FUZZ_CHECK(MatrixManagerReportRulesString(kSerial, text.get()) == 0);

    // The rules are numbered by position from 1, with no gaps, and the rule left
    // open at the end is gone.
    const int rules = MatrixManagergetRuleNum(kSerial);
    FUZZ_CHECK(rules >= 0);
    QVector<unsigned int> ids(rules + 1);
    FUZZ_CHECK(MatrixManagergetRules(kSerial, ids.data(), rules) == 0);
    for (int i = 0; i < rules; ++i) {
        FUZZ_CHECK(ids[i] == static_cast<unsigned int>(i + 1));
        checkSide(upperText, i + 1, true);
        checkSide(upperText, i + 1, false);
    }
    FUZZ_CHECK(MatrixManagerGetSrcNodeNum(kSerial, rules + 1) == -1);

    // A serial that was never registered stays unknown whatever the text.
    auto again = fuzz::cString(data, size);
    MatrixManagerReportRulesString(QStringLiteral("NOT-THERE"), again.get());
    FUZZ_CHECK(MatrixManagergetMatrixNum() == 1);
    return 0;
}
