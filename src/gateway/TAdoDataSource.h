#pragma once

#include "gateway/Backend.h"
#include "gateway/StatementBuilder.h"

#include <QString>

#include <memory>

// The one connection of the session. Database failures never reach the
// caller as errors: they are shown in one box ("Xailer: DataControls error")
// and the caller gets what it would get for no rows.
class TAdoDataSource
{
public:
    // The backend that speaks to the database; null when there is nothing to
    // connect to (no connection string), which fails on open.
    explicit TAdoDataSource(std::unique_ptr<Backend> backend);
    ~TAdoDataSource();

    // The settings kept as the connection was described to us.
    QString cConnect;
    QString cUser;
    QString cPassword;
    int nConnTimeOut = 0;
    int nTimeOut = 0;
    int nCursorLocation = 3;
    int nIsolationLevel = 4096;
    int nMode = 0;
    int nAttributes = 0;
    qint64 nRecordsAffected = 0;

    bool lConnected() const;
    // Setting true opens the connection (a failure is shown and leaves it
    // closed); false closes it.
    void setConnected(bool connected);

    // Runs a command; false for an empty text, a closed connection or a
    // statement the server rejected (after showing the box).
    bool Execute(const QString &statement);
    bool Execute(const BuiltStatement &statement);

    // Runs a query for the query object; reopens a closed connection first.
    // Failures are shown here; the outcome then reports ok = false.
    Outcome query(const BuiltStatement &statement, const QString &routine);

    // Writes every statement sent to this file (empty: no trace). The trace
    // is a diagnostic: a file that cannot be written is reported, here or at
    // the statement where writing fails, once, and the connection goes on
    // without a trace. False when the file cannot be written.
    bool setTraceFile(const QString &path);
    // The file being traced to; empty when there is none (or it failed).
    QString traceFile() const { return m_traceFile; }

    Backend *backend() const { return m_backend.get(); }

    // The text of the error box, for one failed operation.
    static QString errorText(const QString &operation, const QList<ProviderError> &errors,
                             const QString &routine);
    static QString errorTitle();
    // Shows the error box for one failed operation.
    static void showErrors(const QString &operation, const QList<ProviderError> &errors,
                           const QString &routine);
    // The box for a statement sent on a connection that is not open.
    static void showClosed(const QString &routine);

private:
    // Opens the connection; a failure is shown and its errors kept in errors.
    bool open(QList<ProviderError> *errors);
    void trace(const QString &text);

    std::unique_ptr<Backend> m_backend;
    QString m_traceFile;
};
