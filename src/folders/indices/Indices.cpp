/*
 * Turns the inputs of the statistical-indices page and its dialogs into queries through rh(), and
 * the queries into reports. Year and month arrive as combo text and row text. Private helpers
 * check them (with a stop message when printing), read the month number from the first two
 * characters and build the titles. Every print takes the same path: validate, call an rh()
 * indicator query in report mode, assemble the variables (header, optional company name, a
 * Titulo.Reporte line), then pass the result to muestra. The browses use the same queries in
 * screen mode and show no messages.
 */
#include "folders/indices/Indices.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlRH.h"
#include "output/report/EncabezadoReporte.h"

namespace Indices {
namespace {

using Modulos::rh;

const QString kPantalla = QStringLiteral("Pantalla");
const QString kReporte = QStringLiteral("Reporte");

// A year from the list is four digits; anything else (an empty list) is refused
// with a message before a statement is built from it.
bool ayoValido(const QString &year)
{
    bool ok = false;
    // Example: " 2024 " trims to "2024", converts and has four characters, so it passes. The empty
    // text of an empty combo fails the conversion and shows mensajeSinAyo under tituloAtencion.
    const QString trimmed = year.trimmed();
    trimmed.toInt(&ok);
    if (ok && trimmed.size() == 4)
        return true;
    MsgStop(mensajeSinAyo(), tituloAtencion());
    return false;
}

// The month of a row's text ("03 Marzo") is in its first two characters.
int numeroMes(const QString &mes)
{
    // Example: "03 Marzo" gives "03", so 3, and "3 Marzo" gives "3 " trimmed to 3. Empty text, or
    // text with no leading digits, gives 0, which both mesValido and filas reject.
    return mes.left(2).trimmed().toInt();
}

bool mesValido(const QString &mes)
{
    const int n = numeroMes(mes);
    if (n >= 1 && n <= 12)
        return true;
    MsgStop(mensajeSinMes(), tituloAtencion());
    return false;
}

// The year with four digit positions, as the titles show it.
QString ayoCuatro(const QString &year)
{
    // The field width of 4 pads with spaces on the left. "2024" stays "2024", "24" becomes "  24",
    // and text that is not a number becomes "   0".
    return QStringLiteral("%1").arg(year.trimmed().toInt(), 4);
}

// The month name of a row's text: its characters 4 to 18.
QString nombreMes(const QString &mes)
{
    return mes.mid(3, 15);
}

// Each query takes the month differently. Occupation gets the trimmed row text; cost centres get
// the year as an int and the month number; salary level and leaving reasons get the month number
// with the year text; ages get neither. Only the cost-centre query receives columna. A value
// outside the enum returns an empty result.
mdlRH::ByUse consultaDialogo(Dialogo d, const QString &mes, const QString &year, const QString &uso,
                             int columna)
{
    switch (d) {
    case Dialogo::Ocupacion:
        return rh().obtenIndicadorOcupacion(mes.trimmed(), year, uso);
    case Dialogo::Edades:
        return rh().obtenIndicadorEdades(uso);
    case Dialogo::Centros:
        return rh().obtenIndicadorPorCentroCostos(year.trimmed().toInt(), numeroMes(mes), uso,
                                                  columna);
    case Dialogo::NivelSalarial:
        return rh().obtenIndicadorNivelSalarial(numeroMes(mes), year, uso);
    case Dialogo::Motivos:
        return rh().obtenIndicadorMotivosBaja(numeroMes(mes), year, uso);
    }
    return {};
}

// What a print is of, in its header: the year, or the dialog's title line.
ReportVariable tituloReporte(const QString &titulo)
{
    return {QStringLiteral("ZUNT"), QStringLiteral("Titulo.Reporte"),
            EncabezadoReporte::texto(titulo)};
}

QString tituloAyo(const QString &year)
{
    return QStringLiteral("Indicadores del año ") + year.trimmed();
}

// The report of a query: the no-data message only when the database answered
// with no rows (a failure has been shown already).
bool muestra(const mdlRH::ByUse &r, const QString &cPlantilla, const ReportVariables &variables)
{
    // A failed query returns false with no further message from here.
    if (r.failed())
        return false;
    if (!r.query) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // Rewinds so the report reads from the first row. The query is closed whether or not the
    // report was shown, and the result is whatever GeneraFastReports returned.
    r.query->GoTop();
    const bool shown =
        GeneraFastReports(cPlantilla, std::nullopt, ReportSource(r.query.get()), false, variables);
    r.query->Close();
    return shown;
}

} // namespace

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString mensajeSinTipoGrafica()
{
    return QStringLiteral("Configure el tipo de grafica a imprimir");
}

QString tituloTipoGrafica()
{
    return QStringLiteral("Tipo de grafica incorrecto");
}

QString mensajeColumnaMes()
{
    return QStringLiteral("Seleccione la columna a graficar, la columna mes no se puede graficar.");
}

QString mensajeTipoGuardado()
{
    return QStringLiteral("Tipo de gráfica guardado.");
}

QString mensajeSinAyo()
{
    return QStringLiteral("No hay un año con información para consultar.");
}

QString mensajeSinMes()
{
    return QStringLiteral("Seleccione un mes con información.");
}

QString plantillaRelacion()
{
    return QStringLiteral("..\\Freports\\Indicadores.fr3");
}

QString plantillaGrafica()
{
    return QStringLiteral("..\\Freports\\IndicadoresColumnaGraficas.fr3");
}

QStringList encabezados()
{
    return {QStringLiteral("Mes"),
            QStringLiteral("Empleados IM"),
            QStringLiteral("Empleados Actual"),
            QStringLiteral("Empleados Totales"),
            QStringLiteral("Altas"),
            QStringLiteral("Bajas"),
            QStringLiteral("Rotación 1"),
            QStringLiteral("Rotación 2"),
            QStringLiteral("Mod. Salario"),
            QStringLiteral("Mod. Sal. x Var"),
            QStringLiteral("Faltas"),
            QStringLiteral("Incapacidades"),
            QStringLiteral("Total ausentismo"),
            QStringLiteral("Días laborados"),
            QStringLiteral("Índice de Ausentismo"),
            QStringLiteral("$ Tiempo Extra"),
            QStringLiteral("Sueldos"),
            QStringLiteral("% Tiempo Extra"),
            QStringLiteral("Hrs. Tiempo Extra"),
            QStringLiteral("Personal Equivalente"),
            QStringLiteral("$ Lab. Día Descanso"),
            QStringLiteral("% Lab. Día Descanso"),
            QStringLiteral("Hrs. Día Descanso")};
}

QStringList ayos()
{
    QStringList out;
    for (const Row &row : rh().ObtenAyosPeriodos())
        out.append(row.value(0).toString());
    return out;
}

RowSet indicadores(const QString &year)
{
    // A blank year returns no rows without any query, so an empty combo gives an empty browse.
    if (year.trimmed().isEmpty())
        return {};
    return rh().obtenIndicadorMensual(year, QStringLiteral("PANTALLA"), 1).rows;
}

QVariant tipoGrafica()
{
    const Gateway::Rows rows = rh().ObtenTipoGrafica();
    // With no stored row the result is a null QVariant, which graficaColumna treats as no kind.
    // Otherwise column 1 of the first row is returned unchanged.
    if (rows.isEmpty())
        return {};
    return rows.first().value(1);
}

ReportVariables variablesRelacion()
{
    ReportVariables out;
    if (const std::optional<QString> &nombre = appData().oEncabezadoNombre)
        out.append({QStringLiteral("ZUNT"), QStringLiteral("Nombre.Empresa"),
                    EncabezadoReporte::texto(nombre->trimmed())});
    return out + EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                              EncabezadoReporte::Blancos::ComoEstan);
}

bool imprimeRelacion(const ParametrosIndices &p)
{
    if (!ayoValido(p.year))
        return false;
    return muestra(rh().obtenIndicadorMensual(p.year, kReporte, 1), plantillaRelacion(),
                   variablesRelacion() << tituloReporte(tituloAyo(p.year)));
}

bool graficaColumna(const ParametrosIndices &p)
{
    // The checks run in a fixed order: year, stored kind, then the month column. A missing kind is
    // therefore reported even when column 1 is selected, and nothing is queried until all three
    // pass.
    if (!ayoValido(p.year))
        return false;
    const QVariant tipo = tipoGrafica();
    if (tipo.isNull()) {
        MsgStop(mensajeSinTipoGrafica(), tituloTipoGrafica());
        return false;
    }
    if (p.columna == 1) {
        MsgInfo(mensajeColumnaMes());
        return false;
    }
    // Example: column 5 with kind 3 stored sends Imprime.Columna "5" and Imprime.Grafica "3", and
    // queries with columna 5.
    ReportVariables variables = variablesRelacion();
    variables.append(
        {QStringLiteral("REPORTE"), QStringLiteral("Imprime.Columna"), QString::number(p.columna)});
    variables.append(
        {QStringLiteral("ZUNT"), QStringLiteral("Imprime.Grafica"), tipo.toString().trimmed()});
    variables.append(tituloReporte(tituloAyo(p.year)));
    return muestra(rh().obtenIndicadorMensual(p.year, kReporte, p.columna), plantillaGrafica(),
                   variables);
}

bool usaMes(Dialogo d)
{
    return d != Dialogo::Edades;
}

QString titulo(Dialogo d, const QString &mes, const QString &year)
{
    switch (d) {
    case Dialogo::Ocupacion:
        return QStringLiteral("Indicadores por ocupacion  del mes de ") + nombreMes(mes) +
               QStringLiteral(" del ") + ayoCuatro(year);
    case Dialogo::Edades:
        return QStringLiteral("Indicadores por edades");
    case Dialogo::Centros:
        return QStringLiteral("Indicadores del mes de  ") + mes.mid(3, 20).trimmed() +
               QStringLiteral(" del ") + ayoCuatro(year);
    case Dialogo::NivelSalarial:
        return QStringLiteral("Indicadores por nivel salarial del mes de ") + nombreMes(mes) +
               QStringLiteral(" del ") + ayoCuatro(year);
    case Dialogo::Motivos:
        return QStringLiteral("Bajas registradas en el mes de ") + nombreMes(mes) +
               QStringLiteral(" del ") + ayoCuatro(year);
    }
    return {};
}

RowSet filas(Dialogo d, const QString &mes, const QString &year)
{
    // A month dialog with a month outside 1 to 12, or a blank year, gets no rows and no message.
    // The ages dialog is queried regardless.
    if (usaMes(d)) {
        const int n = numeroMes(mes);
        if (n < 1 || n > 12 || year.trimmed().isEmpty())
            return {};
    }
    return consultaDialogo(d, mes, year, kPantalla, 1).rows;
}

QString plantilla(Dialogo d)
{
    switch (d) {
    case Dialogo::Ocupacion:
        return QStringLiteral("..\\Freports\\IndicadoresOcupacion.fr3");
    case Dialogo::Edades:
        return QStringLiteral("..\\Freports\\IndicadoresEdades.fr3");
    case Dialogo::Centros:
        return plantillaRelacion();
    case Dialogo::NivelSalarial:
        return QStringLiteral("..\\Freports\\IndicadoresNivelSalarial.fr3");
    case Dialogo::Motivos:
        return QStringLiteral("..\\Freports\\IndicadoresBajas.fr3");
    }
    return {};
}

bool imprime(Dialogo d, const QString &mes, const QString &year, int columna)
{
    // Only month dialogs are validated, year before month, so at most one message shows.
    if (usaMes(d) && (!ayoValido(year) || !mesValido(mes)))
        return false;
    ReportVariables variables = EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                                             EncabezadoReporte::Blancos::ComoEstan);
    // Cost centres pass the browse's selected tag as Imprime.Columna. Leaving reasons repeat their
    // title as Imprime.Titulo in the REPORTE group, besides the Titulo.Reporte that every dialog
    // gets.
    if (d == Dialogo::Centros)
        variables.append({QStringLiteral("REPORTE"), QStringLiteral("Imprime.Columna"),
                          QString::number(columna)});
    else if (d == Dialogo::Motivos)
        variables.append({QStringLiteral("REPORTE"), QStringLiteral("Imprime.Titulo"),
                          EncabezadoReporte::texto(titulo(d, mes, year))});
    variables.append(tituloReporte(titulo(d, mes, year)));
    // The cost centres' report always asks for the second column.
    const int columnaConsulta = d == Dialogo::Centros ? 2 : 1;
    return muestra(consultaDialogo(d, mes, year, kReporte, columnaConsulta), plantilla(d),
                   variables);
}

bool guardaTipoGrafica(int tipo)
{
    // A refused save returns false without a message from here. The info message follows only a
    // successful store.
    if (!rh().cabiaTipoGrafica(tipo))
        return false;
    MsgInfo(mensajeTipoGuardado());
    return true;
}

} // namespace Indices
