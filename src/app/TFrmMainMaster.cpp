/*
 * Base main window that keeps the folder pages it opened, one entry per upper-case page name, each
 * pointing to the folder living on its tab. New folders are made by a factory found in
 * FolderRegistry, and closing goes through the folder's own Close, which can refuse.
 * BaseInitialize must run after setFolderControl. It wires the tabs' close buttons, reads the
 * stored preferences, settles the printer and form scale, and installs an application-wide filter
 * that turns F1 into a help request. Help lookup and the session printer are static, so windows
 * with no main window can use them.
 */
#include "app/TFrmMainMaster.h"

#include "app/FolderRegistry.h"
#include "app/Principal.h"
#include "app/TFormFolder.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "output/report/ReportPreviewWindow.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Kept outside any instance so the static impresoraSesion can answer without a main window; both
// setPrinter and BaseInitialize write it.
QString g_sessionPrinter;

} // namespace

TFrmMainMaster::TFrmMainMaster(QWidget *parent) : QMainWindow(parent)
{
    // This is only a start value: BaseInitialize passes it to leePreferencias and then replaces it
    // with the stored printer.
    m_printer = QPrinterInfo::defaultPrinterName();
}

TFrmMainMaster::~TFrmMainMaster()
{
    if (m_helpInstalled)
        qApp->removeEventFilter(this);
}

QString TFrmMainMaster::cUserFile() const
{
    return Principal::archivoUsuario();
}

void TFrmMainMaster::setPrinter(const QString &name)
{
    m_printer = name;
    g_sessionPrinter = name;
    setReportPrinterName(name);
}

QString TFrmMainMaster::impresoraSesion()
{
    return g_sessionPrinter;
}

void TFrmMainMaster::BaseInitialize()
{
    // Without a tab strip set beforehand, tabs get no close buttons and CloseTab is never
    // connected; UniqueConnection keeps a second call from connecting it twice.
    if (m_oFolder) {
        m_oFolder->setTabsClosable(true);
        connect(m_oFolder, &QTabWidget::tabCloseRequested, this, &TFrmMainMaster::CloseTab,
                Qt::UniqueConnection);
    }
    // The preview window offers its PDF and mail buttons by itself.

    QDir().mkpath(QDir(QFileInfo(cUserFile()).absolutePath()).path());
    const Principal::Preferencias preferencias = Principal::leePreferencias(m_printer);
    if (!preferencias.coors.isEmpty())
        restoreGeometry(QByteArray::fromBase64(preferencias.coors.toLatin1()));
    m_lAutoScale = preferencias.autoEscalado;
    m_autoScale = preferencias.escalado;
    m_printer = preferencias.impresora;

    // The printer is the one named, or the first installed when it is not there.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // When no printer is installed at all, the stored name is kept as it is.
    if (!printers.contains(m_printer) && !printers.isEmpty())
        m_printer = printers.first();
    g_sessionPrinter = m_printer;
    setReportPrinterName(m_printer);

    // Forms scale to the fonts unless a fixed percentage is asked for.
    if (!m_lAutoScale && m_autoScale != 100 && m_autoScale > 0)
        FormKit::setScale(FormKit::measuredScale() * m_autoScale / 100.0);

    // F1 on any window asks for the help topic of that window.
    if (!m_helpInstalled) {
        // Installed on the application, this window sees every object's events before that object
        // does; the flag prevents a second install and tells the destructor to remove it.
        qApp->installEventFilter(this);
        m_helpInstalled = true;
    }
}

bool TFrmMainMaster::eventFilter(QObject *watched, QEvent *event)
{
    // F1 reaches the control with the focus first; the topic is its window's.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (auto *widget = qobject_cast<QWidget *>(watched)) {
            // A window without a helpTopic property gives an empty topic, which archivoAyuda
            // answers with the whole help. Returning true keeps F1 from reaching the focused
            // control.
            ShowHelp(widget->window()->property("helpTopic").toString());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMainMaster::ShowHelp(const QString &helpId)
{
    MuestraAyuda(helpId);
}

QString TFrmMainMaster::archivoAyuda(const QString &helpId)
{
    // A topic names a page of the help folder, never a path.
    const QString topic = helpId.trimmed();
    // Example: "Introduccion" opens help/Introduccion.html when that file exists, while "../x" or
    // "a/b" go straight to the whole help.
    if (!topic.isEmpty() && !topic.contains(QLatin1Char('/')) &&
        !topic.contains(QLatin1Char('\\')) && !topic.startsWith(QLatin1Char('.'))) {
        const QString page =
            Paths::resolve(QStringLiteral("help/") + topic + QStringLiteral(".html"));
        if (QFileInfo(page).isFile())
            return page;
    }
    const QString file = Principal::archivoAyuda();
    if (QFileInfo(file).isFile())
        return file;
    const QString contents = Paths::resolve(QStringLiteral("help/index.html"));
    if (QFileInfo(contents).isFile())
        return contents;
    return QString();
}

void TFrmMainMaster::MuestraAyuda(const QString &helpId)
{
    const QString file = archivoAyuda(helpId);
    if (file.isEmpty()) {
        // This is reached only when none of the three files exists; the message names the help
        // file Principal expects.
        MsgAlert(Principal::mensajeSinAyuda(Principal::archivoAyuda()));
        return;
    }
    if (!Platform::openFile(file))
        MsgAlert(QStringLiteral("No hay un programa para abrir la ayuda en este equipo. "
                                "La ayuda está en:\n\n") +
                 QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

TFormFolder *TFrmMainMaster::OpenFolderPage(const QString &cPage)
{
    // Names compare in upper case, so "pasivo" and "Pasivo" are one page. Each name keeps a single
    // entry, reused when its folder was closed or deleted (the QPointer then reads null).
    const QString name = cPage.toUpper();
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).name == name) {
            at = i;
            break;
        }
    }
    if (at >= 0 && m_pages.at(at).folder && m_pages.at(at).folder->lOpen()) {
        m_pages.at(at).folder->Select();
        return m_pages.at(at).folder;
    }
    const FolderRegistry::Factory factory = FolderRegistry::busca(name);
    // A page with no registered factory, or a window without a tab strip, gets the notice and no
    // tab.
    if (!factory || !m_oFolder) {
        MsgInfo(QStringLiteral("En Desarrollo."));
        return nullptr;
    }
    TFormFolder *folder = factory();
    // New builds the controls, whose CreateForm adds the tab, then runs the folder's
    // initialisation.
    folder->New(m_oFolder);
    if (at < 0)
        m_pages.append(FolderPage{name, folder});
    else
        m_pages[at].folder = folder;
    folder->Select();
    return folder;
}

void TFrmMainMaster::CloseTab(int nIndex)
{
    if (!m_oFolder)
        return;
    // widget() gives null for an index out of range, so that case falls to the range check and
    // nothing is removed. A folder's own close handler may keep the folder open.
    if (auto *folder = qobject_cast<TFormFolder *>(m_oFolder->widget(nIndex)))
        folder->Close();
    else if (nIndex >= 0 && nIndex < m_oFolder->count())
        m_oFolder->removeTab(nIndex);
}

void TFrmMainMaster::keyPressEvent(QKeyEvent *event)
{
    if (m_oFolder) {
        const int count = m_oFolder->count();
        const int current = m_oFolder->currentIndex();
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            // The tab that takes its place (the next, or the previous for the last) is
            // selected by the tab strip.
            if (current >= 0)
                CloseTab(current);
            return;
        }
        if (event->modifiers() == Qt::AltModifier &&
            (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
            if (count > 0) {
                const int step = event->key() == Qt::Key_Left ? -1 : 1;
                // Example with three tabs: Alt+Left on tab 0 gives (0 − 1 + 3) % 3 = 2, the last
                // tab, and Alt+Right on tab 2 gives 0. With no current tab (−1), counting starts
                // from tab 0.
                m_oFolder->setCurrentIndex((std::max(current, 0) + step + count) % count);
                if (auto *folder = qobject_cast<TFormFolder *>(m_oFolder->currentWidget()))
                    folder->Select();
            }
            return;
        }
    }
    // Other keys, and every key when no tab strip is set, go to QMainWindow.
    QMainWindow::keyPressEvent(event);
}
