// indices and indicador: the statistical-indices folder without its page. Both
// need --usuario with the permission of the "Índices y Estadísticas" button
// (E1) and --empresas.
//
//   indices [--year AAAA] [--grafica 2-23] --pdf FILE
//       the year's table as "Imprimir Relación" prints it, or with --grafica
//       the chart of that column (its position in the table, 2 "Empleados IM"
//       to 23 "Hrs. Día Descanso") in the chart kind stored for the company;
//       without --year, the newest operating year, as the page opens.
//   indicador --dialogo ocupacion|edades|centros|nivel|motivos [--year AAAA]
//             [--mes 1-12] [--columna 1-23] --pdf FILE
//       a dialog's print for the month's row of the year (by default the first,
//       as the page opens); --columna is the cost-centre browse's column.

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/indices/Indices.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

using Cli::PdfFilePresenter;

CliSesion::Permiso permiso()
{
    return CliSesion::Permiso{QStringLiteral("E"), QStringLiteral("E1"),
                              QStringLiteral("este reporte")};
}

// The year asked for, or the newest the companies have; empty (after the
// message) when they have none.
QString ayoElegido(const std::optional<int> &pedido)
{
    if (pedido)
        return QString::number(*pedido);
    const QStringList ayos = Indices::ayos();
    if (ayos.isEmpty()) {
        MsgStop(Indices::mensajeSinAyo(), Indices::tituloAtencion());
        return QString();
    }
    return ayos.first();
}

// The month text of the year's row for the month ("03 Marzo"), as the page's
// current row gives it; empty (after the message) when the year has no such row.
QString mesElegido(const QString &year, int mes)
{
    for (const Row &row : Indices::indicadores(year)) {
        const QString texto = row.value(0).toString();
        if (texto.left(2).toInt() == mes)
            return texto;
    }
    MsgStop(Indices::mensajeSinMes(), Indices::tituloAtencion());
    return QString();
}

// Reads an optional number option; false after the usage message.
bool numeroOpcional(const QString &option, const QString &value, int lo, int hi,
                    std::optional<int> &out)
{
    if (value.isEmpty())
        return true;
    out = Cli::numero(option, value, lo, hi);
    return out.has_value();
}

int escribe(const QString &pdf, const std::function<bool()> &imprime)
{
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!imprime() || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

int verbIndices(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString year = reader.option(QStringLiteral("--year"));
    const QString grafica = reader.option(QStringLiteral("--grafica"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));
    std::optional<int> ayo;
    std::optional<int> columna;
    if (!numeroOpcional(QStringLiteral("--year"), year, 1900, 9999, ayo) ||
        !numeroOpcional(QStringLiteral("--grafica"), grafica, 1, 23, columna))
        return 2;

    if (!CliSesion::inicia(true, permiso()))
        return CliSesion::codigoFallo();

    ParametrosIndices p;
    p.year = ayoElegido(ayo);
    if (p.year.isEmpty())
        return 1;
    p.columna = columna.value_or(1);
    return escribe(
        pdf, [&] { return columna ? Indices::graficaColumna(p) : Indices::imprimeRelacion(p); });
}

int verbIndicador(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString dialogo = reader.option(QStringLiteral("--dialogo"));
    const QString year = reader.option(QStringLiteral("--year"));
    const QString mes = reader.option(QStringLiteral("--mes"));
    const QString columnaTexto = reader.option(QStringLiteral("--columna"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (dialogo.isEmpty())
        return Cli::usage(QStringLiteral("Indique --dialogo."));
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique --pdf ARCHIVO."));
    // In the order of Indices::Dialogo.
    const auto at = Cli::eleccion(QStringLiteral("--dialogo"), dialogo,
                                  {QStringLiteral("ocupacion"), QStringLiteral("edades"),
                                   QStringLiteral("centros"), QStringLiteral("nivel"),
                                   QStringLiteral("motivos")});
    if (!at)
        return 2;
    const auto d = static_cast<Indices::Dialogo>(*at);
    std::optional<int> ayo;
    std::optional<int> numeroMes;
    std::optional<int> columna;
    if (!numeroOpcional(QStringLiteral("--year"), year, 1900, 9999, ayo) ||
        !numeroOpcional(QStringLiteral("--mes"), mes, 1, 12, numeroMes) ||
        !numeroOpcional(QStringLiteral("--columna"), columnaTexto, 1, 23, columna))
        return 2;

    if (!CliSesion::inicia(true, permiso()))
        return CliSesion::codigoFallo();

    const QString elegido = ayoElegido(ayo);
    if (elegido.isEmpty())
        return 1;
    QString textoMes;
    if (Indices::usaMes(d)) {
        textoMes = mesElegido(elegido, numeroMes.value_or(1));
        if (textoMes.isEmpty())
            return 1;
    }
    return escribe(pdf,
                   [&] { return Indices::imprime(d, textoMes, elegido, columna.value_or(1)); });
}

} // namespace

void registraVerbosIndicesEstadisticas()
{
    Cli::registraVerbo(
        {"indices",
         "indices [--year AAAA] [--grafica 2-23] --pdf ARCHIVO\n"
         "                           los índices de recursos humanos del año por mes, como\n"
         "                           \"Imprimir Relación\" de la carpeta \"Índices y\n"
         "                           Estadísticas\", o con --grafica la gráfica de esa columna\n"
         "                           en el tipo guardado; sin --year, el año más reciente\n"
         "                           (--usuario con el permiso E1, Indices y Estadisticas, y\n"
         "                           --empresas)",
         verbIndices});
    Cli::registraVerbo(
        {"indicador",
         "indicador --dialogo ocupacion|edades|centros|nivel|motivos [--year AAAA]\n"
         "                           [--mes 1-12] [--columna 1-23] --pdf ARCHIVO\n"
         "                           la relación de un indicador del mes (por omisión el\n"
         "                           primero del año), como su ventana en \"Índices y\n"
         "                           Estadísticas\" (--usuario con el permiso E1, Indices y\n"
         "                           Estadisticas, y --empresas)",
         verbIndicador});
}
