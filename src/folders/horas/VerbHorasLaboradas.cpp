// horas: the worked-hours folder without its page. The options are the page's
// controls with the page's defaults (the latest year, its first payroll type,
// the first period in the list's text order); one output: the report to a PDF
// through the template the grouping and print kind choose, or the rows that
// report reads as CSV on standard output. Needs --usuario with the permission
// of the "Horas Laboradas" button (F1) and --empresas: the hours are those of
// the companies chosen in the session.
//
//   horas [--reporte-por horario|horario-cc|centro|puesto] [--desglozado]
//         [--imprimir detalle|total|departamento]
//         [--orden codigo|nombre|puesto|departamento|supervisor-nombre|supervisor-codigo]
//         [--ayo AAAA] [--tipo NN] [--periodo-de N] [--periodo-a N] (--pdf FILE | --csv)

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "folders/horas/HorasLaboradas.h"
#include "folders/recibos/Recibos.h"
#include "output/report/ReportPresenter.h"

#include <QDir>
#include <QRegularExpression>

#include <optional>

namespace {

using P = ParametrosHorasLaboradas;

bool isNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    return digits.match(text).hasMatch();
}

// The list item whose leading number is n, or empty.
QString itemNumero(const QStringList &items, int n)
{
    for (const QString &item : items) {
        if (Recibos::numero(item) == n)
            return item;
    }
    return QString();
}

// The lists' items the options name, checked against the page's lists. An
// option left out takes the page's first item; an empty list leaves its value
// empty, and the folder's own check then refuses it. nullopt after printing
// the message.
std::optional<P> filtro(P p, const QString &ayo, const QString &tipo, const QString &periodoDe,
                        const QString &periodoA)
{
    const QStringList ayos = HorasLaboradas::ayos();
    p.ayo = ayo.isEmpty() ? ayos.value(0) : ayo;
    if (!ayo.isEmpty() && !ayos.contains(ayo)) {
        Cli::err() << QStringLiteral("No hay nóminas del año %1; los años con nóminas son: %2.")
                          .arg(ayo, ayos.join(QStringLiteral(", ")))
                   << Qt::endl;
        return std::nullopt;
    }
    const QStringList tipos = HorasLaboradas::tiposNomina(p.ayo);
    p.tipoNomina = tipo.isEmpty() ? tipos.value(0) : itemNumero(tipos, tipo.toInt());
    if (!tipo.isEmpty() && p.tipoNomina.isEmpty()) {
        Cli::err() << QStringLiteral("No hay nóminas del tipo %1 en %2; los tipos son: %3.")
                          .arg(tipo, p.ayo, tipos.join(QStringLiteral(", ")))
                   << Qt::endl;
        return std::nullopt;
    }
    const QStringList periodos = HorasLaboradas::periodos(p.ayo, p.tipoNomina);
    p.periodoDe = periodoDe.isEmpty() ? periodos.value(0) : itemNumero(periodos, periodoDe.toInt());
    // Without --periodo-a the range is the one period, as the page opens with both lists
    // on their first item.
    p.periodoA = periodoA.isEmpty() ? p.periodoDe : itemNumero(periodos, periodoA.toInt());
    const QString falta = !periodoDe.isEmpty() && p.periodoDe.isEmpty() ? periodoDe
                          : !periodoA.isEmpty() && p.periodoA.isEmpty() ? periodoA
                                                                        : QString();
    if (!falta.isEmpty()) {
        Cli::err() << QStringLiteral("No hay periodo %1 de %2 en %3; los periodos son: %4.")
                          .arg(falta, p.tipoNomina, p.ayo, periodos.join(QStringLiteral(", ")))
                   << Qt::endl;
        return std::nullopt;
    }
    return p;
}

// The rows the report reads, as CSV: the column names, then one line per row;
// decimals with two places.
int escribeCsv(const P &p)
{
    const QString mensaje = HorasLaboradas::revisa(p);
    if (!mensaje.isEmpty()) {
        Cli::err() << mensaje << Qt::endl;
        return 1;
    }
    const HorasLaboradas::Lista l = HorasLaboradas::lista(p);
    if (l.fallo)
        return 1;
    if (l.filas.isEmpty()) {
        Cli::err() << HorasLaboradas::mensajeSinDatos() << Qt::endl;
        return 1;
    }
    Cli::out() << Csv::line(l.columnas) << '\n';
    for (const Row &row : l.filas) {
        QStringList fields;
        for (const QVariant &v : row) {
            if (v.typeId() == QMetaType::Double)
                fields << QString::number(v.toDouble(), 'f', 2);
            else if (v.typeId() == QMetaType::QString)
                fields << Csv::field(v.toString().trimmed());
            else
                fields << Csv::field(v);
        }
        Cli::out() << fields.join(QLatin1Char(',')) << '\n';
    }
    const QString fallo = Cli::flushOut();
    if (!fallo.isEmpty()) {
        Cli::err() << fallo << Qt::endl;
        return 1;
    }
    return 0;
}

int verbHoras(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString reportePor =
        reader.option(QStringLiteral("--reporte-por"), QStringLiteral("horario"));
    const bool desglozado = reader.flag(QStringLiteral("--desglozado"));
    const QString imprimir = reader.option(QStringLiteral("--imprimir"), QStringLiteral("detalle"));
    const QString orden = reader.option(QStringLiteral("--orden"), QStringLiteral("codigo"));
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const QString tipo = reader.option(QStringLiteral("--tipo"));
    const QString periodoDe = reader.option(QStringLiteral("--periodo-de"));
    const QString periodoA = reader.option(QStringLiteral("--periodo-a"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const bool csv = reader.flag(QStringLiteral("--csv"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (pdf.isEmpty() == !csv)
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO o --csv (uno de los dos)."));

    const auto r = Cli::eleccion(QStringLiteral("--reporte-por"), reportePor,
                                 {QStringLiteral("horario"), QStringLiteral("horario-cc"),
                                  QStringLiteral("centro"), QStringLiteral("puesto")});
    const auto i = Cli::eleccion(
        QStringLiteral("--imprimir"), imprimir,
        {QStringLiteral("detalle"), QStringLiteral("total"), QStringLiteral("departamento")});
    const auto o =
        Cli::eleccion(QStringLiteral("--orden"), orden,
                      {QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("puesto"),
                       QStringLiteral("departamento"), QStringLiteral("supervisor-nombre"),
                       QStringLiteral("supervisor-codigo")});
    if (!r || !i || !o)
        return 2;
    for (const auto &[name, value] :
         {std::pair{"--ayo", ayo}, std::pair{"--tipo", tipo}, std::pair{"--periodo-de", periodoDe},
          std::pair{"--periodo-a", periodoA}}) {
        if (!value.isEmpty() && !isNumber(value))
            return Cli::usage(
                QStringLiteral("%1 toma un número, no «%2».").arg(QLatin1String(name), value));
    }
    P p;
    p.reportePor = static_cast<P::ReportePor>(*r);
    p.imprimir = static_cast<P::Imprimir>(*i + 1);
    p.orden = static_cast<P::Orden>(*o + 1);
    // The check box is usable only with the groupings by cost centre or position.
    if (desglozado && !HorasLaboradas::desglozadoHabilitado(p.reportePor, true))
        return Cli::usage(
            QStringLiteral("--desglozado solo se usa con --reporte-por centro o puesto."));
    p.desglozado = desglozado;

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("F"), QStringLiteral("F1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    const std::optional<P> filtrado = filtro(p, ayo, tipo, periodoDe, periodoA);
    if (!filtrado)
        return 1;
    if (csv)
        return escribeCsv(*filtrado);

    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!HorasLaboradas::imprimeReporte(*filtrado) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosHorasLaboradas()
{
    Cli::registraVerbo(
        {"horas",
         "horas [--reporte-por horario|horario-cc|centro|puesto] [--desglozado]\n"
         "                           [--imprimir detalle|total|departamento]\n"
         "                           [--orden codigo|nombre|puesto|departamento|\n"
         "                                    supervisor-nombre|supervisor-codigo]\n"
         "                           [--ayo AAAA] [--tipo NN] [--periodo-de N] [--periodo-a N]\n"
         "                           (--pdf ARCHIVO | --csv)\n"
         "                           las horas laboradas y sus importes de las empresas "
         "elegidas,\n"
         "                           como la carpeta \"Horas Laboradas\" (--usuario con el "
         "permiso F1,\n"
         "                           Horas Laboradas, y --empresas)",
         verbHoras});
}
