/*
 * Builds a catalog of procedures from .sql texts whose leading comment lines declare a PROCEDURE
 * name, typed PARAM entries with optional defaults and typed COLUMN entries; the whole text is
 * kept as the body. parse reads one text, add indexes it under its case-folded name and rejects
 * repeats, and find looks names up the same way. The embedded catalog is read once from resources;
 * forDatabase copies it and adds texts stored in demo_procedimientos, which storeInDatabase fills
 * from a directory. Problems are collected as messages rather than stopping the load.
 */
#include "demo/DemoProcedureCatalog.h"

#include "demo/DemoDatabase.h"
#include "demo/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

QString foldName(const QString &name)
{
    // Case folding is the one key rule shared by add and find, so "Nomina" and "NOMINA" name the
    // same procedure.
    return name.toCaseFolded();
}

// A default value: a number, a quoted text with '' for a quote, or NULL.
std::optional<QVariant> parseDefault(const QString &text)
{
    // Examples: NULL gives an invalid QVariant, N'it''s' gives the text it's, 42 a qlonglong, 1.5
    // a double, and abc or an empty text gives nullopt.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QVariant();
    qsizetype start = 0;
    // The N prefix counts only when a quote follows, so N'x' is text while a bare N falls through
    // to the number checks and fails.
    if (t.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) && t.size() > 1 &&
        t.at(1) == QLatin1Char('\''))
        start = 1;
    if (t.size() - start >= 2 && t.at(start) == QLatin1Char('\'') &&
        t.endsWith(QLatin1Char('\''))) {
        const QString inner = t.mid(start + 1, t.size() - start - 2);
        return QVariant(QString(inner).replace(QLatin1String("''"), QLatin1String("'")));
    }
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    const double real = t.toDouble(&ok);
    if (ok)
        return QVariant(real);
    return std::nullopt;
}

} // namespace

int DemoProcedure::parameterIndex(const QString &name) const
{
    // Case-insensitive linear search returning -1 when absent; parse uses it to reject a parameter
    // declared twice.
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const DemoColumn *DemoProcedure::column(const QString &name) const
{
    for (const DemoColumn &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

std::optional<DemoProcedure> DemoProcedureCatalog::parse(const QString &fileName,
                                                         const QString &text, QString *error)
{
    static const QRegularExpression procedureLine(QStringLiteral(R"(^--\s*PROCEDURE\s+(\S+)\s*$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // For example "-- PARAM @empresa int = 1" gives name @empresa, type text int and default 1;
    // without = there is no default, and = followed by nothing fails parseDefault.
    static const QRegularExpression paramLine(
        QStringLiteral(R"(^--\s*PARAM\s+(@\S+)\s+([^=]+?)\s*(?:=\s*(.*?))?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // A bracketed name may contain spaces; the brackets are stripped below, so [Fecha alta]
    // becomes Fecha alta.
    static const QRegularExpression columnLine(
        QStringLiteral(R"(^--\s*COLUMN\s+(\[[^\]]+\]|\S+)\s+(.+?)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);

    DemoProcedure procedure;
    procedure.fileName = fileName;
    procedure.body = text.toUtf8();
    auto fail = [&](const QString &why) -> std::optional<DemoProcedure> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, why);
        return std::nullopt;
    };

    // The header is the leading block of comment lines.
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // The first non-empty line that is not a comment ends the header; comment lines matching
        // none of the three forms are ignored, and a later PROCEDURE line replaces an earlier
        // name.
        if (!line.startsWith(QLatin1String("--")))
            break;
        if (const auto m = procedureLine.match(line); m.hasMatch()) {
            procedure.name = m.captured(1);
        } else if (const auto m = paramLine.match(line); m.hasMatch()) {
            DemoParameter p;
            p.name = m.captured(1);
            p.typeText = m.captured(2);
            p.type = DemoSqlType::parse(p.typeText);
            if (!p.type.isKnown())
                return fail(QStringLiteral("unknown type \"%1\" of %2").arg(p.typeText, p.name));
            if (m.hasCaptured(3)) {
                const auto value = parseDefault(m.captured(3));
                if (!value)
                    return fail(QStringLiteral("bad default of %1").arg(p.name));
                p.hasDefault = true;
                p.defaultValue = *value;
            }
            if (procedure.parameterIndex(p.name) >= 0)
                return fail(QStringLiteral("%1 declared twice").arg(p.name));
            procedure.parameters.append(p);
        } else if (const auto m = columnLine.match(line); m.hasMatch()) {
            DemoColumn c;
            c.name = m.captured(1);
            if (c.name.startsWith(QLatin1Char('[')))
                c.name = c.name.mid(1, c.name.size() - 2);
            c.typeText = m.captured(2);
            c.type = DemoSqlType::parse(c.typeText);
            if (!c.type.isKnown())
                return fail(
                    QStringLiteral("unknown type \"%1\" of column %2").arg(c.typeText, c.name));
            procedure.columns.append(c);
        }
    }
    if (procedure.name.isEmpty())
        return fail(QStringLiteral("no PROCEDURE line in the header"));
    return procedure;
}

DemoProcedureCatalog DemoProcedureCatalog::fromDirectory(const QString &dir)
{
    DemoProcedureCatalog catalog;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // Files are read in name order; an unreadable or unparsable file is recorded and skipped, and
    // when two files declare one name add keeps the earlier file.
    for (const QString &fileName : files) {
        QFile file(QDir(dir).filePath(fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            catalog.m_errors.append(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
            continue;
        }
        QString error;
        auto procedure = parse(fileName, QString::fromUtf8(file.readAll()), &error);
        if (!procedure) {
            catalog.m_errors.append(error);
            continue;
        }
        catalog.add(std::move(*procedure));
    }
    return catalog;
}

bool DemoProcedureCatalog::add(DemoProcedure procedure)
{
    const QString key = foldName(procedure.name);
    // The first procedure with a name wins; a later one is dropped with a message naming its file.
    if (m_byName.contains(key)) {
        m_errors.append(
            QStringLiteral("%1: %2 is defined twice").arg(procedure.fileName, procedure.name));
        return false;
    }
    // The map stores the index the procedure will have once appended, so this insert must come
    // before the append.
    m_byName.insert(key, m_procedures.size());
    m_procedures.append(std::move(procedure));
    return true;
}

DemoProcedureCatalog DemoProcedureCatalog::forDatabase(sqlite3 *db)
{
    // Embedded procedures are added first, so a stored text declaring an embedded name is rejected
    // and the embedded one is kept.
    DemoProcedureCatalog catalog = embedded();
    sqlite3_stmt *raw = nullptr;
    // A database without the table (every database the program generates) has none.
    if (sqlite3_prepare_v2(db, "SELECT archivo, texto FROM demo_procedimientos ORDER BY archivo",
                           -1, &raw, nullptr) != SQLITE_OK)
        return catalog;
    const SqliteStatement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const QString fileName =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 1)));
        QString error;
        auto procedure = parse(fileName, text, &error);
        if (procedure)
            catalog.add(std::move(*procedure));
        else
            catalog.m_errors.append(error);
    }
    return catalog;
}

QString DemoProcedureCatalog::storeInDatabase(sqlite3 *db, const QString &dir)
{
    const QDir folder(dir);
    const QStringList files = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // An empty directory is an error before anything is written; the return value is empty on
    // success and a message otherwise.
    if (files.isEmpty())
        return QStringLiteral("no procedure files in %1").arg(dir);
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS demo_procedimientos (archivo varchar(80) NOT NULL "
                     "PRIMARY KEY, texto text NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqliteMessage(db);
    sqlite3_stmt *raw = nullptr;
    // INSERT OR REPLACE keyed by file name lets a rerun overwrite earlier texts; the loop stops at
    // the first failing file, and rows already written stay.
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO demo_procedimientos VALUES (?, ?)", -1, &raw,
                           nullptr) != SQLITE_OK)
        return sqliteMessage(db);
    const SqliteStatement statement(raw);
    for (const QString &fileName : files) {
        QFile file(folder.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("%1: %2").arg(fileName, file.errorString());
        const QByteArray name = fileName.toUtf8();
        const QByteArray text = file.readAll();
        sqlite3_reset(raw);
        sqlite3_bind_text(raw, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(raw, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(raw) != SQLITE_DONE)
            return sqliteMessage(db);
    }
    return QString();
}

const DemoProcedureCatalog &DemoProcedureCatalog::embedded()
{
    static const DemoProcedureCatalog catalog = [] {
        // Resources are registered before the :/ path is read; the static is built once and reused
        // by every forDatabase call.
        DemoDatabase::initResources();
        return fromDirectory(QStringLiteral(":/demo/procedures"));
    }();
    return catalog;
}

const DemoProcedure *DemoProcedureCatalog::find(const QString &name) const
{
    const auto it = m_byName.constFind(foldName(name));
    return it == m_byName.constEnd() ? nullptr : &m_procedures.at(*it);
}

QList<const DemoProcedure *> DemoProcedureCatalog::procedures() const
{
    // Pointers follow insertion order and stay valid only while the catalog is not changed.
    QList<const DemoProcedure *> all;
    for (const DemoProcedure &p : m_procedures)
        all.append(&p);
    return all;
}
