#pragma once

// Runs quelvaro-cli in a working folder of its own for end-to-end tests.

#include "support/DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// An account of the demo database and its password.
struct CliUser
{
    QString name;
    QString password;
};

class CliRunner
{
public:
    // A working folder whose config.ini opens a private copy of the demo
    // database, shared by every run in the folder.
    CliRunner()
    {
        DemoFixture::copyInto(m_dir.path());
        QFile ini(m_dir.filePath(QStringLiteral("config.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(
            "[CONFIG]\nSERVER=(local)\nBD=QuelvaroDemo\nAUTOWIN=.F.\nDEMO=quelvaro-demo.db\n");
    }

    QString dir() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Copies the named templates of the project's FReports into the folder's;
    // false when one could not be copied.
    bool installTemplates(const QStringList &names) const
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("FReports"));
        bool all = true;
        for (const QString &name : names)
            all = QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/FReports/") + name,
                              m_dir.filePath(QStringLiteral("FReports/") + name)) &&
                  all;
        return all;
    }

    static QString binary() { return QStringLiteral(QUELVARO_BINARY_DIR "/bin/quelvaro-cli"); }

    // The demo accounts: every permission; A C D E K L; none.
    static CliUser administrador()
    {
        return {QStringLiteral("administrador"), QStringLiteral("tolu4471")};
    }
    static CliUser mgarcia() { return {QStringLiteral("mgarcia"), QStringLiteral("bajio2024")}; }
    static CliUser consulta() { return {QStringLiteral("consulta"), QStringLiteral("norte2024")}; }

    // The password is never inherited: a run without QUELVARO_PASSWORD among
    // extraEnvironment has none. prepare may change the process before it starts.
    CliRun run(const QStringList &arguments, const QStringList &extraEnvironment = {},
               const std::function<void(QProcess &)> &prepare = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QUELVARO_PASSWORD"));
        for (const QString &assignment : extraEnvironment) {
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            env.insert(assignment.left(eq), assignment.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
        if (prepare)
            prepare(process);
        process.start(binary(), QStringList{QStringLiteral("--dir"), dir()} + arguments);
        process.waitForFinished(240000);
        CliRun result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A run logged in as that user (--usuario before the arguments, the
    // password in the environment).
    CliRun runAs(const CliUser &user, const QStringList &arguments,
                 const std::function<void(QProcess &)> &prepare = {}) const
    {
        return run(QStringList{QStringLiteral("--usuario"), user.name} + arguments,
                   {QStringLiteral("QUELVARO_PASSWORD=") + user.password}, prepare);
    }

private:
    QTemporaryDir m_dir;
};
