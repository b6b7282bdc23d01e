#pragma once

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlData.h"
#include "gateway/mdlRH.h"
#include "support/DemoFixture.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <initializer_list>
#include <memory>

// A session on a private copy of the build's demo database, as the HR and
// self-service folders see it: the connection, the gateways and the company
// choice in AppData. Values read straight from the demo tables check the
// gateways' rows against the payroll data.
class RhSession
{
public:
    RhSession()
    {
        AppData::reset();
        auto backend = std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path()));
        m_backend = backend.get();
        m_source = std::make_shared<TAdoDataSource>(std::move(backend));
        m_source->setConnected(true);
        appData().oAdo = m_source;
        appData().oRH = std::make_shared<mdlRH>();
        appData().oData = std::make_shared<mdlData>();
    }
    ~RhSession() { AppData::reset(); }

    bool connected() const { return m_source->lConnected(); }

    // Records the companies under the key, as the company choice does; the
    // company slot holds the one company right-aligned in eight, or "0".
    bool choose(int key, std::initializer_list<int> companies) const
    {
        appData().oLlaveTemporal = QStringLiteral("%1").arg(key, 5);
        appData().oEmpresa = companies.size() == 1 ? QStringLiteral("%1").arg(*companies.begin(), 8)
                                                   : QStringLiteral("0");
        bool ok = m_source->Execute(
            QStringLiteral("delete from tmpAccesoQuelvaro where llave = %1").arg(key));
        for (const int company : companies)
            ok = ok && m_source->Execute(
                           QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas %1, %2")
                               .arg(key)
                               .arg(company));
        return ok;
    }

    // Rows read straight from the demo database, as SQLite stores them
    // (dates as ISO text, money in centavos).
    RowSet rows(const QString &sql) const
    {
        RowSet out;
        sqlite3_stmt *raw = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_backend->database(), text.constData(), -1, &raw, nullptr) !=
            SQLITE_OK) {
            out.append(Row{QStringLiteral("error: ") +
                           QString::fromUtf8(sqlite3_errmsg(m_backend->database()))});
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

    QVariant scalar(const QString &sql) const
    {
        const RowSet all = rows(sql);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    mdlRH &rh() const { return *appData().oRH; }
    mdlData &data() const { return *appData().oData; }
    TAdoDataSource &source() const { return *m_source; }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<TAdoDataSource> m_source;
    DemoBackend *m_backend = nullptr;
};

// Amounts compared in centavos, free of binary rounding.
inline qint64 cents(const QVariant &amount)
{
    return qRound64(amount.toDouble() * 100);
}
