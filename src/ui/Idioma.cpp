#include "ui/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Idioma {

QString carpetaTraducciones()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool instala(QCoreApplication *app)
{
    // Mexico: the same decimal point and thousands separator as the payroll's figures.
    const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
    QLocale::setDefault(spanish);
    // qtbase holds the texts of the widgets and dialogs; the translator lives as
    // long as the application.
    auto *translator = new QTranslator(app);
    if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          carpetaTraducciones())) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace Idioma
