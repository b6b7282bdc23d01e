#pragma once

#include "folders/sat/ParametrosSat.h"

#include <QDialog>

class ArrayBrowse;
class QComboBox;
class QPushButton;

// "archivoSAT": the SAT listing window. "Cargar" shows the employees of the
// chosen companies for the movement type; "Generar Archivo" writes each
// company's SAT file and prints its listing; "Salir" closes. Opened without
// waiting for it (abreArchivoSAT), destroyed when closed.
class TarchivoSAT : public QDialog
{
    Q_OBJECT

public:
    explicit TarchivoSAT(QWidget *parent = nullptr);

    ParametrosSat parametros() const;

    QComboBox *oCombobox1() const { return m_oCombobox1; }
    ArrayBrowse *oArrayBrowse1() const { return m_oArrayBrowse1; }
    QPushButton *oButton1() const { return m_oButton1; }
    QPushButton *oButton2() const { return m_oButton2; }
    QPushButton *oButton3() const { return m_oButton3; }

public slots:
    void Button1Click(); // "Cargar"
    void Button2Click(); // "Generar Archivo"
    void Button3Click(); // "Salir"

private:
    void CreateForm();

    QComboBox *m_oCombobox1 = nullptr;
    ArrayBrowse *m_oArrayBrowse1 = nullptr;
    QPushButton *m_oButton1 = nullptr;
    QPushButton *m_oButton2 = nullptr;
    QPushButton *m_oButton3 = nullptr;
};

// Opens the window over parent and returns at once; it deletes itself when closed.
TarchivoSAT *abreArchivoSAT(QWidget *parent);
