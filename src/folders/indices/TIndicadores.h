#pragma once

#include "folders/indices/Indices.h"

#include <QDialog>

class ArrayBrowse;
class QLabel;
class QPushButton;
class QRadioButton;

// The five list dialogs of the statistical-indices page, one shape: a title
// line, the browse of one breakdown for the month text of the page's current
// row and the chosen year, "Imprimir Relación" and "Salir". Its object name is
// the design's class (TIOcupacion, TIPorEdades, TICentros, TINivelSalarial,
// TIMotivos).
class TIndicadorLista : public QDialog
{
    Q_OBJECT

public:
    TIndicadorLista(Indices::Dialogo dialogo, QString mes, QString year, QWidget *parent = nullptr);

    // The title, then the browse loaded with the screen's rows.
    void FormInitialize();

    Indices::Dialogo dialogo() const { return m_dialogo; }
    ArrayBrowse *browse() const { return m_array; }

public slots:
    void btnImprimirClick();
    void btnsalirClick();

private:
    Indices::Dialogo m_dialogo;
    QString m_mes;  // the month text of the page's row ("03 Marzo")
    QString m_year; // the year's text
    QLabel *m_lblMes = nullptr;
    ArrayBrowse *m_array = nullptr;
    QPushButton *m_btnImprimir = nullptr;
};

// The chart-kind dialog: four kinds, each beside a small chart of its kind;
// "Aceptar" stores the checked one for the session's company. It always opens
// on "Pay".
class TITipoGrafica : public QDialog
{
    Q_OBJECT

public:
    explicit TITipoGrafica(QWidget *parent = nullptr);

    // The kind of the first checked radio button (1 to 4), in the design's order.
    int tipo() const;

public slots:
    void btnAceptarClick();
    void btnCerrarClick();

private:
    QList<QRadioButton *> m_opciones;
};
