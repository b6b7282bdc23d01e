#pragma once

#include "gateway/Backend.h"

#include <QString>

// The ODBC form (FreeTDS driver) of a connection described in the SQL Server
// OLE DB form we keep in the settings: server (with "(local)", instance names
// "host\instance" and "host,port"), database, and either the login name and
// password or integrated security. Values are quoted for ODBC where needed.
QString odbcConnectionString(const QString &oleDbConnectionString, const QString &user,
                             const QString &password,
                             const QString &driver = QStringLiteral("FreeTDS"));

// The same string with the password masked, for messages and traces.
QString maskedOdbcConnectionString(const QString &odbcConnectionString);

// A connection to SQL Server through ODBC.
class SqlServerBackend : public Backend
{
public:
    explicit SqlServerBackend(QString odbcConnectionString);
    ~SqlServerBackend() override;

    bool open(QList<ProviderError> *errors) override;
    void close() override;
    bool isOpen() const override;
    Outcome run(const QString &statement, bool expectRows) override;

private:
    QString m_connectionName;
    QString m_odbc;
};
