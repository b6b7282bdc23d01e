#pragma once

#include "app/TFormFolder.h"
#include "folders/excedentes/ParametrosExcedentesIMSS.h"

class DatePicker;
class QPushButton;

// The IMSS excess page ("Excedentes del IMSS"): two dates of one year and one
// button. Its handler reads the pickers afresh into ParametrosExcedentesIMSS and
// calls ExcedentesIMSS::imprime; the page keeps nothing between presses.
class TFldExcedentesIMSS : public TFormFolder
{
    Q_OBJECT

public:
    explicit TFldExcedentesIMSS(QWidget *parent = nullptr);

    void CreateForm(bool lCreate) override;

    // The pickers as they stand now.
    ParametrosExcedentesIMSS parametros() const;

public slots:
    void btnTodosExcedentesClick();

private:
    DatePicker *m_dtpExDe = nullptr;
    DatePicker *m_dtpExA = nullptr;
    QPushButton *m_btnTodosExcedentes = nullptr;
};

// Registers the page "ExcedentesIMSS" with the main window's folders (once, at start-up).
void registraCarpetaExcedentesIMSS();
