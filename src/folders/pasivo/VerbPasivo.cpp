// pasivo: the labour liability folder without its page, for the jobs of each
// payroll close. The options are the page's controls with the same defaults;
// the same actions check the date and produce the report (to a PDF) or the
// spreadsheet. Needs --usuario with the permission of the "Pasivo Laboral"
// button (C1) and --empresas: the liability is that of the companies chosen in
// the session.
//
//   pasivo [--fecha AAAA-MM-DD|hoy] [--empleados todos|sindicalizados|confianza]
//          [--salario sueldo|integrado|laboral] [--prima si|no] [--veinte-dias si|no]
//          [--indemnizacion si|no] [--mes 30.4|30] (--pdf FILE [--por-centro] | --xls FILE)

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/pasivo/Pasivo.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

using Cli::PdfFilePresenter;

} // namespace

namespace {

// Reads every option with the same defaults as the page, validates all of them, and only then
// opens the session. A bad argument therefore ends with a usage message or exit code 2 before any
// login or database work. Success prints the native path of the written file and returns 0. A
// failed action returns 1.
int verbPasivo(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString fecha = reader.option(QStringLiteral("--fecha"), QStringLiteral("hoy"));
    const QString empleados = reader.option(QStringLiteral("--empleados"), QStringLiteral("todos"));
    const QString salario = reader.option(QStringLiteral("--salario"), QStringLiteral("sueldo"));
    const QString prima = reader.option(QStringLiteral("--prima"), QStringLiteral("si"));
    const QString veinte = reader.option(QStringLiteral("--veinte-dias"), QStringLiteral("si"));
    const QString indemnizacion =
        reader.option(QStringLiteral("--indemnizacion"), QStringLiteral("si"));
    const QString mes = reader.option(QStringLiteral("--mes"), QStringLiteral("30.4"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const QString xls = reader.option(QStringLiteral("--xls"));
    const bool porCentro = reader.flag(QStringLiteral("--por-centro"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    // Equal emptiness means both outputs were given or neither was. Exactly one of --pdf and --xls
    // must be set.
    if (pdf.isEmpty() == xls.isEmpty())
        return Cli::usage(
            QStringLiteral("Indique --pdf ARCHIVO o --xls ARCHIVO (uno de los dos)."));
    if (porCentro && pdf.isEmpty())
        return Cli::usage(QStringLiteral("--por-centro solo se usa con --pdf."));

    using P = ParametrosPasivo;
    P p;
    // "hoy" is accepted in any letter case. Any other value must match yyyy-MM-dd exactly, so a
    // single-digit month or day without its leading zero is rejected as an invalid date.
    if (fecha.compare(QLatin1String("hoy"), Qt::CaseInsensitive) == 0) {
        p.fecha = P::Fecha::Hoy;
    } else {
        p.fecha = P::Fecha::Otra;
        p.otraFecha = QDate::fromString(fecha, QStringLiteral("yyyy-MM-dd"));
        if (!p.otraFecha.isValid())
            return Cli::usage(
                QStringLiteral("--fecha toma una fecha AAAA-MM-DD o hoy, no «%1».").arg(fecha));
    }
    const QStringList siNo{QStringLiteral("si"), QStringLiteral("no")};
    const auto e = Cli::eleccion(
        QStringLiteral("--empleados"), empleados,
        {QStringLiteral("todos"), QStringLiteral("sindicalizados"), QStringLiteral("confianza")});
    if (!e)
        return 2;
    // Cli::eleccion gives the index of the chosen word, and that index is cast straight to the
    // enum. The word lists must therefore stay in the enum's order.
    p.empleados = static_cast<P::Empleados>(*e);
    const auto s = Cli::eleccion(
        QStringLiteral("--salario"), salario,
        {QStringLiteral("sueldo"), QStringLiteral("integrado"), QStringLiteral("laboral")});
    if (!s)
        return 2;
    p.salario = static_cast<P::Salario>(*s);
    const auto pr = Cli::eleccion(QStringLiteral("--prima"), prima, siNo);
    const auto ve = Cli::eleccion(QStringLiteral("--veinte-dias"), veinte, siNo);
    const auto in = Cli::eleccion(QStringLiteral("--indemnizacion"), indemnizacion, siNo);
    const auto me =
        Cli::eleccion(QStringLiteral("--mes"), mes, {QStringLiteral("30.4"), QStringLiteral("30")});
    if (!pr || !ve || !in || !me)
        return 2;
    // In every list, index 0 is "si" or "30.4", so an index of 0 turns the option on.
    p.primaAntiguedad = *pr == 0;
    p.veinteDias = *ve == 0;
    p.indemnizacion = *in == 0;
    p.mes304 = *me == 0;

    // The session checks for the "C1" permission, as the page's button does. The failure code
    // comes from CliSesion.
    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("C"), QStringLiteral("C1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    if (!xls.isEmpty()) {
        // Relative names land in the working folder, as the page's file does.
        const QString target = QDir(Paths::workDir()).absoluteFilePath(xls);
        if (!Pasivo::imprimeExcel(p, target))
            return 1;
        Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    // While the scoped guard lives, the report actions send their preview to this presenter, which
    // writes the PDF instead of showing a window. Success needs both a shown report and a written
    // file. When there are no rows, the report is never shown and no PDF is written.
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    const bool shown = porCentro ? Pasivo::imprimePorCentros(p) : Pasivo::imprimeReporte(p);
    if (!shown || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosPasivo()
{
    // The usage text is indented to line up beneath the verb in the help listing. verbPasivo does
    // the work when "pasivo" is given.
    Cli::registraVerbo(
        {"pasivo",
         "pasivo [--fecha AAAA-MM-DD|hoy] [--empleados todos|sindicalizados|confianza]\n"
         "                           [--salario sueldo|integrado|laboral] [--prima si|no]\n"
         "                           [--veinte-dias si|no] [--indemnizacion si|no] [--mes "
         "30.4|30]\n"
         "                           (--pdf ARCHIVO [--por-centro] | --xls ARCHIVO)\n"
         "                           el pasivo laboral de las empresas elegidas, como la carpeta\n"
         "                           \"Pasivo Laboral\" (--usuario con el permiso C1, Pasivo "
         "Laboral,\n"
         "                           y --empresas)",
         verbPasivo});
}
