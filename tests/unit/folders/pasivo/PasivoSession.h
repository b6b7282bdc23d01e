#pragma once

// A session on the demo database as the labour liability folder sees it: a
// working folder with the folder's templates, a private copy of the build's
// demo database, the gateway and the spreadsheet exporter in AppData, and a
// trace of every statement sent.

#include "core/AppData.h"
#include "core/Paths.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "gateway/mdlNomina.h"
#include "output/xls/mdlGeneraExcel.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

class PasivoSession
{
public:
    PasivoSession()
    {
        AppData::reset();
        Paths::setWorkDir(m_dir.path());
        QDir(m_dir.path()).mkpath(QStringLiteral("FReports"));
        for (const char *name : {"pasivoLaboral.fr3", "pasivoLaboralxCC.fr3"})
            QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + QLatin1String(name),
                        m_dir.filePath(QStringLiteral("FReports/") + QLatin1String(name)));
        auto backend = std::make_unique<DemoBackend>(DemoFixture::copyInto(m_dir.path()));
        m_source = std::make_shared<TAdoDataSource>(std::move(backend));
        m_source->setConnected(true);
        m_source->setTraceFile(m_dir.filePath(QStringLiteral("traza.sql")));
        appData().oAdo = m_source;
        appData().oNomina = std::make_shared<mdlNomina>();
        appData().oXLS = std::make_shared<mdlGeneraExcel>();
    }
    ~PasivoSession() { AppData::reset(); }
    PasivoSession(const PasivoSession &) = delete;
    PasivoSession &operator=(const PasivoSession &) = delete;

    bool connected() const { return m_source->lConnected(); }

    // Records the companies under a new temporary key, as the company choice
    // does, and makes it the session's key.
    bool choose(int key, std::initializer_list<int> companies) const
    {
        appData().oLlaveTemporal = QStringLiteral("%1").arg(key, 5);
        bool ok = true;
        for (const int company : companies)
            ok = ok && m_source->Execute(
                           QStringLiteral("exec QuelvaroInsertaEmpresasSeleccionadas %1, %2")
                               .arg(key)
                               .arg(company));
        takeStatements();
        return ok;
    }

    // The statements sent since the last call, in order.
    QStringList takeStatements() const
    {
        QFile trace(m_dir.filePath(QStringLiteral("traza.sql")));
        QStringList statements;
        if (trace.open(QIODevice::ReadOnly)) {
            for (const QString &line :
                 QString::fromUtf8(trace.readAll()).split(QLatin1Char('\n'))) {
                if (!line.isEmpty() && !line.startsWith(QLatin1String("-- ")))
                    statements.append(line);
            }
            trace.close();
        }
        trace.remove();
        return statements;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<TAdoDataSource> m_source;
};
