/*
 * Builds the receipts folder's data: the filter lists, the list of receipts for a filter, the
 * report variables, and the amount in words. It prints one receipt or the whole list, and exports
 * receipts as PDF files for mailing. A Listado holds the filter and the rows it loaded. Every
 * operation works on one of its rows, addressed by the Col* indexes. To export, exportaRecibos
 * queries each row and adds its receipt to one report batch. It draws the batch as a single PDF,
 * and PdfPorPartes cuts that PDF into one file per receipt, password-protected when config.ini
 * asks for it.
 */
#include "folders/recibos/Recibos.h"

#include "app/mdlEmpresa.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/recibos/PdfProtegido.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"
#include "output/report/GeneraFastReports.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>

namespace Recibos {
namespace {

using Clase = ParametrosRecibos::Clase;

using Modulos::nomina;

QString zunt()
{
    return QStringLiteral("ZUNT");
}

ReportVariable texto(const QString &name, const QString &value)
{
    return {zunt(), name, EncabezadoReporte::texto(value)};
}

QStringList primeraColumna(const RowSet &rows)
{
    QStringList items;
    for (const Row &row : rows)
        items.append(row.value(0).toString().trimmed());
    return items;
}

// The receipt is found by the row's payroll, period, employee code and company, together with the
// filter's year and the number at the front of the filter's payroll type.
mdlNomina::Query consultaRecibo(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    return nomina().obtenReportesRecibo(row.value(ColNomina).toString().trimmed(), l.filtro.ayo,
                                        row.value(ColPeriodo), row.value(ColCodigo),
                                        numero(l.filtro.tipoNomina), row.value(ColEmpresa));
}

// The receipt's lines with earnings and deductions side by side: line i holds
// the i-th earning and the i-th deduction after the receipt's own columns
// (the same on every line), and the fiscal folio is "" when it has none.
ReportSource ladoALado(const TSQLQuery &query)
{
    QStringList columns = query.FieldNames();
    const RowSet &rows = query.allRows();
    // A column the query lacks gives -1. The uuid index is checked before it is written.
    const int tipo = static_cast<int>(columns.indexOf(QStringLiteral("tipo")));
    const int concepto = static_cast<int>(columns.indexOf(QStringLiteral("concepto")));
    const int descripcion = static_cast<int>(columns.indexOf(QStringLiteral("descripcion")));
    const int percepcion = static_cast<int>(columns.indexOf(QStringLiteral("percepcion")));
    const int deduccion = static_cast<int>(columns.indexOf(QStringLiteral("deduccion")));
    const int uuid = static_cast<int>(columns.indexOf(QStringLiteral("uuid")));
    RowSet earnings;
    RowSet deductions;
    // Any row whose tipo is not "D" counts as an earning.
    for (const Row &row : rows)
        (row.value(tipo).toString().trimmed() == QLatin1String("D") ? deductions : earnings)
            .append(row);
    columns << QStringLiteral("p_concepto") << QStringLiteral("p_descripcion")
            << QStringLiteral("p_importe") << QStringLiteral("d_concepto")
            << QStringLiteral("d_descripcion") << QStringLiteral("d_importe");
    RowSet out;
    const qsizetype lines = std::max(earnings.size(), deductions.size());
    for (qsizetype i = 0; i < lines; ++i) {
        // Every line starts as a copy of the first record, so it carries the receipt's own
        // columns.
        Row row = rows.first();
        if (uuid >= 0 && row.value(uuid).isNull())
            row[uuid] = QString();
        if (i < earnings.size())
            row << earnings[i].value(concepto) << earnings[i].value(descripcion)
                << earnings[i].value(percepcion);
        else
            row << QVariant() << QString() << QVariant();
        if (i < deductions.size())
            row << deductions[i].value(concepto) << deductions[i].value(descripcion)
                << deductions[i].value(deduccion);
        else
            row << QVariant() << QString() << QVariant();
        out.append(row);
    }
    return ReportSource(columns, out);
}

// The list's rows with the name of each row's company after its fifteen columns.
ReportSource conNombreEmpresa(const TSQLQuery &query)
{
    QStringList columns = query.FieldNames();
    columns << QStringLiteral("nombre_empresa");
    QHash<QString, QString> names;
    const mdlEmpresa empresas;
    RowSet out;
    for (Row row : query.allRows()) {
        // The company number is right-aligned with spaces to six characters, so "12" becomes "
        // 12". This padded form is the key passed to mdlEmpresa.
        const QString empresa =
            QStringLiteral("%1").arg(row.value(ColEmpresa).toString().trimmed(), 6);
        // Each company's name is asked for only once and then reused for all of its rows.
        if (!names.contains(empresa))
            names.insert(empresa, empresas.obtenDatosEmpresaRecibo(empresa, QStringLiteral("1"))
                                      .toString()
                                      .trimmed());
        row.append(names.value(empresa));
        out.append(row);
    }
    return ReportSource(columns, out);
}

bool filaValida(const Listado &l, int fila)
{
    if (l.vacio()) {
        MsgInfo(mensajeSinLista());
        return false;
    }
    // A code of zero or less, or an index outside the list, means no receipt is selected. Either
    // case shows its own message, separate from the message for an empty list.
    if (fila < 0 || fila >= l.filas.size() || l.filas.at(fila).value(ColCodigo).toLongLong() <= 0) {
        MsgStop(mensajeSinRecibo(), tituloSinRecibo());
        return false;
    }
    return true;
}

QString unidades(int n, bool apocopado)
{
    static const char *const nombres[] = {"",
                                          "UNO",
                                          "DOS",
                                          "TRES",
                                          "CUATRO",
                                          "CINCO",
                                          "SEIS",
                                          "SIETE",
                                          "OCHO",
                                          "NUEVE",
                                          "DIEZ",
                                          "ONCE",
                                          "DOCE",
                                          "TRECE",
                                          "CATORCE",
                                          "QUINCE",
                                          "DIECISÉIS",
                                          "DIECISIETE",
                                          "DIECIOCHO",
                                          "DIECINUEVE",
                                          "VEINTE",
                                          "VEINTIUNO",
                                          "VEINTIDÓS",
                                          "VEINTITRÉS",
                                          "VEINTICUATRO",
                                          "VEINTICINCO",
                                          "VEINTISÉIS",
                                          "VEINTISIETE",
                                          "VEINTIOCHO",
                                          "VEINTINUEVE"};
    // The short forms are used only before a noun: unidades(21, true) gives "VEINTIÚN", while
    // unidades(21, false) gives "VEINTIUNO".
    if (apocopado && n == 1)
        return QStringLiteral("UN");
    if (apocopado && n == 21)
        return QStringLiteral("VEINTIÚN");
    return QString::fromUtf8(nombres[n]);
}

// 0 to 999; apocopado: "UN"/"VEINTIÚN" before a noun ("UN MIL" is never said).
QString ciento(int n, bool apocopado)
{
    // The first three entries of decenas stay empty, because the values 1 to 29 are named whole by
    // unidades.
    static const char *const decenas[] = {"",          "",        "",        "TREINTA", "CUARENTA",
                                          "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char *const centenas[] = {
        "",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
        "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
    // Exactly 100 is "CIEN". From 101 upwards the hundred is "CIENTO": 121 gives "CIENTO
    // VEINTIUNO".
    if (n == 100)
        return QStringLiteral("CIEN");
    QStringList parts;
    if (n >= 100)
        parts << QString::fromLatin1(centenas[n / 100]);
    const int resto = n % 100;
    if (resto > 0 && resto < 30) {
        parts << unidades(resto, apocopado);
    } else if (resto >= 30) {
        QString d = QString::fromLatin1(decenas[resto / 10]);
        if (resto % 10)
            d += QStringLiteral(" Y ") + unidades(resto % 10, apocopado);
        parts << d;
    }
    return parts.join(QLatin1Char(' '));
}

QString enteroConLetra(qint64 n, bool apocopado)
{
    if (n == 0)
        return QStringLiteral("CERO");
    QStringList parts;
    const qint64 millones = n / 1000000;
    const int miles = static_cast<int>((n / 1000) % 1000);
    const int resto = static_cast<int>(n % 1000);
    // One million and one thousand are said without "UN". For example, 1001000 gives "UN MILLÓN
    // MIL" and 21000 gives "VEINTIÚN MIL".
    if (millones == 1)
        parts << QStringLiteral("UN MILLÓN");
    else if (millones > 1)
        parts << enteroConLetra(millones, true) + QStringLiteral(" MILLONES");
    if (miles == 1)
        parts << QStringLiteral("MIL");
    else if (miles > 1)
        parts << ciento(miles, true) + QStringLiteral(" MIL");
    if (resto > 0)
        parts << ciento(resto, apocopado);
    return parts.join(QLatin1Char(' '));
}

} // namespace

QStringList encabezados()
{
    return {QStringLiteral("Nómina"),       QStringLiteral("Periodo"),
            QStringLiteral("Código"),       QStringLiteral("Nombre"),
            QStringLiteral("Inicio"),       QStringLiteral("Cierre"),
            QStringLiteral("Días a Pagar"), QStringLiteral("Total Sueldo"),
            QStringLiteral("Total Perc."),  QStringLiteral("Total Ded."),
            QStringLiteral("Total ISR"),    QStringLiteral("Total IMSS"),
            QStringLiteral("Neto"),         QStringLiteral("Mail"),
            QStringLiteral("Empresa")};
}

QString plantillaRecibo(Clase clase)
{
    return clase == Clase::Ahorro ? QStringLiteral("ReciboQuelvaroFDO.fr3")
                                  : QStringLiteral("ReciboQuelvaro.fr3");
}

QString plantillaLista()
{
    return QStringLiteral("listadoRecibos.fr3");
}

QString mensajeSinLista()
{
    return QStringLiteral("Debe cargar los datos a consultar, aplicar el filto y presionar el "
                          "boton Cargar Recibos");
}

QString mensajeSinRecibo()
{
    return QStringLiteral("No ha seleccionado ningun recibo a imprimir.");
}

QString mensajeConsultaFallida()
{
    return QStringLiteral("No se pudieron leer los datos del recibo: la consulta a la base de "
                          "datos falló.");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString tituloSinRecibo()
{
    return QStringLiteral("Atención!!");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

Banderas banderas(Clase clase)
{
    switch (clase) {
    case Clase::Aguinaldo:
        return {QStringLiteral("AGI"), QString(), QString()};
    case Clase::Ahorro:
        return {QString(), QStringLiteral("FDO"), QString()};
    case Clase::Otro:
        return {QString(), QString(), QStringLiteral("OTR")};
    case Clase::Nomina:
        break;
    }
    return {};
}

int numero(const QString &item)
{
    // The item's two leading characters give the number: "04 Quincenal" gives 4. Text that is not
    // a number gives 0.
    return item.trimmed().left(2).trimmed().toInt();
}

QString abreviatura(const QString &tipoNomina)
{
    static const QStringList codigos = {QStringLiteral("SEM"), QStringLiteral("DEC"),
                                        QStringLiteral("CAT"), QStringLiteral("QNA"),
                                        QStringLiteral("MES"), QStringLiteral("ESP")};
    const QString code = tipoNomina.left(2);
    // Only two leading digits count. "04 Quincenal" gives index 3, "QNA". Codes 00 and 07 to 99
    // give an empty string.
    if (code.size() != 2 || !code.at(0).isDigit() || !code.at(1).isDigit())
        return QString();
    const int n = code.toInt();
    return n >= 1 && n <= codigos.size() ? codigos.at(n - 1) : QString();
}

QString nombreClase(Clase clase)
{
    switch (clase) {
    case Clase::Aguinaldo:
        return QStringLiteral("Aguinaldo");
    case Clase::Ahorro:
        return QStringLiteral("Fondo de Ahorro");
    case Clase::Otro:
        return QStringLiteral("Otro");
    case Clase::Nomina:
        break;
    }
    return QStringLiteral("Nómina");
}

QStringList ayos()
{
    QStringList items;
    for (const Row &row : nomina().obtenAyosRecibos())
        items.append(QStringLiteral("%1").arg(row.value(0).toLongLong(), 4, 10, QLatin1Char('0')));
    return items;
}

QStringList tiposNomina(const QString &ayo)
{
    // Without a year or a type there is nothing to ask for, so the list stays empty and no query
    // runs.
    if (ayo.isEmpty())
        return {};
    return primeraColumna(nomina().obtenTiposnomRecibos(ayo));
}

QStringList periodos(const QString &ayo, const QString &tipo)
{
    if (ayo.isEmpty() || tipo.isEmpty())
        return {};
    return primeraColumna(nomina().obtenPeriodosRecibos(ayo, numero(tipo)));
}

ParametrosRecibos filtroInicial()
{
    ParametrosRecibos p;
    p.ayo = ayos().value(0);
    p.tipoNomina = tiposNomina(p.ayo).value(0);
    p.periodoDe = periodos(p.ayo, p.tipoNomina).value(0);
    // The range starts and ends on the first period.
    p.periodoA = p.periodoDe;
    return p;
}

Listado cargarListado(const ParametrosRecibos &p)
{
    Listado l;
    l.filtro = p;
    // An empty list stands for "no value": nothing is asked with made-up figures.
    if (p.ayo.isEmpty() || p.tipoNomina.isEmpty() || p.periodoDe.isEmpty() || p.periodoA.isEmpty())
        return l;
    const Banderas b = banderas(p.clase);
    // The filter's items are reduced to their leading numbers. The year goes as the text the page
    // shows.
    l.filas = nomina().obtenListadoRecibos(b.agi, b.fdo, b.otr, numero(p.tipoNomina), p.ayo,
                                           numero(p.periodoDe), numero(p.periodoA));
    return l;
}

ReportVariables variablesEmpresa(const QVariant &empresa)
{
    // The company is padded the same way as in conNombreEmpresa. The selectors "1", "3" and "2"
    // give the values of the name, the RFC and the REG_PAT variables.
    const QString numero = QStringLiteral("%1").arg(empresa.toString().trimmed(), 6);
    const mdlEmpresa empresas;
    const auto dato = [&](const char *valor) {
        return empresas.obtenDatosEmpresaRecibo(numero, QLatin1String(valor)).toString().trimmed();
    };
    return {texto(QStringLiteral("Nombre.Empresa"), dato("1")),
            texto(QStringLiteral("RFC.Empresa"), dato("3")),
            texto(QStringLiteral("REG_PAT.Empresa"), dato("2"))};
}

QString importeConLetra(qint64 centavos)
{
    // The sign is set aside and added back as "MENOS". For example, 123456 gives "MIL DOSCIENTOS
    // TREINTA Y CUATRO PESOS 56/100 M.N.".
    const qint64 pesos = std::abs(centavos) / 100;
    const int resto = static_cast<int>(std::abs(centavos) % 100);
    QString letra = enteroConLetra(pesos, true);
    // A whole number of millions takes "DE" before the currency: 2000000 pesos gives "DOS MILLONES
    // DE PESOS 00/100 M.N.".
    if (pesos >= 1000000 && pesos % 1000000 == 0)
        letra += QStringLiteral(" DE");
    letra += pesos == 1 ? QStringLiteral(" PESO ") : QStringLiteral(" PESOS ");
    letra += QStringLiteral("%1/100 M.N.").arg(resto, 2, 10, QLatin1Char('0'));
    return centavos < 0 ? QStringLiteral("MENOS ") + letra : letra;
}

ReportVariables variablesRecibo(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    ReportVariables v = variablesEmpresa(row.value(ColEmpresa));
    v << texto(QStringLiteral("PeriodoDE"), row.value(ColInicio).toString().trimmed())
      << texto(QStringLiteral("PeriodoA"), row.value(ColCierre).toString().trimmed())
      << texto(QStringLiteral("TipoNomina"), QStringLiteral("FDO"))
      << texto(QStringLiteral("NombreNomina"), row.value(ColNomina).toString().trimmed())
      << texto(QStringLiteral("Periodo"), row.value(ColPeriodo).toString().trimmed())
      << texto(QStringLiteral("PaperSize"), QStringLiteral("256"))
      << texto(QStringLiteral("NetoLetra"),
               importeConLetra(qRound64(row.value(ColNeto).toDouble() * 100)));
    return v;
}

namespace {

// What the receipt written for mailing shows beside its company's header.
ReportVariables variablesPeriodoPdf(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    ReportVariables v;
    v << texto(QStringLiteral("PeriodoDE"), row.value(ColInicio).toString().trimmed())
      << texto(QStringLiteral("PeriodoA"), row.value(ColCierre).toString().trimmed())
      << texto(QStringLiteral("TipoNomina"), l.filtro.tipoNomina)
      << texto(QStringLiteral("Nomi"), abreviatura(l.filtro.tipoNomina))
      << texto(QStringLiteral("Periodo"), row.value(ColPeriodo).toString().trimmed())
      << texto(QStringLiteral("NombreNomina"), row.value(ColNomina).toString().trimmed())
      << texto(QStringLiteral("NetoLetra"),
               importeConLetra(qRound64(row.value(ColNeto).toDouble() * 100)));
    return v;
}

} // namespace

ReportVariables variablesReciboPdf(const Listado &l, int fila)
{
    return variablesEmpresa(l.filas.at(fila).value(ColEmpresa)) + variablesPeriodoPdf(l, fila);
}

bool imprimeRecibo(const Listado &l, int fila)
{
    if (!filaValida(l, fila))
        return false;
    const mdlNomina::Query query = consultaRecibo(l, fila);
    // A null query and a query with no records both give the same message about missing data.
    if (!query || query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    const bool shown = GeneraFastReports(plantillaRecibo(l.filtro.clase), std::nullopt,
                                         ladoALado(*query), false, variablesRecibo(l, fila));
    // The query is closed only after the report has been produced from it.
    query->Close();
    return shown;
}

bool imprimeLista(const Listado &l, int fila)
{
    if (l.vacio()) {
        MsgInfo(mensajeSinLista());
        return false;
    }
    const ParametrosRecibos &p = l.filtro;
    const Banderas b = banderas(p.clase);
    const mdlNomina::Query query = nomina().obtenReportesListadoRecibos(
        b.agi, b.fdo, b.otr, numero(p.tipoNomina), p.ayo, numero(p.periodoDe), numero(p.periodoA));
    if (!query || query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    // The row only supplies the company header. An index below the list, such as -1, takes the
    // first row, and an index past the end takes the last row.
    const Row &row = l.filas.at(std::clamp<qsizetype>(fila, 0, l.filas.size() - 1));
    ReportVariables v = variablesEmpresa(row.value(ColEmpresa));
    v << texto(QStringLiteral("Ayo"), p.ayo) << texto(QStringLiteral("TipoNomina"), p.tipoNomina)
      << texto(QStringLiteral("PeriodoInicial"), p.periodoDe)
      << texto(QStringLiteral("PeriodoFinal"), p.periodoA)
      << texto(QStringLiteral("Clase"), nombreClase(p.clase));
    const bool shown =
        GeneraFastReports(plantillaLista(), std::nullopt, conNombreEmpresa(*query), false, v);
    query->Close();
    return shown;
}

namespace {

// Every part that tells one receipt from another, so that no two receipts of
// the list can share a file.
QString claveRecibo(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    // For example, company 3, year 2024, type "04 Quincenal", payroll N, period 12 and code 57
    // give "E3_2024_04QNA_N_P12_57".
    return QStringLiteral("E%1_%2_%3%4_%5_P%6_%7")
        .arg(row.value(ColEmpresa).toString().trimmed(), l.filtro.ayo.trimmed(),
             QStringLiteral("%1").arg(numero(l.filtro.tipoNomina), 2, 10, QLatin1Char('0')),
             abreviatura(l.filtro.tipoNomina), row.value(ColNomina).toString().trimmed(),
             row.value(ColPeriodo).toString().trimmed(), row.value(ColCodigo).toString().trimmed());
}

} // namespace

Result<QString> archivoRecibo(const Listado &l, int fila)
{
    return Paths::reciboCorreo(claveRecibo(l, fila));
}

Result<QString> exportaRecibo(const Listado &l, int fila)
{
    // A single row goes through the batch path, so a lone receipt is written and protected exactly
    // like a receipt in a batch.
    return exportaRecibos(l, {fila}).first();
}

QList<Result<QString>> exportaRecibos(const Listado &l, const QList<int> &filas)
{
    QList<Result<QString>> escritos;
    escritos.reserve(filas.size());
    const Proteccion proteccion = proteccionRecibos();
    std::optional<LoteFastReports> lote;
    // The company's header, asked once for each company of the batch.
    QHash<QString, ReportVariables> empresas;
    struct Pendiente
    {
        qsizetype posicion; // in escritos
        QString archivo;
        std::optional<QString> clave;
    };
    QList<Pendiente> pendientes;
    std::optional<Error> sinColumnaClave;
    for (const int fila : filas) {
        // Each row gets its entry first, so escritos stays in step with filas whatever happens to
        // the row.
        escritos.append(Error{mensajeSinRecibo(), QString()});
        if (!filaValida(l, fila))
            continue;
        const Result<QString> archivo = archivoRecibo(l, fila);
        if (!archivo) {
            MsgStop(archivo.error().message, tituloAtencion());
            escritos.last() = archivo.error();
            continue;
        }
        // An earlier file at this path is removed before anything else is tried. A receipt that
        // fails this time therefore leaves no older file behind.
        if (QFileInfo::exists(*archivo) && !QFile::remove(*archivo)) {
            const Error error{
                QStringLiteral("No se pudo borrar el recibo anterior %1.").arg(*archivo),
                QString()};
            MsgStop(error.message, tituloAtencion());
            escritos.last() = error;
            continue;
        }
        // Once the password column is known to be missing, later rows take the same error without
        // querying the database.
        if (sinColumnaClave) {
            escritos.last() = *sinColumnaClave;
            continue;
        }
        const mdlNomina::Query query = consultaRecibo(l, fila);
        if (query.failed()) {
            // The database's own message has been shown: a query that failed
            // is not a receipt without data.
            escritos.last() = Error{mensajeConsultaFallida(), query.error().message};
            continue;
        }
        if (!query || query->RecCount() == 0) {
            MsgStop(mensajeSinDatos(), tituloAtencion());
            escritos.last() = Error{mensajeSinDatos(), QString()};
            continue;
        }
        // The password, when the receipt goes protected: a value of the receipt's own data.
        std::optional<QString> clave;
        if (proteccion.activa) {
            // The column name is compared with the query's fields regardless of letter case.
            if (!query->FieldNames().contains(proteccion.columna, Qt::CaseInsensitive)) {
                // Said once: the setting is wrong for every receipt alike.
                sinColumnaClave = Error{mensajeSinColumnaClave(proteccion), QString()};
                MsgStop(sinColumnaClave->message, tituloAtencion());
                escritos.last() = *sinColumnaClave;
                continue;
            }
            // The password is read from the first record of the receipt.
            query->GoTop();
            clave = query->FieldGet(proteccion.columna).toString().trimmed();
        }
        // The batch is made at the first receipt that gets this far. It uses the filter's template
        // for every receipt.
        if (!lote)
            lote.emplace(plantillaRecibo(l.filtro.clase));
        const Row &row = l.filas.at(fila);
        const QString empresa = row.value(ColEmpresa).toString().trimmed();
        if (!empresas.contains(empresa))
            empresas.insert(empresa, variablesEmpresa(row.value(ColEmpresa)));
        const bool preparado =
            lote->agrega(ladoALado(*query), empresas.value(empresa) + variablesPeriodoPdf(l, fila));
        query->Close();
        // The entry holds a write error until the file is actually written. A receipt that the
        // batch refused keeps this error.
        escritos.last() =
            Error{QStringLiteral("No se pudo escribir el recibo %1.").arg(*archivo), QString()};
        if (preparado)
            pendientes.append({escritos.size() - 1, *archivo, clave});
    }
    if (pendientes.isEmpty())
        return escritos;
    // All of them drawn in one document, then cut into each receipt's file.
    QList<int> primeras;
    // primeras.at(i) is taken as the first page of the i-th pending receipt.
    const Result<QByteArray> documento = lote->pdf(primeras);
    if (!documento) {
        MsgStop(documento.error().message + QStringLiteral("\n") + documento.error().detail,
                tituloAtencion());
        // If drawing fails, every pending receipt keeps its write error.
        return escritos;
    }
    PdfPorPartes partes(*documento);
    for (qsizetype i = 0; i < pendientes.size(); ++i) {
        const Pendiente &p = pendientes.at(i);
        // The next receipt's first page ends this receipt's range, and the last receipt runs to
        // the end. For example, with primeras {0, 2, 3}, the receipts get pages 0–1, page 2, and
        // pages 3 to the end.
        const int hasta = i + 1 < primeras.size() ? primeras.at(i + 1) : -1;
        const Result<void> escrito = partes.escribe(primeras.at(i), hasta, p.archivo, p.clave);
        if (escrito) {
            // The entry is replaced by the path of the file that was written.
            escritos[p.posicion] = p.archivo;
            continue;
        }
        // A receipt to be protected that could not be never goes out open.
        MsgStop(escrito.error().message, tituloAtencion());
        escritos[p.posicion] = escrito.error();
    }
    return escritos;
}

} // namespace Recibos
