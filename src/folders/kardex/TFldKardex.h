#pragma once

#include "app/TFormFolder.h"
#include "folders/kardex/ParametrosKardex.h"

// The employee record card ("Kardex").
class TFldKardex : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldKardex(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

protected:
    void FormInitialize() override {}
};

// Registers the page "Kardex" with the main window's folders.
void registraCarpetaKardex();
