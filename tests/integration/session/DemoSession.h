#pragma once

// A session on a fresh demo database in memory, in a working folder of its
// own, whose connection remembers every statement it was sent.

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "demo/DemoDatabase.h"
#include "gateway/Gateway.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/demo/DemoBackend.h"
#include "support/DemoFixture.h"

#include <QFile>

#include <QStringList>
#include <QTemporaryDir>

class RecordingBackend : public Backend
{
public:
    RecordingBackend(const QString &path, QStringList *sent) : m_demo(path), m_sent(sent) {}
    bool open(QList<ProviderError> *errors) override { return m_demo.open(errors); }
    void close() override { m_demo.close(); }
    bool isOpen() const override { return m_demo.isOpen(); }
    Outcome run(const QString &statement, bool expectRows) override
    {
        m_sent->append(statement);
        return m_demo.run(statement, expectRows);
    }

private:
    DemoBackend m_demo;
    QStringList *m_sent;
};

class DemoSession
{
public:
    // A new database, a working folder with an empty config.ini, a fresh session
    // logged in as user.
    void start(const QString &user = QStringLiteral("administrador"))
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Paths::setWorkDir(m_dir->path());
        QFile(m_dir->filePath(QStringLiteral("config.ini"))).open(QIODevice::WriteOnly);
        // Generating the demo data takes a while: once per test program, then a copy.
        const QString database = DemoFixture::copyInto(m_dir->path());
        AppData::reset();
        appData().UsuarioGet = user;
        sent.clear();
        auto source =
            std::make_shared<TAdoDataSource>(std::make_unique<RecordingBackend>(database, &sent));
        source->setConnected(true);
        appData().oAdo = source;
        sent.clear();
    }
    void stop()
    {
        AppData::reset();
        m_dir.reset();
    }

    QString dir() const { return m_dir->path(); }

    // A value or a row set read straight from the demo tables.
    static RowSet rows(const QString &select) { return Gateway::rowSet(StatementBuilder(select)); }
    static QVariant value(const QString &select)
    {
        const RowSet all = rows(select);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    QStringList sent;

    // The build's demo database, generated once for every test program.
    static QString pristine() { return DemoFixture::master(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
