// nomina-reportes: the payroll reports folder without its page. --reporte
// chooses the report as the page's list does; one option per control the
// report uses, with the page's defaults (the first year, payroll type, period
// and month the lists offer; only the lists the report reads are asked for);
// the same actions check and produce the report (to a PDF) or the
// spreadsheet. Needs --usuario with the permission of the "Reportes Varios"
// button (D1) and --empresas.

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/reportes/Reportes.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>

#include <optional>

namespace {

using P = ParametrosReportes;

using Cli::PdfFilePresenter;

// The first item of a list, or the value asked for.
std::optional<int> listValue(const QString &option, const QString &value, const QStringList &items)
{
    // An option given on the command line wins and goes through Cli::numero, whose empty result
    // makes the caller exit with 2. Without it, the first item of the list is read through
    // Reportes::numeroLista. An empty list gives 0, and so does the empty list that callers pass
    // when the report does not read that list.
    if (!value.isEmpty())
        return Cli::numero(option, value);
    return items.isEmpty() ? 0 : Reportes::numeroLista(items.first());
}

// Reads every option first, then checks them, opens the session, fills in the lists the report
// reads and produces the output. Returns 0 on success and 1 when producing the report or its file
// fails. Returns 2 when a value could not be read. Other refusals return whatever Cli::usage or
// CliSesion::codigoFallo give.
int verbReportes(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString reporte = reader.option(QStringLiteral("--reporte"));
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const QString tipoNomina = reader.option(QStringLiteral("--tipo-nomina"));
    const QString periodo = reader.option(QStringLiteral("--periodo"));
    const QString periodo2 = reader.option(QStringLiteral("--periodo-final"));
    const QString mes = reader.option(QStringLiteral("--mes"));
    const QString del = reader.option(QStringLiteral("--del"), QStringLiteral("2024-02-01"));
    const QString al = reader.option(QStringLiteral("--al"), QStringLiteral("2024-02-01"));
    const QString nominas = reader.option(QStringLiteral("--nominas"), QStringLiteral("todas"));
    const QString tipo = reader.option(QStringLiteral("--tipo"));
    const QString activo = reader.option(QStringLiteral("--activo"), QStringLiteral("no"));
    const bool detallePeriodo = reader.flag(QStringLiteral("--detalle-por-periodo"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const QString xls = reader.option(QStringLiteral("--xls"));
    const QString xlsx = reader.option(QStringLiteral("--xlsx"));
    // A malformed option and any argument left unread are both refused before any value is
    // converted or any session is opened.
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());

    P p;
    const auto n = Cli::numero(QStringLiteral("--reporte"), reporte);
    if (!n)
        return 2;
    if (!Reportes::reporteValido(*n))
        return Cli::usage(
            QStringLiteral("--reporte toma un número del 1 al 12, no «%1».").arg(reporte));
    p.reporte = *n;
    // Each report has one output: the workbook (6), a sheet (9, 11) or a PDF.
    const QString salida = p.reporte == 6                      ? QStringLiteral("--xlsx")
                           : p.reporte == 9 || p.reporte == 11 ? QStringLiteral("--xls")
                                                               : QStringLiteral("--pdf");
    // Of the three output options, exactly the one named by salida must be given. The test fires
    // when that one is empty or when any other one is present. For report 9, salida is --xls, so
    // adding --pdf makes valor non-empty while opcion differs; false equals false and usage is
    // returned.
    const QList<std::pair<QString, QString>> salidas{{QStringLiteral("--pdf"), pdf},
                                                     {QStringLiteral("--xls"), xls},
                                                     {QStringLiteral("--xlsx"), xlsx}};
    for (const auto &[opcion, valor] : salidas)
        if (valor.isEmpty() == (opcion == salida))
            return Cli::usage(QStringLiteral("El reporte %1 se escribe con %2 ARCHIVO.")
                                  .arg(p.reporte)
                                  .arg(salida));
    // An absent --tipo is read as general, but the raw tipo stays empty. That way the fixed-type
    // check below can tell whether the user asked for a type at all.
    const auto t =
        Cli::eleccion(QStringLiteral("--tipo"), tipo.isEmpty() ? QStringLiteral("general") : tipo,
                      {QStringLiteral("general"), QStringLiteral("departamentos")});
    const auto a =
        Cli::eleccion(QStringLiteral("--activo"), activo,
                      {QStringLiteral("no"), QStringLiteral("solo"), QStringLiteral("agregar")});
    const auto d1 = Cli::fecha(QStringLiteral("--del"), del);
    const auto d2 = Cli::fecha(QStringLiteral("--al"), al);
    if (!t || !a || !d1 || !d2)
        return 2;
    const Reportes::Controles &c = Reportes::controles(p.reporte);
    // A report whose type is fixed takes that type whatever --tipo says. Otherwise the choice's
    // position plus one gives the enum value, so general (position 0) becomes TipoReporte value 1
    // and departamentos becomes 2.
    p.tipoReporte = c.fija == Reportes::TipoReporteFijo::General ? P::TipoReporte::General
                    : c.fija == Reportes::TipoReporteFijo::PorDepartamentos
                        ? P::TipoReporte::PorDepartamentos
                        : static_cast<P::TipoReporte>(*t + 1);
    // "Tipo de Reporte" is fixed (and disabled) for reports 3 and 5.
    if (!tipo.isEmpty() && c.tipoReporte == Reportes::Estado::Deshabilitado &&
        *t != static_cast<int>(p.tipoReporte) - 1)
        return Cli::usage(
            QStringLiteral("El reporte %1 no toma --tipo %2.").arg(p.reporte).arg(tipo));
    // The same shift as the type: no, solo and agregar become Activo values 1, 2 and 3.
    p.activo = static_cast<P::Activo>(*a + 1);
    p.detallePorPeriodo = detallePeriodo;
    p.del = *d1;
    p.al = *d2;
    // Anything other than todas (in any letter case) clears todas and sets one flag per listed
    // code, so ord,vac sets positions 0 and 2. A todas inside the list, as in ord,todas, sets
    // todas back, and the flags already set stay set.
    if (nominas.compare(QLatin1String("todas"), Qt::CaseInsensitive) != 0) {
        p.todas = false;
        const QStringList codigos{QStringLiteral("ord"), QStringLiteral("fin"),
                                  QStringLiteral("vac"), QStringLiteral("val"),
                                  QStringLiteral("ptu"), QStringLiteral("agi"),
                                  QStringLiteral("otr")};
        for (const QString &kind : nominas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto k = Cli::eleccion(QStringLiteral("--nominas"), kind.trimmed(),
                                         codigos + QStringList{QStringLiteral("todas")});
            if (!k)
                return 2;
            if (*k < P::kNominas)
                p.nominas.at(static_cast<size_t>(*k)) = true;
            else
                p.todas = true;
        }
    }
    // Naming a period or a month switches the selection to a single period or to one month.
    // Without them these fields keep the defaults of ParametrosReportes.
    if (!periodo.isEmpty())
        p.periodos = P::Periodos::Uno;
    if (!mes.isEmpty())
        p.porMes = P::Mes::PorMes;

    // The session opens only after every option has been checked, so usage errors are reported
    // before it starts. The permission asked for is that of the D1 button.
    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("D"), QStringLiteral("D1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    // The lists the report reads, and only those, with the page's first items
    // unless the options say: asked for as the page asks while it sets a
    // report up, under the report number 0.
    const auto lee = [&c](Reportes::Lista lista) { return c.listas.contains(lista); };
    // --ayo is parsed here with no list, so an absent year is 0 until the block below. That block
    // reads the years only when the report uses them, and takes the first item as a number.
    const auto y = listValue(QStringLiteral("--ayo"), ayo, {});
    if (!y)
        return 2;
    p.ayo = *y;
    if (ayo.isEmpty() && lee(Reportes::Lista::Ayos)) {
        const QStringList ayos = Reportes::itemsAyos();
        p.ayo = ayos.isEmpty() ? 0 : ayos.first().toInt();
    }
    // The payroll type list depends on the year just settled. It is fetched only when
    // --tipo-nomina is absent and the report reads that list.
    const auto tn = listValue(QStringLiteral("--tipo-nomina"), tipoNomina,
                              tipoNomina.isEmpty() && lee(Reportes::Lista::TiposNomina)
                                  ? Reportes::itemsTiposNomina(p.ayo, 0)
                                  : QStringList());
    if (!tn)
        return 2;
    p.tipoNomina = *tn;
    // One list feeds both period bounds. With neither option, both bounds take its first item.
    // With only --periodo, the final bound takes the same number, so --periodo 5 yields periodo
    // and periodo2 both equal to 5.
    const QStringList periodos = periodo.isEmpty() && lee(Reportes::Lista::Periodos)
                                     ? Reportes::itemsPeriodos(p.tipoNomina, p.ayo, 0)
                                     : QStringList();
    const auto pe = listValue(QStringLiteral("--periodo"), periodo, periodos);
    const auto pf = listValue(QStringLiteral("--periodo-final"),
                              periodo2.isEmpty() ? periodo : periodo2, periodos);
    if (!pe || !pf)
        return 2;
    p.periodo = *pe;
    p.periodo2 = *pf;
    // Unlike the other lists, the month is kept as the list's text, not as a number. When the
    // report does not read months, --mes is copied as given, possibly empty.
    if (mes.isEmpty() && lee(Reportes::Lista::Meses)) {
        const QStringList meses = Reportes::itemsMeses(p.ayo);
        p.mes = meses.isEmpty() ? QString() : meses.first();
    } else {
        p.mes = mes;
    }

    // Reports 6, 9 and 11 write their spreadsheet straight to the path. The output check above
    // leaves only one of --xls and --xlsx set, so the empty one is skipped. Relative names resolve
    // against Paths::workDir().
    if (salida != QLatin1String("--pdf")) {
        const QString target = QDir(Paths::workDir()).absoluteFilePath(xls.isEmpty() ? xlsx : xls);
        if (!Reportes::imprime(p, target))
            return 1;
        Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    // The presenter receives the report's output while scoped lives. Success needs both
    // Reportes::imprime to succeed and the presenter to report its file written.
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!Reportes::imprime(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

// Registers the verb's name, its usage text and verbReportes as the function that runs it.
void registraVerbosReportes()
{
    Cli::registraVerbo(
        {"nomina-reportes",
         "nomina-reportes --reporte N [--ayo AAAA] [--tipo-nomina N] [--periodo N]\n"
         "                           [--periodo-final N] [--mes M] [--del AAAA-MM-DD]\n"
         "                           [--al AAAA-MM-DD] [--nominas "
         "todas|ord,fin,vac,val,ptu,agi,otr]\n"
         "                           [--tipo general|departamentos] [--activo no|solo|agregar]\n"
         "                           [--detalle-por-periodo] (--pdf ARCHIVO | --xls ARCHIVO\n"
         "                           | --xlsx ARCHIVO)\n"
         "                           los reportes de nómina de la carpeta \"Reportes Varios\":\n"
         "                           --xlsx para el 6, --xls para el 9 y el 11, --pdf los demás\n"
         "                           (--usuario con el permiso D1, Reportes Varios, y --empresas)",
         verbReportes});
}
