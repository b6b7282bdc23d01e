#pragma once

#include <QString>

// What the receipts folder's filter controls say when "Cargar Recibos" is
// pressed. The page fills it from its controls, the command line from its
// options. The lists' items travel as the page shows them ("2024",
// "04 Quincenal", "12"); Recibos::filtroInicial() gives the first item of each
// list, as the page opens.
struct ParametrosRecibos
{
    enum class Clase { Nomina, Aguinaldo, Ahorro, Otro }; // oNomina / oAguinaldo / oAhorro / oOtro

    Clase clase = Clase::Nomina;
    QString ayo;             // cmbYearRecibo
    QString tipoNomina;      // cmbTipoNominaRecibo: the two-digit code, a blank and the name
    QString periodoDe;       // cmbPeriodoRecibo
    QString periodoA;        // cmbPeriodoRecibo2
    bool compactado = false; // chkCompactado: shown, read by no output yet

    bool operator==(const ParametrosRecibos &) const = default;
};
