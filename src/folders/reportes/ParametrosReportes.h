#pragma once

#include <QDate>
#include <QString>

#include <array>

// What the payroll reports folder's controls say at the moment "Imprimir
// Reporte" is pressed. The page fills it from its controls (the list values
// through Reportes::numeroLista / numeroInicial), the command line from its
// options; the actions read nothing else. The defaults are the controls'
// initial states.
struct ParametrosReportes
{
    enum class TipoReporte { General = 1, PorDepartamentos = 2 }; // oCombobox2
    enum class Mes { SoloPeriodo, PorMes };                       // optTodosMeses / optPorMesOp
    enum class Periodos { Todos, Uno };                           // optMesT / optPeriodo
    enum class Activo { NoConsiderar = 1, SoloActivo = 2, Agregar = 3 }; // oCombobox3

    // The payroll kinds after "Todas", in the order of their boxes.
    static constexpr int kNominas = 7;

    int reporte = 1;    // oListbox1, 1 to 12
    int ayo = 0;        // cmbYear
    int tipoNomina = 0; // cmbTipoNomina1
    int periodo = 0;    // cmbPeriodo
    int periodo2 = 0;   // oCombobox1, the end of a range (report 11)
    QString mes;        // cmbMesRep, the item's whole text
    Mes porMes = Mes::SoloPeriodo;
    Periodos periodos = Periodos::Todos;
    Activo activo = Activo::NoConsiderar;
    // The pickers; the form keeps "01/02/2024" in both.
    QDate del = QDate(2024, 2, 1);
    QDate al = QDate(2024, 2, 1);
    bool todas = true; // oCheckbox1
    // oCheckbox2 … oCheckbox8: ORD, FIN, VAC, VAL, PTU, AGI, OTR.
    std::array<bool, kNominas> nominas{};
    TipoReporte tipoReporte = TipoReporte::General;
    bool detallePorPeriodo = false; // oCheckbox9

    bool operator==(const ParametrosReportes &) const = default;
};
