// incidencias: the incident history folder without its page. The options are
// the page's controls with the page's defaults (the first year and concept of
// the lists, the boxes unticked); one action: the list as CSV or the printed
// list to a PDF. Needs --usuario with the permission of the "Historico de
// Incidencias" button (I1) and --empresas: the incidents are those of the
// companies chosen in the session.
//
//   incidencias [--ayo AAAA] [--todos-ayos] [--concepto N] [--todos-conceptos]
//               (--csv | --pdf FILE)

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "folders/incidencias/Incidencias.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

// The list as CSV: the grid's headings, then one line per incident; dates as
// AAAA-MM-DD, texts without their padding.
void escribeLista(const RowSet &filas)
{
    Cli::out() << Csv::line(Incidencias::encabezados()) << '\n';
    for (const Row &row : filas) {
        QStringList fields;
        for (int c = 0; c < Incidencias::NumColumnas; ++c) {
            const QVariant v = row.value(c);
            fields << Csv::field(v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed())
                                                                  : v);
        }
        Cli::out() << fields.join(QLatin1Char(',')) << '\n';
    }
}

// The list item whose number is n, or empty; items are listed trimmed in a message.
QString itemNumero(const QStringList &items, int n)
{
    for (const QString &item : items) {
        if (item.trimmed() == QString::number(n))
            return item;
    }
    return QString();
}

QString lista(const QStringList &items)
{
    QStringList trimmed;
    for (const QString &item : items)
        trimmed << item.trimmed();
    return trimmed.join(QStringLiteral(", "));
}

int verbIncidencias(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const bool todosAyos = reader.flag(QStringLiteral("--todos-ayos"));
    const QString concepto = reader.option(QStringLiteral("--concepto"));
    const bool todosConceptos = reader.flag(QStringLiteral("--todos-conceptos"));
    const bool csv = reader.flag(QStringLiteral("--csv"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (csv == !pdf.isEmpty())
        return Cli::usage(QStringLiteral("Indique una acción: --csv o --pdf ARCHIVO."));
    std::optional<int> ayoNumero;
    std::optional<int> conceptoNumero;
    if (!ayo.isEmpty() && !(ayoNumero = Cli::numero(QStringLiteral("--ayo"), ayo)))
        return 2;
    if (!concepto.isEmpty() &&
        !(conceptoNumero = Cli::numero(QStringLiteral("--concepto"), concepto)))
        return 2;

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("I"), QStringLiteral("I1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    // The lists as the page fills them; a value asked for must be one of their items.
    ParametrosIncidencias p;
    p.todosAyos = todosAyos;
    p.todosConceptos = todosConceptos;
    const QStringList conceptos = Incidencias::itemsConceptos();
    const QStringList ayos = Incidencias::itemsAyos();
    p.concepto = conceptoNumero ? itemNumero(conceptos, *conceptoNumero) : conceptos.value(0);
    p.ayo = ayoNumero ? itemNumero(ayos, *ayoNumero) : ayos.value(0);
    if (ayoNumero && p.ayo.isEmpty()) {
        Cli::err()
            << QStringLiteral("No hay año de operación %1; los años son: %2.").arg(ayo, lista(ayos))
            << Qt::endl;
        return 1;
    }
    if (conceptoNumero && p.concepto.isEmpty()) {
        Cli::err() << QStringLiteral("No hay incidencias del concepto %1; los conceptos son: %2.")
                          .arg(concepto, lista(conceptos))
                   << Qt::endl;
        return 1;
    }

    if (csv) {
        const Incidencias::Consulta c = Incidencias::CargaIncidencias(p);
        if (!c.realizada)
            return 1;
        // The command's end checks that the list reached standard output whole.
        escribeLista(c.filas);
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!Incidencias::imprimeReporte(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosHistoricoIncidencias()
{
    Cli::registraVerbo(
        {"incidencias",
         "incidencias [--ayo AAAA] [--todos-ayos] [--concepto N] [--todos-conceptos]\n"
         "                           (--csv | --pdf ARCHIVO)\n"
         "                           el histórico de incidencias de las empresas elegidas, como\n"
         "                           la carpeta \"Historico de Incidencias\": la lista en CSV o "
         "en\n"
         "                           PDF (--usuario con el permiso I1, y --empresas)",
         verbIncidencias});
}
