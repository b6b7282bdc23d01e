#pragma once

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlNomina.h"
#include "support/DemoFixture.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>

// A session on the demo database, as the payroll folders see it: the
// connection in AppData, a temporary key and the companies chosen under it.
// The database is a private copy of the one the build generates once.
class NominaSession
{
public:
    NominaSession()
    {
        AppData::reset();
        auto backend = std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path()));
        m_backend = backend.get();
        m_source = std::make_shared<TAdoDataSource>(std::move(backend));
        m_source->setConnected(true);
        appData().oAdo = m_source;
        appData().oNomina = std::make_shared<mdlNomina>();
    }
    ~NominaSession() { AppData::reset(); }

    bool connected() const { return m_source->lConnected(); }

    // Records the companies under the key, as the company choice does.
    bool choose(int key, std::initializer_list<int> companies) const
    {
        appData().oLlaveTemporal = QStringLiteral("%1").arg(key, 5);
        bool ok = true;
        for (const int company : companies)
            ok = ok && m_source->Execute(
                           QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas %1, %2")
                               .arg(key)
                               .arg(company));
        return ok;
    }

    // A value read straight from the demo database, to check the gateway's rows against.
    QVariant scalar(const QString &sql) const
    {
        sqlite3_stmt *raw = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_backend->database(), text.constData(), -1, &raw, nullptr) !=
            SQLITE_OK)
            return QStringLiteral("error: ") +
                   QString::fromUtf8(sqlite3_errmsg(m_backend->database()));
        SqliteStatement statement(raw);
        if (sqlite3_step(raw) != SQLITE_ROW)
            return QVariant();
        switch (sqlite3_column_type(raw, 0)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(raw, 0));
        case SQLITE_FLOAT:
            return sqlite3_column_double(raw, 0);
        case SQLITE_NULL:
            return QVariant();
        default:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
        }
    }

    mdlNomina &nomina() const { return *appData().oNomina; }
    TAdoDataSource &source() const { return *m_source; }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<TAdoDataSource> m_source;
    DemoBackend *m_backend = nullptr;
};
