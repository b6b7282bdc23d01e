#include "app/Carpetas.h"

#include "app/FolderRegistry.h"
#include "folders/pasivo/TFldPasivo.h"

// Each report folder adds its page here as it joins the program, e.g.
//     FolderRegistry::registra(QStringLiteral("Pasivo"), [] { return new TFldPasivo; });
// A page not registered shows "En Desarrollo." when its button is pressed.
void registraCarpetas()
{
    registraCarpetaPasivo();
    // (new folders: register here)
}
