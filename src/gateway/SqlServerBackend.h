#pragma once

#include "gateway/Backend.h"

#include <QString>

#include <memory>

class QSqlError;
class QTemporaryDir;

// How the connection to SQL Server is protected.
struct SqlServerEncryption
{
    // The login and everything after it travel encrypted, or the connection is
    // refused; false lets a server without encryption be used (in clear when
    // it offers none).
    bool required = true;
    // When set, the server's certificate must be signed by a CA of this file
    // (PEM) and name the server; otherwise it is not verified.
    QString caFile;
};

// The ODBC form (FreeTDS driver) of a connection described in the SQL Server
// OLE DB form we keep in the settings: server (with "(local)", instance names
// "host\instance" and "host,port"), database, and either the login name and
// password or integrated security. Values are quoted for ODBC where needed.
// A timeout (seconds, 0 none) is how long a statement waits for the server.
//
// The FreeTDS ODBC driver takes "Encryption" in the connection string but not
// a CA file: with one, the server is described in a freetds.conf section of
// our own (freetdsConf), which the connection string names.
struct OdbcConnection
{
    QString connectionString;
    QString freetdsConf; // empty when none is needed
    QString problem;     // why these settings cannot be given to the driver; empty when they can
};
OdbcConnection odbcConnection(const QString &oleDbConnectionString, const QString &user,
                              const QString &password,
                              const QString &driver = QStringLiteral("FreeTDS"),
                              const SqlServerEncryption &encryption = {}, int timeoutSeconds = 0);
QString odbcConnectionString(const QString &oleDbConnectionString, const QString &user,
                             const QString &password,
                             const QString &driver = QStringLiteral("FreeTDS"),
                             const SqlServerEncryption &encryption = {}, int timeoutSeconds = 0);

// The same string with the password masked, for messages and traces.
QString maskedOdbcConnectionString(const QString &odbcConnectionString);

// A connection to SQL Server through ODBC.
class SqlServerBackend : public Backend
{
public:
    // The connection as odbcConnection() made it from these encryption settings.
    SqlServerBackend(OdbcConnection connection, SqlServerEncryption encryption);
    ~SqlServerBackend() override;

    bool open(QList<ProviderError> *errors) override;
    void close() override;
    bool isOpen() const override;
    Outcome run(const QString &statement, bool expectRows) override;

private:
    bool openDatabase(QList<ProviderError> *errors);
    // The error of a failed statement as we report it; a time-out or a broken
    // connection also closes the connection, to be opened again.
    ProviderError failure(const QSqlError &error);

    QString m_connectionName;
    QString m_odbc;
    QString m_freetdsConf;
    QString m_problem;
    SqlServerEncryption m_encryption;
    std::unique_ptr<QTemporaryDir> m_confDir; // holds our freetds.conf
    int m_timeoutSeconds = 0;
    bool m_lost = false; // the connection broke: open a new one for the next statement
};
