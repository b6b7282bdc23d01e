#pragma once

#include "app/TFormFolder.h"

// The organisation chart: a page still being built, which shows only its
// notice. The main window's "Organigrama" entry says "En Desarrollo." instead of
// opening it, so no page name registers it.
class TFldOrganigrama : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldOrganigrama(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;
};
