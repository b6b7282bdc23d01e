#pragma once

#include "demo/DemoSqlType.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// One procedure of the demo database: a file of demo/procedures/ whose header
// comment gives the name it is called by, its parameters in positional order
// and its result columns:
//
//   -- PROCEDURE QuelvaroObtenListadoAñosRecibos
//   -- PARAM @llave int
//   -- PARAM @nAyo int = 0                  (a default: literal number, 'text' or NULL)
//   -- COLUMN ayo_operacion int
//   -- COLUMN [Nombre completo] varchar(100)
//
// Types are written as SQL Server declares them, or as the type letters N,
// C(n), D, L. Other comment lines are free text. The body may hold several
// statements; its result set is that of the last statement with columns.
struct DemoParameter
{
    QString name; // with its "@"
    QString typeText;
    DemoSqlType type;
    bool hasDefault = false;
    QVariant defaultValue; // QString, qlonglong, double, or null
};

struct DemoColumn
{
    QString name;
    QString typeText;
    DemoSqlType type;
};

struct DemoProcedure
{
    QString name;
    QString fileName;
    QList<DemoParameter> parameters;
    QList<DemoColumn> columns;
    QByteArray body; // the whole file, UTF-8, as SQLite runs it

    int parameterIndex(const QString &name) const; // name with "@"; -1 when unknown
    const DemoColumn *column(const QString &name) const;
};

struct sqlite3;

// The procedures, found by name without regard to case, as the server's
// default collation finds them.
//
// The program carries only the procedures of the payroll database. Procedures
// written for the tests alone (demo/test-procedures) are never embedded: a
// test stores them in its own copy of the database, in the table
// demo_procedimientos, and the backend of that copy finds them there.
class DemoProcedureCatalog
{
public:
    // The procedures embedded in the program, read once.
    static const DemoProcedureCatalog &embedded();
    // The embedded procedures and those a database stores of its own; one of
    // its own never takes the name of an embedded one (that is an error).
    static DemoProcedureCatalog forDatabase(sqlite3 *db);
    // Stores every *.sql file of a folder in a database as a procedure of its
    // own, replacing one of the same file name; the reason when it could not.
    static QString storeInDatabase(sqlite3 *db, const QString &dir);
    // Every *.sql file of a folder (a resource folder too).
    static DemoProcedureCatalog fromDirectory(const QString &dir);
    // One procedure from its file text; nothing (and a reason) when the header is wrong.
    static std::optional<DemoProcedure> parse(const QString &fileName, const QString &text,
                                              QString *error);

    const DemoProcedure *find(const QString &name) const;
    QList<const DemoProcedure *> procedures() const; // in file name order
    // Files that could not be read, with the reason; empty when all are fine.
    QStringList errors() const { return m_errors; }

private:
    // Adds a parsed procedure; false (and an error) when its name is taken.
    bool add(DemoProcedure procedure);

    QList<DemoProcedure> m_procedures;
    QHash<QString, qsizetype> m_byName; // case-folded name -> index
    QStringList m_errors;
};
