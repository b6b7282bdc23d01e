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

QString odbcValue(const QString &value)
{
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
                             value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) ||
                             value != value.trimmed();
    if (!needsBraces)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

QString attribute(const QString &connection, const QString &name)
{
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
                              const QString &driver, const SqlServerEncryption &encryption)
{
    QString server = attribute(oleDb, QStringLiteral("server"));
    if (server.isEmpty())
        server = attribute(oleDb, QStringLiteral("data source"));
    const QString database = attribute(oleDb, QStringLiteral("database"));
    const QString trusted = attribute(oleDb, QStringLiteral("Trusted_Connection"));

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
    if (host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0 ||
        host == QLatin1String(".") ||
        host.compare(QLatin1String("(localdb)"), Qt::CaseInsensitive) == 0)
        host = QStringLiteral("localhost");
    const QString fullServer = instance.isEmpty() ? host : host + QLatin1Char('\\') + instance;

    const QString level =
        encryption.required ? QStringLiteral("require") : QStringLiteral("request");
    OdbcConnection connection;
    QStringList parts;
    parts << QStringLiteral("DRIVER={") + driver + QLatin1Char('}');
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
        connection.freetdsConf = conf.join(QLatin1Char('\n')) + QLatin1Char('\n');
        parts << QStringLiteral("SERVERNAME=") + kFreetdsSection;
    }
    if (!database.isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(database);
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
    connection.connectionString = parts.join(QLatin1Char(';')) + QLatin1Char(';');
    return connection;
}

QString odbcConnectionString(const QString &oleDb, const QString &user, const QString &password,
                             const QString &driver, const SqlServerEncryption &encryption)
{
    return odbcConnection(oleDb, user, password, driver, encryption).connectionString;
}

QString maskedOdbcConnectionString(const QString &odbc)
{
    static const QRegularExpression pwd(QStringLiteral("(PWD=)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString masked = odbc;
    masked.replace(pwd, QStringLiteral("\\1***"));
    return masked;
}

SqlServerBackend::SqlServerBackend(OdbcConnection connection, SqlServerEncryption encryption)
    : m_odbc(std::move(connection.connectionString)),
      m_freetdsConf(std::move(connection.freetdsConf)), m_encryption(std::move(encryption))
{
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("quelvaro-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
}

SqlServerBackend::~SqlServerBackend()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool SqlServerBackend::open(QList<ProviderError> *errors)
{
    auto refuse = [errors](const QString &description) {
        if (errors)
            errors->append({description, 0});
        return false;
    };
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return refuse(QStringLiteral("No está instalado el controlador ODBC de Qt (QODBC)."));
    const QString caFile = m_encryption.caFile;
    if (!caFile.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(caFile);
        if (caFile.contains(QLatin1Char(';')) || caFile.contains(QLatin1Char('#')) ||
            caFile.contains(QLatin1Char('\n')) || caFile.contains(QLatin1Char('\r')) ||
            caFile != caFile.trimmed())
            return refuse(QStringLiteral("El archivo de certificados de la CA (%1) no se puede "
                                         "usar con ese nombre: no puede llevar ';', '#', saltos "
                                         "de línea ni blancos al principio o al final.")
                              .arg(shown));
        QFile ca(caFile);
        if (!QFileInfo(caFile).isFile() || !ca.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("No se puede leer el archivo de certificados de la CA "
                                         "%1 (CIFRADOCA= de config.ini).")
                              .arg(shown));
    }
    if (m_freetdsConf.isEmpty())
        return openDatabase(errors);

    // The driver reads the server's section from the freetds.conf that
    // FREETDSCONF names, while it connects; the variable is then restored.
    if (!m_confDir)
        m_confDir = std::make_unique<QTemporaryDir>();
    const QString confPath = m_confDir->filePath(QStringLiteral("freetds.conf"));
    QFile conf(confPath);
    if (!m_confDir->isValid() || !conf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        conf.write(m_freetdsConf.toUtf8()) != m_freetdsConf.toUtf8().size() || !conf.flush())
        return refuse(QStringLiteral("No se pudo escribir la configuración de FreeTDS en %1 (%2).")
                          .arg(QDir::toNativeSeparators(confPath), conf.errorString()));
    conf.close();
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
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(m_odbc);
    if (db.open())
        return true;
    if (errors) {
        const QSqlError error = db.lastError();
        QString text = error.databaseText();
        if (!error.driverText().isEmpty() && !text.contains(error.driverText()))
            text =
                text.isEmpty() ? error.driverText() : text + QLatin1Char(' ') + error.driverText();
        const qint64 number = error.nativeErrorCode().toLongLong();
        // FreeTDS's "connection failed" (20002, though the driver does not
        // always hand that number on): also what a refused encryption gives.
        const bool failedAfterReaching =
            number == 20002 || text.contains(QLatin1String("Adaptive Server connection failed"));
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
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isValid())
        db.close();
}

bool SqlServerBackend::isOpen() const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    return db.isValid() && db.isOpen();
}

Outcome SqlServerBackend::run(const QString &statement, bool expectRows)
{
    Outcome outcome;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        const QSqlError error = query.lastError();
        outcome.ok = false;
        QString text = error.databaseText();
        if (text.isEmpty())
            text = error.driverText();
        outcome.errors.append({text.trimmed(), error.nativeErrorCode().toLongLong()});
        return outcome;
    }
    outcome.rowsAffected = query.numRowsAffected();
    if (!expectRows || !query.isSelect())
        return outcome;
    outcome.hasResultSet = true;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        ColumnInfo column;
        column.name = field.name();
        column.type = typeLetter(field.metaType());
        column.length = field.length() > 0 ? field.length() : 0;
        outcome.columns.append(column);
    }
    while (query.next()) {
        Row row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        outcome.rows.append(std::move(row));
    }
    return outcome;
}
