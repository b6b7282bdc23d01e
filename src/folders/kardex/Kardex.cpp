/*
 * Builds one person's record card from the HR gateway, for both the page and the command line.
 * trabajadores lists the people, and afiliacionDeCodigo turns a company and code into the person's
 * social security number. ficha turns the person's employment rows into field texts, and carga
 * gathers those fields plus the histories of a month range. periodo fills a year of 0 from the
 * newest operating year, and revisaPeriodo rejects a range that ends before it starts; imprime
 * runs both checks before imprimeKardex, which opens the nine report queries, hands them to the
 * report generator and then closes them.
 */
#include "folders/kardex/Kardex.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlRH.h"
#include "output/report/EncabezadoReporte.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kardex {
namespace {

// Every gateway query takes one of these two texts as its first argument: screen queries feed the
// page's grids, report queries feed the printed card.
const QString kPantalla = QStringLiteral("Pantalla");
const QString kReporte = QStringLiteral("Reporte");

using Modulos::rh;

// A null column gives the empty text; anything else is converted and loses its leading and
// trailing spaces.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Dates as the session shows them (day/month/four-digit year once an HR query
// ran); an empty column gives the empty date.
QString fecha(const QVariant &v)
{
    // QDate and QDateTime values are used as they are. Any other non-null value is read from its
    // first ten characters as an ISO date, so "2024-03-15 00:00:00" gives 15 March 2024. Text that
    // cannot be read leaves the date invalid, just as a null column does.
    QDate d;
    if (v.metaType().id() == QMetaType::QDate)
        d = v.toDate();
    else if (v.metaType().id() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else if (!v.isNull())
        d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    return SessionFormat::formatDate(d);
}

// A number shown in a fixed width, padded with zeros; empty when the column
// is; a text that is no whole number shows as it is.
QString ceros(const QVariant &v, int width)
{
    // For example, "123" at width 6 gives "000123", while "-5" or "12A" come back unchanged.
    // Padding never cuts, so 1234567 at width 5 stays "1234567".
    const QString t = texto(v);
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return t;
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString decimales(const QVariant &v)
{
    // The value always has two decimals and no grouping: 1234.5 gives "1234.50". A null column
    // gives the empty text rather than "0.00".
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

} // namespace

QString plantilla()
{
    return QStringLiteral("Kardex.fr3");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString preguntaDetalle()
{
    return QStringLiteral("¿ Deseas imprimir el detalle de las percepciones y deducciones ?");
}

QString mensajeSinTrabajador()
{
    return QStringLiteral("Seleccione un trabajador de la lista.");
}

QString mensajeNoEncontrado(const QString &afiliacion)
{
    return QStringLiteral("No se encontró al trabajador con N.S.S. %1 en las empresas elegidas.")
        .arg(afiliacion.trimmed());
}

QString mensajeCodigoNoEncontrado(int codigo, int empresa)
{
    return QStringLiteral("No se encontró al trabajador %1 de la empresa %2 en las empresas "
                          "elegidas.")
        .arg(codigo)
        .arg(empresa);
}

QString mensajePeriodo()
{
    return QStringLiteral("El mes inicial es posterior al mes final; corrija el periodo.");
}

QStringList years()
{
    QStringList out;
    // Only the first column of each row is kept, trimmed, in the order the gateway returns the
    // rows.
    for (const Row &row : rh().ObtenAyosPeriodos())
        out.append(texto(row.value(0)));
    return out;
}

Periodo periodo(const ParametrosKardex &p)
{
    Periodo r{p.mesInicial, p.mesFinal, p.ayoInicial, p.ayoFinal};
    // A year of 0 takes the first entry of years(). When there are no years, value(0) is empty and
    // toInt gives 0, so the year stays 0. For example, the default parameters with years
    // ["2024","2023"] give January to December of 2024.
    if (r.ayoIni == 0 || r.ayoFin == 0) {
        const int ultimo = years().value(0).toInt();
        if (r.ayoIni == 0)
            r.ayoIni = ultimo;
        if (r.ayoFin == 0)
            r.ayoFin = ultimo;
    }
    return r;
}

QString revisaPeriodo(const Periodo &p)
{
    // Both ends are compared as year*100+month. March 2024 is 202403 and December 2023 is 202312,
    // so that range is refused. A range of one month, with equal ends, passes.
    if (p.ayoIni * 100 + p.mesIni > p.ayoFin * 100 + p.mesFin)
        return mensajePeriodo();
    return QString();
}

QString textoPeriodo(const Periodo &p)
{
    return QStringLiteral("El reporte se genero desde %1 del %2 hasta %3 del %4")
        .arg(SessionFormat::monthName(p.mesIni).toUpper())
        .arg(p.ayoIni)
        .arg(SessionFormat::monthName(p.mesFin))
        .arg(p.ayoFin);
}

RowSet trabajadores()
{
    return rh().obtenTrabajadoresKardex(kPantalla).rows;
}

QString afiliacionDeCodigo(int codigo, int empresa)
{
    // The list has one row per employment, so the same number can appear several times. vistas
    // makes sure each person's employments are asked for only once. Rows with an empty number are
    // skipped, and the first person with an employment matching both company and code wins.
    QStringList vistas;
    for (const Row &row : trabajadores()) {
        if (row.value(1).toInt() != codigo)
            continue;
        const QString nss = texto(row.value(2));
        if (nss.isEmpty() || vistas.contains(nss))
            continue;
        vistas.append(nss);
        // The list names no company: the person's employments do.
        for (const Row &empleo : rh().obtenDatosTrabajadorKardex(kPantalla, nss).rows)
            if (empleo.value(1).toInt() == empresa && empleo.value(2).toInt() == codigo)
                return nss;
    }
    return QString();
}

Ficha ficha(const RowSet &datos)
{
    // With no rows, every field stays empty and variosEmpleos stays false.
    Ficha f;
    if (datos.isEmpty())
        return f;
    const Row &r = datos.first();
    // Columns 13, 14 (padded to six digits) and 15 are joined with dashes. For example, "ABCD",
    // 10190 and "XY1" give "ABCD-010190-XY1".
    f.rfc = texto(r.value(13)) + QLatin1Char('-') + ceros(r.value(14), 6) + QLatin1Char('-') +
            texto(r.value(15));
    f.curp = texto(r.value(19));
    f.afiliacion = texto(r.value(11)) + QLatin1Char('-') + texto(r.value(12));
    f.domicilio = texto(r.value(20));
    f.colonia = texto(r.value(21));
    f.cp = ceros(r.value(23), 5);
    f.fechaNac = fecha(r.value(16));
    f.poblacion = texto(r.value(22));
    f.edoNac = texto(r.value(17));
    f.sexo = texto(r.value(18));
    f.telefono = texto(r.value(24));
    f.numCredito = ceros(r.value(33), 12);
    f.tipoInfo = texto(r.value(34));
    f.porcentaje = decimales(r.value(35));
    f.otorgamiento = fecha(r.value(36));
    f.inicioDesc = fecha(r.value(37));
    f.padre = texto(r.value(39));
    f.madre = texto(r.value(40));

    // With several rows, the first eleven columns of each row go to the grid, and the early return
    // leaves every employment field empty.
    f.variosEmpleos = datos.size() > 1;
    if (f.variosEmpleos) {
        for (const Row &row : datos)
            f.empleos.append(row.mid(0, 11));
        return f;
    }
    f.alta = fecha(r.value(3));
    f.fechaAnt = fecha(r.value(4));
    f.antYears = texto(r.value(26));
    f.edoActual = texto(r.value(0));
    f.sindicalizado = texto(r.value(7));
    // When column 25 is present, its number goes in front of the text of column 5: 3 and "Semanal"
    // give "3-Semanal". A null column 25 gives only the text.
    f.tipoNomina = r.value(25).isNull() ? texto(r.value(5))
                                        : QString::number(r.value(25).toInt()) + QLatin1Char('-') +
                                              texto(r.value(5));
    f.tipoSalario = texto(r.value(6));
    f.horario = texto(r.value(9));
    f.puesto = texto(r.value(8));
    f.departamento = texto(r.value(10));
    f.amortizacion = decimales(r.value(38));
    return f;
}

Tarjeta carga(const QString &afiliacion, const Periodo &p)
{
    Tarjeta t;
    const mdlRH &g = rh();
    t.ficha = ficha(g.obtenDatosTrabajadorKardex(kPantalla, afiliacion).rows);
    t.imss = g.obtenTrabajadoresKardexAvisosImss(kPantalla, afiliacion, p.mesIni, p.mesFin,
                                                 p.ayoIni, p.ayoFin)
                 .rows;
    t.idiomas = g.obtenTrabajadoresKardexIdiomas(kPantalla, afiliacion).rows;
    t.escolaridad = g.obtenTrabajadoresKardexNivelEstudios(kPantalla, afiliacion).rows;
    t.cursos = g.obtenTrabajadoresKardexCursos(kPantalla, afiliacion).rows;
    // A single payments query, with every line and full detail, feeds all three histories through
    // mdlRH::Pagos, so the three always cover the same range.
    const mdlRH::Pagos pagos =
        g.obtenTrabajadoresKardexPagos(kPantalla, afiliacion, p.mesIni, p.mesFin, p.ayoIni,
                                       p.ayoFin, QStringLiteral("T"), QStringLiteral("Det"));
    t.pagos = pagos.todos();
    t.vacaciones = pagos.vacaciones();
    t.ausencias = pagos.ausencias();
    return t;
}

ReportVariables variables(const Periodo &periodo, bool detalle)
{
    // The header's variables come first, then the quoted period text and the detail flag appended
    // to them.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RP,
                                        EncabezadoReporte::Blancos::ComoEstan) +
           ReportVariables{{QStringLiteral("ZUNT"), QStringLiteral("PeriodoDelReporte"),
                            EncabezadoReporte::texto(textoPeriodo(periodo))},
                           {QStringLiteral("ZUNT"), QStringLiteral("Detalle"),
                            detalle ? QStringLiteral("1") : QStringLiteral("0")}};
}

bool imprimeKardex(const QString &afiliacion, const Periodo &p, bool detalle)
{
    const mdlRH &g = rh();
    using Resultado = std::pair<bool, std::unique_ptr<TSQLQuery>>; // failed, the query
    // Turns any gateway result into (failed, query), moving the query out of the result. The query
    // may be null, which the code below treats as a data set without rows.
    const auto resultado = [](auto &&r) { return Resultado(r.failed(), std::move(r.query)); };
    const auto pagos = [&](const char *filtro, const char *det) {
        return resultado(g.obtenTrabajadoresKardexPagos(
            kReporte, afiliacion, p.mesIni, p.mesFin, p.ayoIni, p.ayoFin,
            QString::fromLatin1(filtro), QString::fromLatin1(det)));
    };
    // The nine data sets in the template's order.
    const std::function<Resultado()> pedidos[] = {
        [&] { return resultado(g.obtenDatosTrabajadorKardex(kReporte, afiliacion)); },
        [&] {
            return resultado(g.obtenTrabajadoresKardexAvisosImss(kReporte, afiliacion, p.mesIni,
                                                                 p.mesFin, p.ayoIni, p.ayoFin));
        },
        [&] { return resultado(g.obtenTrabajadoresKardexIdiomas(kReporte, afiliacion)); },
        [&] { return resultado(g.obtenTrabajadoresKardexNivelEstudios(kReporte, afiliacion)); },
        [&] { return resultado(g.obtenTrabajadoresKardexCursos(kReporte, afiliacion)); },
        [&] { return pagos("T", "Det"); },
        [&] { return pagos("V", "Det"); },
        [&] { return pagos("A", "Det"); },
        [&] { return pagos("T", "Tot"); },
    };

    // Every query asked for so far is kept here, including the one that failed, so cierra can
    // close them all on every way out.
    std::vector<std::unique_ptr<TSQLQuery>> abiertas;
    const auto cierra = [&] {
        for (const auto &query : abiertas)
            if (query)
                query->Close();
    };
    // The queries run in the template's order, one after another, and the first failure stops the
    // rest.
    for (const auto &pedido : pedidos) {
        Resultado r = pedido();
        abiertas.push_back(std::move(r.second));
        // The failure was shown already; half a card is not printed, nor more failures asked for.
        if (r.first) {
            cierra();
            return false;
        }
    }
    // The first data set holds the person's employment rows. A null query there means the person
    // has no employment in the chosen companies.
    if (!abiertas.front()) {
        cierra();
        MsgStop(mensajeNoEncontrado(afiliacion), tituloAtencion());
        return false;
    }
    QList<ReportSource> fuentes;
    // Every set, null ones included, becomes a source, so each keeps its position in the template.
    // Open queries are first moved back to their first row.
    for (const auto &query : abiertas) {
        if (query)
            query->GoTop();
        fuentes.append(ReportSource(query.get()));
    }
    // The queries are closed only after the generator returns, so they are still open while it
    // reads them; the generator's result is what the function returns.
    const bool shown =
        GeneraFastReportsMultiple(plantilla(), std::nullopt, fuentes, false, variables(p, detalle));
    cierra();
    return shown;
}

bool imprime(const ParametrosKardex &p)
{
    // The checks run in this order: a person must be chosen, then the range must be sound. Each
    // failure shows its message and prints nothing.
    if (p.afiliacion.trimmed().isEmpty()) {
        MsgStop(mensajeSinTrabajador(), tituloAtencion());
        return false;
    }
    // periodo may ask the gateway for the operating years when a year is 0.
    const Periodo rango = periodo(p);
    const QString problema = revisaPeriodo(rango);
    if (!problema.isEmpty()) {
        MsgStop(problema, tituloAtencion());
        return false;
    }
    return imprimeKardex(p.afiliacion, rango, p.detalle);
}

} // namespace Kardex
