#pragma once

#include "core/Result.h"
#include "core/RowSet.h"
#include "folders/sat/ParametrosSat.h"
#include "gateway/Gateway.h"
#include "output/report/GeneraFastReports.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The SAT listing without its window: the employees to report to the tax
// authority (hires of the month or every active employee of the chosen
// companies), one pipe-separated text file per company RFC in the working
// folder, and the printed listing of each company. The window and quelvaro-cli
// call the same functions; messages go through the message sink, the listing
// through the report presenter.
//
// The files are written in ISO-8859-1 (Latin-1), the plain-text encoding the
// SAT's batch services take: every accent and "Ñ" of a Mexican name is one byte
// there. A value holding a character Latin-1 lacks leaves its company without a
// file, with a message; nothing is ever written half.
namespace Sat {

// Columns of a listing row (0-based), as the procedure returns them.
enum Columna {
    Empresa = 0,
    Codigo = 1,
    Nombre = 2,
    Curp = 3,
    FechaAlta = 4,
    SalarioIntegrado = 5,
    RfcEmpresa = 6,
    Paterno = 7,
    Materno = 8,
    Nombres = 9,
};

QString plantillaListado(); // "ListadoSatPP.fr3"

// The list's item for the movement type, which the listing prints under its title.
QString nombreMovimiento(const ParametrosSat &p); // "ALTAS DEL MES", "EMPLEADOS ACTIVOS"

// Messages, under tituloAtencion() unless said otherwise.
QString tituloAtencion();        // "Atención!!!"
QString mensajeSinDatos();       // no company RFC at all
QString preguntaActivos();       // asked before listing every active employee…
QString tituloPregunta();        // …under "¿Desea Continuar?"
QString mensajeCancelado();      // "Proceso Cancelado"
QString mensajeSinInformacion(); // "No hay información a procesar."
QString mensajeArchivos();       // "Se generaron los archivos: "

// Whether text is an RFC: three letters (a company) or four (a person), the
// date as yymmdd and a three-character check code, upper case, nothing else.
bool rfcValido(const QString &rfc);

// "1" when the annual base (the integrated daily salary times 365) is
// 400,000.00 or more, otherwise "2"; empty when the salary is no number. The
// product is exact whatever the salary's decimals (a decimal column of any
// scale, a float column as the shortest decimal it holds, or text: digits with
// a sign, a point and a power of ten).
QString indicadorIngreso(const QVariant &salarioDiario);

// A value as a field of a record: "|", line breaks and other control
// characters become blanks, surrounding blanks go.
QString campo(const QVariant &value);

// One record (without its line end): CURP to 18, surnames, names, hiring date,
// income indicator and the employer RFC, separated by "|".
QString registro(const Row &row, const QString &rfc);

// The whole file of one company: every row as a record ended by CR LF, in
// ISO-8859-1; an error naming the employee when a value cannot be written so.
Result<QByteArray> contenidoArchivo(const RowSet &rows, const QString &rfc);

// The report header of the company whose number is given, as the listing
// prints it ("Nombre.Empresa", "RFC.Empresa", "REG_PAT.Empresa" of ZUNT); the
// session's header when the company is not among the user's companies.
ReportVariables encabezadoEmpresa(const RowSet &empresas, const QVariant &empresa);

// "Cargar": the listing rows of every chosen company for the window's grid.
Gateway::Rows carga(const ParametrosSat &p);

enum class Confirmacion { Preguntar, Confirmado };

// What "Generar Archivo" did: the files written (full names), in order.
struct Resultado
{
    QStringList archivos;
    bool completo = false; // every company had its file
};

// "Generar Archivo": for each chosen company RFC, its file named after the RFC
// and dia, then its listing. escrito (optional) hears each file's name once
// it is written, before its listing is printed. The closing message names the
// files written and every company left without one, and why.
Resultado generaArchivos(const ParametrosSat &p, const QDate &dia,
                         Confirmacion confirmacion = Confirmacion::Preguntar,
                         const std::function<void(const QString &archivo)> &escrito = {});

} // namespace Sat
