#pragma once

// The one session every test on the demo database starts from: a working
// folder of its own (with an empty config.ini), a private copy of the build's
// demo database, the connection and the gateways in AppData, as the program
// leaves them after login. The connection remembers every statement that
// reaches the database, and the test can read the tables straight from SQLite
// to check the program's figures against what is stored.

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "demo/Sqlite.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "gateway/mdlRH.h"
#include "output/xls/mdlGeneraExcel.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>

class TestSession
{
public:
    // Logged in as user, no company chosen yet.
    explicit TestSession(const QString &user = QStringLiteral("administrador"))
    {
        AppData::reset();
        Paths::setWorkDir(m_dir.path());
        QFile(m_dir.filePath(QStringLiteral("config.ini"))).open(QIODevice::WriteOnly);
        auto backend = std::make_unique<Recording>(DemoFixture::copyInto(m_dir.path()), &sent);
        m_backend = backend.get();
        m_source = std::make_shared<TAdoDataSource>(std::move(backend));
        m_source->setConnected(true);
        appData().UsuarioGet = user;
        appData().oAdo = m_source;
        appData().oNomina = std::make_shared<mdlNomina>();
        appData().oRH = std::make_shared<mdlRH>();
        appData().oData = std::make_shared<mdlData>();
        sent.clear();
    }
    ~TestSession() { AppData::reset(); }
    TestSession(const TestSession &) = delete;
    TestSession &operator=(const TestSession &) = delete;

    // The working folder.
    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Copies report templates of the source tree into the working folder's FReports.
    void installTemplates(std::initializer_list<const char *> names) const
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("FReports"));
        for (const char *name : names)
            QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + QLatin1String(name),
                        m_dir.filePath(QStringLiteral("FReports/") + QLatin1String(name)));
    }

    // The spreadsheet exporter too, for the folders that write spreadsheets.
    void enableSpreadsheets() const { appData().oXLS = std::make_shared<mdlGeneraExcel>(); }

    bool connected() const { return m_source->lConnected(); }
    TAdoDataSource &source() const { return *m_source; }
    mdlNomina &nomina() const { return *appData().oNomina; }
    mdlRH &rh() const { return *appData().oRH; }
    mdlData &data() const { return *appData().oData; }

    // Every statement that reached the database, in order.
    QStringList sent;

    // The statements sent since the last call.
    QStringList takeStatements()
    {
        QStringList taken;
        taken.swap(sent);
        return taken;
    }

    // Records the companies under the key, as the company choice does, and
    // makes it the session's key; the company slot holds the one company
    // right-aligned in eight, or "0". Not counted among the statements sent.
    bool choose(int key, const QList<int> &companies)
    {
        appData().oLlaveTemporal = QStringLiteral("%1").arg(key, 5);
        appData().oEmpresa = companies.size() == 1 ? QStringLiteral("%1").arg(companies.first(), 8)
                                                   : QStringLiteral("0");
        bool ok = m_source->Execute(
            QStringLiteral("delete from tmpAccesoQuelvaro where llave = %1").arg(key));
        for (const int company : companies)
            ok = ok && m_source->Execute(
                           QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas %1, %2")
                               .arg(key)
                               .arg(company));
        sent.clear();
        return ok;
    }

    // Makes an earlier key, with the companies recorded under it, the session's key again.
    static void useKey(int key) { appData().oLlaveTemporal = QStringLiteral("%1").arg(key, 5); }

    // Rows as the program reads them, through the session's connection.
    static RowSet rows(const QString &select) { return Gateway::rowSet(StatementBuilder(select)); }
    static QVariant value(const QString &select)
    {
        const RowSet all = rows(select);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    // Rows as SQLite stores them (dates as ISO text, money in centavos), read
    // beside the connection so that nothing is recorded; a statement SQLite
    // refuses gives one row holding "error: " and its message.
    RowSet stored(const QString &sql) const
    {
        RowSet out;
        sqlite3_stmt *raw = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3 *db = m_backend->database();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            out.append(Row{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))});
            return out;
        }
        SqliteStatement statement(raw);
        while (sqlite3_step(raw) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < sqlite3_column_count(raw); ++i) {
                switch (sqlite3_column_type(raw, i)) {
                case SQLITE_INTEGER:
                    row.append(qlonglong(sqlite3_column_int64(raw, i)));
                    break;
                case SQLITE_FLOAT:
                    row.append(sqlite3_column_double(raw, i));
                    break;
                case SQLITE_NULL:
                    row.append(QVariant());
                    break;
                default:
                    row.append(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(raw, i))));
                }
            }
            out.append(row);
        }
        return out;
    }
    QVariant storedValue(const QString &sql) const
    {
        const RowSet all = stored(sql);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    // The build's demo database, generated once for every test program.
    static QString pristine() { return DemoFixture::master(); }

private:
    // The demo backend, remembering each statement it is sent.
    class Recording : public DemoBackend
    {
    public:
        Recording(const QString &path, QStringList *sent) : DemoBackend(path), m_sent(sent) {}
        Outcome run(const QString &statement, bool expectRows) override
        {
            m_sent->append(statement);
            return DemoBackend::run(statement, expectRows);
        }

    private:
        QStringList *m_sent;
    };

    QTemporaryDir m_dir;
    std::shared_ptr<TAdoDataSource> m_source;
    Recording *m_backend = nullptr;
};

// Amounts compared in centavos, free of binary rounding.
inline qint64 cents(const QVariant &amount)
{
    return qRound64(amount.toDouble() * 100);
}
