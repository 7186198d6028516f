#ifndef PROJECTMATRICES_H
#define PROJECTMATRICES_H

#include <QList>
#include <QString>

// The project's registered matrices in store order, each serial once: a
// serial stored twice is looked up by its lowest id, which is its first row.
namespace ProjectMatrices {

struct Matrix {
    QString serial;
    QString name;
    unsigned int ip; // host order
};

QList<Matrix> read();

} // namespace ProjectMatrices

#endif // PROJECTMATRICES_H
