/*
 * Turns an OLE DB style connection text into an ODBC connection string, optionally with a
 * generated freetds.conf section, and runs statements over it through Qt's QODBC driver.
 * odbcConnection reads server, port, instance, database and trust from the text and quotes each
 * value the way the chosen driver reads it. SqlServerBackend opens its own named QSqlDatabase
 * connection; when a freetds.conf is needed, it writes it to a temporary folder and points
 * FREETDSCONF at it only while connecting. A time-out or broken link during run closes the
 * connection and sets m_lost, so isOpen keeps answering true and the next run reconnects first.
 * Results become ColumnInfo letters and rows in an Outcome.
 */
#include "gateway/SqlServerBackend.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Our section of the freetds.conf written for a connection with a CA file.
const QString kFreetdsSection = QStringLiteral("quelvaro");

// Whether the driver is FreeTDS's, which reads braced values its own way.
bool isFreetds(const QString &driver)
{
    // Matched by substring and ignoring case, so either the driver's display name or its library
    // file name selects FreeTDS quoting.
    return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
}

// A value as the driver reads it back. ODBC braces a value with ';', '{',
// '}', '=' or blanks around it and doubles each '}' inside; FreeTDS instead
// ends a braced value at the first '}' followed by ';' (or the end) and keeps
// every other '}' as it is, so for it nothing is doubled (and "};" cannot be
// said at all: odbcConnection reports it).
QString odbcValue(const QString &value, bool freetds)
{
    // Values holding a separator, a brace, an equals sign or leading or trailing blanks are
    // braced, and all others pass unchanged: sa stays sa, while a;b becomes {a;b}.
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                             value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) ||
                             value != value.trimmed();
    if (!needsBraces)
        return value;
    QString quoted = value;
    // Example: x}y gives {x}}y} for other drivers and {x}y} for FreeTDS.
    if (!freetds)
        quoted.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

QString attribute(const QString &connection, const QString &name)
{
    // Splits on every ';' with no regard for braces. Parts without '=' are skipped, keys are
    // trimmed and compared ignoring case, the first match wins, and a missing key gives an empty
    // string.
    for (const QString &part : connection.split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}

QChar typeLetter(const QMetaType &type)
{
    // Every integer and floating type becomes N, Bool becomes L, date and time types become D, and
    // anything else becomes C, including strings.
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return QLatin1Char('N');
    case QMetaType::Bool:
        return QLatin1Char('L');
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return QLatin1Char('D');
    default:
        return QLatin1Char('C');
    }
}

} // namespace

OdbcConnection odbcConnection(const QString &oleDb, const QString &user, const QString &password,
                              const QString &driver, const SqlServerEncryption &encryption,
                              int timeoutSeconds)
{
    // server takes precedence; data source is read only when server is absent or empty.
    QString server = attribute(oleDb, QStringLiteral("server"));
    if (server.isEmpty())
        server = attribute(oleDb, QStringLiteral("data source"));
    const QString database = attribute(oleDb, QStringLiteral("database"));
    const QString trusted = attribute(oleDb, QStringLiteral("Trusted_Connection"));

    // Example: tcp:db1\SQL,1433 loses the tcp: prefix, the text after the comma becomes port 1433,
    // and the text after the backslash becomes instance SQL, leaving host db1.
    if (server.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        server = server.mid(4);
    QString port;
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QString host = server;
    QString instance;
    const qsizetype slash = server.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        host = server.left(slash);
        instance = server.mid(slash + 1);
    }
    // The local aliases (local), . and (localdb) become localhost before the instance, if any, is
    // reattached.
    if (host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 ||
        host == QLatin1String(".") ||
        host.compare(QLatin1String("(localdb)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    const QString fullServer = instance.isEmpty() ? host : host + QLatin1Char('\\') + instance;

    // Required encryption asks for require, otherwise request; the same word goes into both
    // freetds.conf and the connection string.
    const QString level =
        encryption.required ? QStringLiteral("require") : QStringLiteral("request");
    OdbcConnection connection;
    const bool freetds = isFreetds(driver);
    const auto odbcValue = [freetds](const QString &value) { return ::odbcValue(value, freetds); };
    // Only FreeTDS is checked, because other drivers can carry "};" by doubling the brace. The
    // problem is only recorded here, and open() refuses to connect when it is set.
    if (freetds) {
        for (const QString &value : {user, password, database}) {
            if (value.contains(QLatin1String("};")))
                connection.problem =
                    QStringLiteral("El usuario, la contraseña o la base de datos de la conexión "
                                   "contiene \"};\", que el controlador FreeTDS no puede recibir: "
                                   "cámbielo en el servidor y en config.ini.");
        }
    }
    QStringList parts;
    parts << QStringLiteral("DRIVER={") + driver + QLatin1Char('}');
    // Without a CA file, the server and port go into the string. With one, host, port and instance
    // go into a freetds.conf section, and the string names that section through SERVERNAME.
    if (encryption.caFile.isEmpty()) {
        parts << QStringLiteral("SERVER=") + odbcValue(fullServer);
        if (!port.isEmpty())
            parts << QStringLiteral("PORT=") + odbcValue(port);
    } else {
        // freetds.conf values run to the end of the line, without ';' or '#'
        // (the backend refuses a CA file named so; host names hold neither).
        QStringList conf;
        conf << QStringLiteral("[%1]").arg(kFreetdsSection);
        conf << QStringLiteral("\thost = ") + host;
        if (!port.isEmpty())
            conf << QStringLiteral("\tport = ") + port;
        if (!instance.isEmpty())
            conf << QStringLiteral("\tinstance = ") + instance;
        conf << QStringLiteral("\ttds version = 7.4");
        conf << QStringLiteral("\tencryption = ") + level;
        conf << QStringLiteral("\tca file = ") + encryption.caFile;
        if (timeoutSeconds > 0)
            conf << QStringLiteral("\ttimeout = %1").arg(timeoutSeconds);
        // Ends with a newline so that the last setting is a complete line.
        connection.freetdsConf = conf.join(QLatin1Char('\n')) + QLatin1Char('\n');
        parts << QStringLiteral("SERVERNAME=") + kFreetdsSection;
    }
    if (!database.isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(database);
    // yes, true or sspi, in any case, select integrated login and leave out user and password; any
    // other value, empty included, sends UID and PWD.
    if (trusted.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
        trusted.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        trusted.compare(QLatin1String("sspi"), Qt::CaseInsensitive) == 0) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        parts << QStringLiteral("UID=") + odbcValue(user);
        parts << QStringLiteral("PWD=") + odbcValue(password);
    }
    parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    parts << QStringLiteral("Encryption=") + level;
    // How long a statement may wait for the server's answer: FreeTDS then
    // cancels it and reports a time-out instead of waiting for ever.
    if (timeoutSeconds > 0)
        parts << QStringLiteral("Timeout=%1").arg(timeoutSeconds);
    // Every attribute is followed by ';', the last one included.
    connection.connectionString = parts.join(QLatin1Char(';')) + QLatin1Char(';');
    return connection;
}

QString odbcConnectionString(const QString &oleDb, const QString &user, const QString &password,
                             const QString &driver, const SqlServerEncryption &encryption,
                             int timeoutSeconds)
{
    // Drops freetdsConf and problem, so only the connection text reaches the caller.
    return odbcConnection(oleDb, user, password, driver, encryption, timeoutSeconds)
        .connectionString;
}

QString maskedOdbcConnectionString(const QString &odbc)
{
    // Matches PWD= followed either by a braced value with doubled '}' or by text up to the next
    // ';', and keeps the key: PWD={a}}b};X=1 becomes PWD=***;X=1.
    static const QRegularExpression pwd(QStringLiteral("(PWD=)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString masked = odbc;
    masked.replace(pwd, QStringLiteral("\\1***"));
    return masked;
}

SqlServerBackend::SqlServerBackend(OdbcConnection connection, SqlServerEncryption encryption)
    : m_odbc(std::move(connection.connectionString)),
      m_freetdsConf(std::move(connection.freetdsConf)), m_problem(std::move(connection.problem)),
      m_encryption(std::move(encryption)),
      m_timeoutSeconds(attribute(m_odbc, QStringLiteral("Timeout")).toInt())
{
    // A process-wide atomic counter gives each backend its own QSqlDatabase connection name, so
    // two backends do not share a connection.
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("quelvaro-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
}

SqlServerBackend::~SqlServerBackend()
{
    {
        // The handle is scoped so it is released before removeDatabase, which Qt expects when a
        // connection is removed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool SqlServerBackend::open(QList<ProviderError> *errors)
{
    // Each refusal adds one error numbered 0, when a list was given, and returns false.
    auto refuse = [errors](const QString &description) {
        if (errors)
            errors->append({description, 0});
        return false;
    };
    // The FreeTDS "};" problem found while building the string stops the open before any driver
    // call.
    if (!m_problem.isEmpty())
        return refuse(m_problem);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return refuse(QStringLiteral("No está instalado el controlador ODBC de Qt (QODBC)."));
    const QString caFile = m_encryption.caFile;
    if (!caFile.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(caFile);
        // The CA path is written into freetds.conf as one line, so these characters would break
        // that line and are refused here.
        if (caFile.contains(QLatin1Char(';')) || caFile.contains(QLatin1Char('#')) ||
            caFile.contains(QLatin1Char('\n')) || caFile.contains(QLatin1Char('\r')) ||
            caFile != caFile.trimmed())
            return refuse(QStringLiteral("El archivo de certificados de la CA (%1) no se puede "
                                         "usar con ese nombre: no puede llevar ';', '#', saltos "
                                         "de línea ni blancos al principio o al final.")
                              .arg(shown));
        QFile ca(caFile);
        // The file must exist and open for reading now, so a wrong path is reported with its
        // config.ini key rather than as a driver failure.
        if (!QFileInfo(caFile).isFile() || !ca.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("No se puede leer el archivo de certificados de la CA "
                                         "%1 (CIFRADOCA= de config.ini).")
                              .arg(shown));
    }
    // Without a generated section the connection opens directly, and the environment is left
    // untouched.
    if (m_freetdsConf.isEmpty())
        return openDatabase(errors);

    // The driver reads the server's section from the freetds.conf that
    // FREETDSCONF names, while it connects; the variable is then restored.
    if (!m_confDir)
        m_confDir = std::make_unique<QTemporaryDir>();
    // The temporary folder is created once per backend and reused, so each reconnect rewrites the
    // same file.
    const QString confPath = m_confDir->filePath(QStringLiteral("freetds.conf"));
    QFile conf(confPath);
    // The whole text must be written and flushed before the driver can read it; a short write is a
    // refusal.
    if (!m_confDir->isValid() || !conf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        conf.write(m_freetdsConf.toUtf8()) != m_freetdsConf.toUtf8().size() || !conf.flush())
        return refuse(QStringLiteral("No se pudo escribir la configuración de FreeTDS en %1 (%2).")
                          .arg(QDir::toNativeSeparators(confPath), conf.errorString()));
    conf.close();
    // Recording whether the variable existed, not just its value, lets a variable that was unset
    // become unset again instead of being left empty.
    const bool hadConf = qEnvironmentVariableIsSet("FREETDSCONF");
    const QByteArray previousConf = qgetenv("FREETDSCONF");
    qputenv("FREETDSCONF", QFile::encodeName(confPath));
    const bool opened = openDatabase(errors);
    if (hadConf)
        qputenv("FREETDSCONF", previousConf);
    else
        qunsetenv("FREETDSCONF");
    return opened;
}

bool SqlServerBackend::openDatabase(QList<ProviderError> *errors)
{
    // Reuses the named connection on a reconnect and adds it only the first time.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(m_odbc);
    if (db.open())
        return true;
    if (errors) {
        const QSqlError error = db.lastError();
        QString text = error.databaseText();
        // The driver text is appended unless the database text already contains it; when the
        // database text is empty, the driver text is used alone.
        if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
            text =
                text.isEmpty() ? error.driverText() : text + QLatin1Char(' ') + error.driverText();
        const qint64 number = error.nativeErrorCode().toLongLong();
        // FreeTDS's "connection failed" (20002, though the driver does not
        // always hand that number on): also what a refused encryption gives.
        const bool failedAfterReaching =
            number == 20002 || text.contains(QLatin1String("Adaptive Server connection failed"));
        // The encryption hint is added only when encryption was required or a CA file was given.
        if (failedAfterReaching && (m_encryption.required || !m_encryption.caFile.isEmpty()))
            text += QStringLiteral(" Si el servidor no admite conexiones cifradas, o su "
                                   "certificado no es de la CA de CIFRADOCA=, la conexión se "
                                   "rechaza: vea CIFRADO= y CIFRADOCA= en config.ini.");
        errors->append({text.trimmed(), number});
    }
    return false;
}

void SqlServerBackend::close()
{
    // close() clears m_lost, so after an explicit close isOpen reports the real state; failure()
    // therefore sets m_lost only after calling close().
    m_lost = false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid())
        db.close();
}

bool SqlServerBackend::isOpen() const
{
    if (m_lost)
        return true; // connected again at the next statement
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    return db.isValid() && db.isOpen();
}

ProviderError SqlServerBackend::failure(const QSqlError &error)
{
    // The database's text is preferred, and the driver's is used only when that is empty.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    text = text.trimmed();
    const qint64 number = error.nativeErrorCode().toLongLong();
    // FreeTDS's own numbers: 20003 a time-out; 20004, 20006 and 20017 a
    // connection that broke (read or write failed, the server hung up).
    const bool timedOut = number == 20003 || text.contains(QLatin1String("Timeout expired"));
    const bool broken = number == 20004 || number == 20006 || number == 20017 ||
                        text.contains(QLatin1String("Unexpected EOF")) ||
                        text.contains(QLatin1String("Communication link failure")) ||
                        text.contains(QLatin1String("Read from the server failed")) ||
                        text.contains(QLatin1String("Write to the server failed"));
    // Any other error leaves the connection open and is returned as reported, only trimmed.
    if (!timedOut && !broken)
        return {text, number};
    // The connection cannot be trusted any more (a cancelled statement may
    // still be running there): the next statement opens a new one.
    close();
    // Set after close(), which clears it.
    m_lost = true;
    if (timedOut)
        return {
            QStringLiteral("El servidor SQL no respondió en %1 segundos; la consulta se canceló "
                           "(el tiempo de espera es ESPERASQL= de config.ini). %2")
                .arg(m_timeoutSeconds)
                .arg(text),
            number};
    return {QStringLiteral("Se perdió la conexión con el servidor SQL mientras respondía; la "
                           "consulta no se completó y la siguiente conectará de nuevo. %1")
                .arg(text),
            number};
}

Outcome SqlServerBackend::run(const QString &statement, bool expectRows)
{
    Outcome outcome;
    if (m_lost) {
        // The last connection was lost: a new one first, or the reason why not.
        QList<ProviderError> errors;
        // Cleared before open() and set again if the reconnect fails, so the following run tries
        // once more; every error carries the reconnect prefix.
        m_lost = false;
        if (!open(&errors)) {
            outcome.ok = false;
            for (ProviderError &e : errors)
                e.description = QStringLiteral("No se pudo volver a conectar con el servidor "
                                               "SQL: ") +
                                e.description;
            outcome.errors = errors;
            m_lost = true;
            return outcome;
        }
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    // Forward-only, because the rows are read once, in order.
    query.setForwardOnly(true);
    // Replaces the outcome with a fresh one, so a failure carries only its error and none of the
    // columns or rows gathered before it.
    const auto fail = [&outcome, this](const QSqlError &error) {
        outcome = Outcome();
        outcome.ok = false;
        outcome.errors.append(failure(error));
        return outcome;
    };
    if (!query.exec(statement))
        return fail(query.lastError());
    // Taken from the first result, before any count-only results are skipped below.
    outcome.rowsAffected = query.numRowsAffected();
    // A procedure that writes work tables without SET NOCOUNT ON answers with
    // their row counts before its rows: the rows are the first result that
    // has columns.
    while (expectRows && !query.isSelect()) {
        // Skips the results that only carry counts. If none with columns follows and there is no
        // error, the loop ends and the outcome is returned without a result set.
        if (!query.nextResult()) {
            if (query.lastError().isValid())
                return fail(query.lastError());
            break;
        }
    }
    // Commands, and statements that produced no columns, return here with only rowsAffected filled
    // in.
    if (!expectRows || !query.isSelect())
        return outcome;
    outcome.hasResultSet = true;
    const QSqlRecord record = query.record();
    QList<bool> logical;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ColumnInfo column;
        column.name = field.name();
        // ODBC's bit (SQL_BIT, -7) is a logical, whatever type the driver gives it.
        const bool bit = field.typeID() == -7;
        column.type = bit ? QLatin1Char('L') : typeLetter(field.metaType());
        // A length that is zero or negative is stored as 0.
        column.length = field.length() > 0 ? field.length() : 0;
        outcome.columns.append(column);
        logical.append(bit);
    }
    while (query.next()) {
        Row row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            QVariant value = query.value(i);
            // A null bit stays null but typed as Bool; any nonzero value becomes true.
            if (logical.at(i))
                value = value.isNull() ? QVariant(QMetaType(QMetaType::Bool))
                                       : QVariant(value.toInt() != 0);
            row.append(std::move(value));
        }
        outcome.rows.append(std::move(row));
    }
    // An error after some rows (or in a later result) fails the statement:
    // a part of the answer is not the answer.
    if (query.lastError().isValid())
        return fail(query.lastError());
    // Drains the remaining results, so that an error in a later one still fails the statement.
    while (query.nextResult()) {
    }
    if (query.lastError().isValid())
        return fail(query.lastError());
    return outcome;
}
