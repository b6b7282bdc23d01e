#include "folders/kardex/TFldKardex.h"

#include "app/FolderRegistry.h"

TFldKardex::TFldKardex(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldKardex"));
}

void TFldKardex::CreateForm(bool lCreate)
{
    if (lCreate) {
        setWindowTitle(QStringLiteral("Kardex"));
        Create(folderControl());
    }
}

void registraCarpetaKardex()
{
    FolderRegistry::registra(QStringLiteral("Kardex"), [] { return new TFldKardex; });
}
