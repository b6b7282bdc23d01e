#pragma once

#include "core/RowSet.h"
#include "folders/kardex/ParametrosKardex.h"
#include "output/report/GeneraFastReports.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The employee record card without its page: the people of the chosen
// companies, one person's card (personal, employment and Infonavit data and
// the eight histories of the month range) and the printed card of nine data
// sets. The page and quelvaro-cli call the same functions; messages go
// through the message sink, the report through the report presenter.
namespace Kardex {

// The template, always inside the report folder.
QString plantilla(); // "Kardex.fr3"

QString tituloAtencion(); // "Atención!!!"
// The question the print button asks; yes prints every line of earnings and deductions.
QString preguntaDetalle();
QString mensajeSinTrabajador();                         // no person chosen
QString mensajeNoEncontrado(const QString &afiliacion); // no employment in the chosen companies
QString mensajeCodigoNoEncontrado(int codigo, int empresa);
QString mensajePeriodo(); // the range ends before it starts

// The month range of the notices and the payments, both months included.
struct Periodo
{
    int mesIni = 1;
    int mesFin = 12;
    int ayoIni = 0;
    int ayoFin = 0;
    bool operator==(const Periodo &) const = default;
};

// The operating years of the session's company (of every company for "0"), latest first.
QStringList years();
// The parameters' range; a year of 0 is the latest operating year.
Periodo periodo(const ParametrosKardex &p);
// Empty when the range can be asked, else the message.
QString revisaPeriodo(const Periodo &periodo);
// "El reporte se genero desde ENERO del 2024 hasta Diciembre del 2024": the
// start month in capitals, the end month as the list shows it.
QString textoPeriodo(const Periodo &periodo);

// The employee list: 1 still employed, 2 code, 3 social security number,
// 4 name, 5 CURP, 6 RFC (one row per employment).
RowSet trabajadores();
// The social security number of the employee of that code in that company,
// checked against the person's employments; empty when there is none.
QString afiliacionDeCodigo(int codigo, int empresa);

// The texts of the card's fields for the person's employment rows. The
// personal and Infonavit fields come from the first row; the employment
// fields from the only row, or none (empleos holds every row) when there are
// several. Every field is filled, empty where the row gives nothing, so that
// a card never shows what the previous person left.
struct Ficha
{
    // Personal data.
    QString rfc, curp, afiliacion, padre, madre, domicilio, colonia, cp, telefono, fechaNac,
        poblacion, edoNac, sexo;
    // Employment.
    QString alta, fechaAnt, antYears, edoActual, sindicalizado, tipoNomina, tipoSalario, horario,
        puesto, departamento;
    // Infonavit.
    QString numCredito, tipoInfo, porcentaje, otorgamiento, inicioDesc, amortizacion;
    // Several employments: the grid of employments replaces the employment fields.
    bool variosEmpleos = false;
    RowSet empleos; // columns 1 to 11 of every row, as the grid shows them
    bool operator==(const Ficha &) const = default;
};
Ficha ficha(const RowSet &datos);

// Everything the page shows of one person for the range, in the order it is asked.
struct Tarjeta
{
    Ficha ficha;
    RowSet imss;
    RowSet idiomas;
    RowSet escolaridad;
    RowSet cursos;
    RowSet pagos;      // every line
    RowSet vacaciones; // concept 30
    RowSet ausencias;  // concepts 108 to 111
};
Tarjeta carga(const QString &afiliacion, const Periodo &periodo);

// The session's header, "PeriodoDelReporte" (quoted) and "Detalle" 1 or 0 (a number).
ReportVariables variables(const Periodo &periodo, bool detalle);

// The printed card of the person for the range: nine data sets, those
// without rows passed as nothing. False without printing when a query failed
// or the person has no employment in the chosen companies (after the message).
bool imprimeKardex(const QString &afiliacion, const Periodo &periodo, bool detalle);

// The print button for the parameters: a person is chosen and the range is
// sound (else the message), then the card.
bool imprime(const ParametrosKardex &p);

} // namespace Kardex
