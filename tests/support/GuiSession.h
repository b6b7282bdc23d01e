#pragma once

// A working folder whose config.ini opens its own copy of the demo database,
// for the offscreen tests of the session's forms. QUELVARO_SNAPSHOTS names a
// folder where snapshot() leaves a picture of a form, for looking at it.

#include "app/Sesion.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "demo/DemoDatabase.h"
#include "gateway/TAdoDataSource.h"
#include "support/DemoFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

class GuiSession
{
public:
    void start(const QByteArray &extraConfig = QByteArray())
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Paths::setWorkDir(m_dir->path());
        DemoFixture::copyInto(m_dir->path());
        QFile ini(m_dir->filePath(QStringLiteral("config.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[CONFIG]\nSERVER=(local)\nBD=QuelvaroDemo\nAUTOWIN=.F.\nDEMO=" +
                  DemoDatabase::defaultFileName().toUtf8() + "\n\n[VARIABLES]\nEmpresa=\n" +
                  extraConfig);
        AppData::reset();
    }
    // As the login form leaves the session: its objects, connected.
    void connect()
    {
        Sesion::creaObjetos();
        Sesion::conecta();
    }
    void stop()
    {
        // Windows a test left open go before the session they use.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->parentWidget())
                windows.append(w);
        }
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        AppData::reset();
        m_dir.reset();
    }
    QString dir() const { return m_dir->path(); }

    // The build's demo database, generated once for every test program.
    static QString pristine() { return DemoFixture::master(); }

    // The first visible top-level window of a class, or null.
    template <typename T> static T *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        }
        return nullptr;
    }

    static void snapshot(QWidget *form, const QString &name)
    {
        const QString folder = qEnvironmentVariable("QUELVARO_SNAPSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        form->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // The text a control shows: a label's, a button's or an edit's.
    static QString text(QWidget *w)
    {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        return QString();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
