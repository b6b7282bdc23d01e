// auditoria: the salary audit folder without its page. The options are the
// page's controls with the page's defaults (salary, the latest year and its
// first payroll type, 4 July 2012 to 4 July 2012, all employees); one action:
// the list as CSV, the printed audit to a PDF or the spreadsheet. Needs
// --usuario with the permission of the "Auditoría de Sueldos" button (J1) and
// --empresas: the audit is that of the companies chosen in the session.
//
//   auditoria [--variacion sueldo|sdi] [--ayo AAAA] [--tipo NN] [--de AAAA-MM-DD]
//             [--a AAAA-MM-DD] [--trabajador activo|baja|todos]
//             [--tipo-trabajador sindicalizado|confianza|todos]
//             (--csv | --pdf FILE | --xls FILE)

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "core/SessionFormat.h"
#include "folders/auditoria/Auditoria.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

// The list as CSV: the grid's headings, then one line per change; amounts
// with their two decimals, dates as AAAA-MM-DD.
void escribeLista(const RowSet &filas)
{
    Cli::out() << Csv::line(Auditoria::encabezados()) << '\n';
    for (const Row &row : filas) {
        QStringList fields;
        for (int c = 0; c < Auditoria::NumColumnas; ++c) {
            const QVariant v = row.value(c);
            if ((c == Auditoria::ColAnterior || c == Auditoria::ColActual) && !v.isNull())
                fields << QString::number(v.toDouble(), 'f', 2);
            else if (v.typeId() == QMetaType::QString)
                fields << Csv::field(v.toString().trimmed());
            else
                fields << Csv::field(v);
        }
        Cli::out() << fields.join(QLatin1Char(',')) << '\n';
    }
}

int verbAuditoria(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString variacion =
        reader.option(QStringLiteral("--variacion"), QStringLiteral("sueldo"));
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const QString tipo = reader.option(QStringLiteral("--tipo"));
    const QString de = reader.option(QStringLiteral("--de"), QStringLiteral("2012-07-04"));
    const QString a = reader.option(QStringLiteral("--a"), QStringLiteral("2012-07-04"));
    const QString trabajador =
        reader.option(QStringLiteral("--trabajador"), QStringLiteral("todos"));
    const QString tipoTrabajador =
        reader.option(QStringLiteral("--tipo-trabajador"), QStringLiteral("todos"));
    const bool csv = reader.flag(QStringLiteral("--csv"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const QString xls = reader.option(QStringLiteral("--xls"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (int(csv) + int(!pdf.isEmpty()) + int(!xls.isEmpty()) != 1)
        return Cli::usage(
            QStringLiteral("Indique una acción: --csv, --pdf ARCHIVO o --xls ARCHIVO."));

    using P = ParametrosAuditoria;
    P p;
    const auto v = Cli::eleccion(QStringLiteral("--variacion"), variacion,
                                 {QStringLiteral("sueldo"), QStringLiteral("sdi")});
    const auto t =
        Cli::eleccion(QStringLiteral("--trabajador"), trabajador,
                      {QStringLiteral("activo"), QStringLiteral("baja"), QStringLiteral("todos")});
    const auto tt = Cli::eleccion(
        QStringLiteral("--tipo-trabajador"), tipoTrabajador,
        {QStringLiteral("sindicalizado"), QStringLiteral("confianza"), QStringLiteral("todos")});
    if (!v || !t || !tt)
        return 2;
    p.variacion = static_cast<P::Variacion>(*v);
    p.trabajador = static_cast<P::Trabajador>(*t);
    p.tipo = static_cast<P::Tipo>(*tt);
    const auto fechaDe = Cli::fecha(QStringLiteral("--de"), de);
    const auto fechaA = Cli::fecha(QStringLiteral("--a"), a);
    if (!fechaDe || !fechaA)
        return 2;
    p.de = *fechaDe;
    p.a = *fechaA;
    std::optional<int> ayoNumero;
    std::optional<int> tipoNumero;
    if (!ayo.isEmpty() && !(ayoNumero = Cli::numero(QStringLiteral("--ayo"), ayo)))
        return 2;
    if (!tipo.isEmpty() && !(tipoNumero = Cli::numero(QStringLiteral("--tipo"), tipo, 0, 99)))
        return 2;

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("J"), QStringLiteral("J1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    // The lists as the page fills them: the year among the years, the type among its types.
    const QStringList ayos = Auditoria::itemsAyos();
    p.ayo = ayoNumero ? QString::number(*ayoNumero) : ayos.value(0);
    if (!ayos.contains(p.ayo)) {
        Cli::err() << (ayos.isEmpty()
                           ? Auditoria::mensajeSinAyo()
                           : QStringLiteral("No hay nóminas del año %1; los años son: %2.")
                                 .arg(p.ayo, ayos.join(QStringLiteral(", "))))
                   << Qt::endl;
        return 1;
    }
    const QStringList tipos = Auditoria::itemsTiposNomina(p.ayo);
    p.tipoNomina = tipos.value(0);
    if (tipoNumero) {
        p.tipoNomina.clear();
        for (const QString &item : tipos) {
            if (SessionFormat::itemCode(item) == *tipoNumero && item.left(2).trimmed().size() == 2)
                p.tipoNomina = item;
        }
        if (p.tipoNomina.isEmpty()) {
            QStringList nombres;
            for (const QString &item : tipos)
                nombres << item.trimmed();
            Cli::err() << QStringLiteral("No hay tipo de nómina %1 en %2; los tipos son: %3.")
                              .arg(tipo, p.ayo, nombres.join(QStringLiteral(", ")))
                       << Qt::endl;
            return 1;
        }
    }

    if (csv) {
        const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(p);
        if (!c.realizada)
            return 1;
        // The command's end checks that the list reached standard output whole.
        escribeLista(c.filas);
        return 0;
    }
    if (!xls.isEmpty()) {
        // Relative names land in the working folder, as the page's file does.
        const QString target = QDir(Paths::workDir()).absoluteFilePath(xls);
        if (!Auditoria::imprimeExcel(p, target))
            return 1;
        Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!Auditoria::imprimeReporte(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosAuditoria()
{
    Cli::registraVerbo(
        {"auditoria",
         "auditoria [--variacion sueldo|sdi] [--ayo AAAA] [--tipo NN] [--de AAAA-MM-DD]\n"
         "                           [--a AAAA-MM-DD] [--trabajador activo|baja|todos]\n"
         "                           [--tipo-trabajador sindicalizado|confianza|todos]\n"
         "                           (--csv | --pdf ARCHIVO | --xls ARCHIVO)\n"
         "                           la auditoría de sueldos de las empresas elegidas, como la\n"
         "                           carpeta \"Auditoría de Sueldos\": la lista en CSV, el "
         "reporte\n"
         "                           en PDF o la hoja de cálculo (--usuario con el permiso J1, y\n"
         "                           --empresas)",
         verbAuditoria});
}
