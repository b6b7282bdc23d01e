// Quelvaro: the program entry. Names the application, starts the session,
// scales the forms to the fonts of this machine and shows the login form; the
// program ends when its last window closes.

#include "app/Carpetas.h"
#include "app/TLogin.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "output/mail/MailReportSender.h"
#include "output/report/ReportWindows.h"
#include "ui/DesktopShell.h"
#include "ui/FormKit.h"
#include "ui/GuiMessageSink.h"
#include "ui/Idioma.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    // The dialogs Qt draws (open, save, print, calendar, the boxes' buttons) in Spanish.
    if (!Idioma::instala(&app))
        QTextStream(stderr) << "Quelvaro: no se encontraron las traducciones de Qt al español en "
                            << Idioma::carpetaTraducciones()
                            << "; los diálogos estándar se mostrarán en inglés.\n";
    FormKit::initResources();
    QApplication::setWindowIcon(FormKit::icon(QStringLiteral("quelvaro")));
    // Every form's bounds are scaled to the fonts of this screen.
    FormKit::applyApplicationFont();

    // --dir FOLDER chooses the working folder; the first other argument is a
    // user name.
    QStringList arguments = QApplication::arguments().mid(1);
    const qsizetype dirAt = arguments.indexOf(QStringLiteral("--dir"));
    if (dirAt >= 0) {
        if (dirAt + 1 >= arguments.size() || !QFileInfo(arguments[dirAt + 1]).isDir()) {
            QTextStream(stderr) << "Uso: quelvaro [--dir CARPETA] [USUARIO]\n";
            return 2;
        }
        Paths::setWorkDir(arguments[dirAt + 1]);
        arguments.remove(dirAt, 2);
    }
    AppData::reset(arguments.isEmpty() ? std::nullopt : std::optional<QString>(arguments.first()));

    GuiMessageSink messages;
    setMessageSink(&messages);
    DesktopShell desktop;
    Platform::setShell(&desktop);
    // Reports are previewed in their window.
    installReportWindows();
    // ... and mailed from there with the stored mail settings.
    MailReportSender mailSender;
    setReportMailSender(&mailSender);
    registraCarpetas();

    auto *login = new TLogin();
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    const int rc = QApplication::exec();
    AppData::reset(); // the connection goes while the application object still exists
    setReportMailSender(nullptr);
    setMessageSink(nullptr);
    Platform::setShell(nullptr);
    return rc;
}
