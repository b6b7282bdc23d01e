#pragma once

class QCoreApplication;
class QString;

// The language of the windows Qt draws for us: the standard dialogs (open, save,
// print), the buttons of message boxes and the calendar of the date pickers.
namespace Idioma {

// Loads Qt's own Spanish texts and makes Spanish (Mexico) the locale of every
// widget (month and day names, the first day of the week). False when Qt's
// Spanish translations are not installed: the dialogs then stay in English.
bool instala(QCoreApplication *app);

// Where Qt's translations are looked for.
QString carpetaTraducciones();

} // namespace Idioma
