#ifndef PROJECT_FIXTURE_H
#define PROJECT_FIXTURE_H

// A fresh project in a temporary directory, loaded in the store: the project
// list delivered beside the program is made here with its empty table.

#include "halvex.h"
#include "store/datadir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

class ProjectFixture
{
public:
    ~ProjectFixture() { halvex::store::setDataDirectoryForTesting(QString()); }

    bool open()
    {
        if (!m_dir.isValid() || !makeProjectList())
            return false;
        halvex::store::setDataDirectoryForTesting(m_dir.path());
        MatrixDbInitial();
        return MatrixDbSystemAdd(1, QStringLiteral("transfer")) == 0 && MatrixDbReload(1) == 0;
    }

    QString path() const { return m_dir.path(); }

private:
    bool makeProjectList()
    {
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture_list"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("MatrixMs.db")));
            made = db.open()
                && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE matrix_system_list (id INTEGER, name TEXT)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture_list"));
        return made;
    }

    QTemporaryDir m_dir;
};

#endif // PROJECT_FIXTURE_H
