#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QTabWidget;
class TFormFolder;

// The base of main windows: report folders opened by page name as tabs (one
// tab per page), tab keys, the per-user settings, the printer of the session
// and the help lookup.
class TFrmMainMaster : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmMainMaster(QWidget *parent = nullptr);
    ~TFrmMainMaster() override;

    struct FolderPage
    {
        QString name; // upper case
        QPointer<TFormFolder> folder;
    };
    const QList<FolderPage> &aFldPages() const { return m_pages; }

    QString cPrinter() const { return m_printer; }
    void setPrinter(const QString &name);
    int nAutoScale() const { return m_autoScale; }
    bool lAutoScale() const { return m_lAutoScale; }
    QString cUserFile() const;

    // The tab strip the folders live on.
    QTabWidget *oFolder() const { return m_oFolder; }

    // The folder of the page, brought to the front; made anew when it is not
    // open. Null (after "En Desarrollo.") when the page has no folder yet.
    TFormFolder *OpenFolderPage(const QString &cPage);
    // The close button of a tab.
    void CloseTab(int nIndex);
    // Help for a topic of the help file; a missing file is reported on every request.
    void ShowHelp(const QString &helpId);
    // The same for windows that have no main window yet (the login form).
    static void MuestraAyuda(const QString &helpId);
    // What a topic opens: its page of the HTML help (help/<topic>.html) when there
    // is one, else the whole help: help/<title>.chm, or the HTML help's contents
    // (help/index.html). Empty when there is no help at all.
    static QString archivoAyuda(const QString &helpId);

    // The session's printer, for whoever prints.
    static QString impresoraSesion();

protected:
    // Runs the base initialisation; derived windows call it last.
    void BaseInitialize();
    void setFolderControl(QTabWidget *folder) { m_oFolder = folder; }

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<FolderPage> m_pages;
    QTabWidget *m_oFolder = nullptr;
    QString m_printer;
    int m_autoScale = 100;
    bool m_lAutoScale = false;
    bool m_helpInstalled = false;
};
