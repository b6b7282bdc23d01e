// movimientos-imss: the IMSS movement history without its page. One option per
// control with the page's defaults (the payroll type: the first of the list, as
// the page chooses it); the list as the grid shows it, written as CSV, or the
// report (with the absences on request) written to a PDF. Needs --usuario with
// the permission of the "Historico de Movimientos" button (H1) and --empresas.
//
//   movimientos-imss [--de AAAA-MM-DD] [--a AAAA-MM-DD] [--movimiento todos|altas|bajas|ms|ri]
//                    [--solo-cambios-sueldo] [--tipo-nomina N]
//                    [--empleados todos|sindicalizados|confianza]
//                    (--csv FILE | --pdf FILE [--detalle-ausentismos])

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "cli/PdfFilePresenter.h"
#include "core/Paths.h"
#include "core/SaveFile.h"
#include "folders/movimientosimss/HistoricoMovimientosIMSS.h"
#include "output/report/ReportPresenter.h"

#include <QDir>

namespace {

namespace H = HistoricoMovimientosIMSS;
using P = ParametrosHistoricoMovimientosIMSS;

// The grid's eight columns: texts trimmed, amounts with their two decimals.
QString lineaCsv(const Row &row)
{
    QStringList fields;
    for (int c = 0; c < H::encabezadosListado().size(); ++c) {
        const QVariant v = row.value(c);
        if (c >= 4 && c <= 6 && !v.isNull())
            fields << QString::number(v.toDouble(), 'f', 2);
        else if (v.typeId() == QMetaType::QString)
            fields << Csv::field(v.toString().trimmed());
        else
            fields << Csv::field(v);
    }
    return fields.join(QLatin1Char(','));
}

// Writes the list whole or not at all; false after printing why.
bool escribeCsv(const QString &target, const RowSet &rows)
{
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly)) {
        QStringList headings;
        for (const QString &h : H::encabezadosListado())
            headings << h.trimmed();
        QByteArray text = Csv::line(headings).toUtf8() + "\r\n";
        for (const Row &row : rows)
            text += lineaCsv(row).toUtf8() + "\r\n";
        file.write(text);
        if (commitWhole(file))
            return true;
    }
    Cli::err() << QStringLiteral("No se pudo escribir el archivo %1: %2")
                      .arg(QDir::toNativeSeparators(target), file.errorString())
               << Qt::endl;
    return false;
}

int verbMovimientos(const QStringList &args)
{
    const P inicial;
    Cli::ArgReader reader(args);
    const QString de = reader.option(QStringLiteral("--de"), inicial.de.toString(Qt::ISODate));
    const QString a = reader.option(QStringLiteral("--a"), inicial.a.toString(Qt::ISODate));
    const QString movimiento =
        reader.option(QStringLiteral("--movimiento"), QStringLiteral("todos"));
    const bool soloSueldo = reader.flag(QStringLiteral("--solo-cambios-sueldo"));
    const QString tipoNomina = reader.option(QStringLiteral("--tipo-nomina"));
    const QString empleados = reader.option(QStringLiteral("--empleados"), QStringLiteral("todos"));
    const bool ausentismos = reader.flag(QStringLiteral("--detalle-ausentismos"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const QString csv = reader.option(QStringLiteral("--csv"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (pdf.isEmpty() == csv.isEmpty())
        return Cli::usage(
            QStringLiteral("Indique --pdf ARCHIVO o --csv ARCHIVO (uno de los dos)."));
    if (ausentismos && pdf.isEmpty())
        return Cli::usage(QStringLiteral("--detalle-ausentismos solo se usa con --pdf."));
    const auto d1 = Cli::fecha(QStringLiteral("--de"), de);
    const auto d2 = Cli::fecha(QStringLiteral("--a"), a);
    const auto m =
        Cli::eleccion(QStringLiteral("--movimiento"), movimiento,
                      {QStringLiteral("todos"), QStringLiteral("altas"), QStringLiteral("bajas"),
                       QStringLiteral("ms"), QStringLiteral("ri")});
    const auto e = Cli::eleccion(
        QStringLiteral("--empleados"), empleados,
        {QStringLiteral("todos"), QStringLiteral("sindicalizados"), QStringLiteral("confianza")});
    if (!d1 || !d2 || !m || !e)
        return 2;
    P p;
    p.de = *d1;
    p.a = *d2;
    p.movimiento = static_cast<P::Movimiento>(*m + 1);
    p.empleados = static_cast<P::Empleados>(*e + 1);
    p.detalleAusentismos = ausentismos;
    // The page shows the box only with the salary modifications.
    if (soloSueldo && !H::cajaSueldoVisible(p.movimiento))
        return Cli::usage(QStringLiteral("--solo-cambios-sueldo solo se usa con --movimiento ms."));
    p.soloCambiosSueldo = soloSueldo;
    std::optional<int> tipo;
    if (!tipoNomina.isEmpty()) {
        tipo = Cli::numero(QStringLiteral("--tipo-nomina"), tipoNomina, 0, 99);
        if (!tipo)
            return 2;
    }

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("H"), QStringLiteral("H1"),
                                                    QStringLiteral("este reporte")}))
        return CliSesion::codigoFallo();

    // The payroll type is one of the list's items, the first unless asked.
    const QStringList items = H::itemsTiposNomina();
    QStringList codigos;
    for (const QString &item : items)
        codigos << QString::number(H::numeroTipoNomina(item));
    p.tipoNomina = tipo ? *tipo : H::numeroTipoNomina(items.value(0));
    if (!codigos.contains(QString::number(p.tipoNomina)))
        return Cli::usage(QStringLiteral("--tipo-nomina toma %1, no «%2».")
                              .arg(codigos.join(QLatin1Char('|')), tipoNomina));

    if (!csv.isEmpty()) {
        const Gateway::Rows rows = H::listado(p);
        if (rows.failed())
            return 1;
        const QString target = QDir(Paths::workDir()).absoluteFilePath(csv);
        if (!escribeCsv(target, rows))
            return 1;
        Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    Cli::PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!H::imprime(p) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosHistoricoMovimientosIMSS()
{
    Cli::registraVerbo(
        {"movimientos-imss",
         "movimientos-imss [--de AAAA-MM-DD] [--a AAAA-MM-DD]\n"
         "                           [--movimiento todos|altas|bajas|ms|ri] "
         "[--solo-cambios-sueldo]\n"
         "                           [--tipo-nomina N] [--empleados "
         "todos|sindicalizados|confianza]\n"
         "                           (--csv ARCHIVO | --pdf ARCHIVO [--detalle-ausentismos])\n"
         "                           el historico de movimientos del IMSS de las empresas "
         "elegidas,\n"
         "                           como la carpeta \"Historico de Movimientos del IMSS\" "
         "(--usuario\n"
         "                           con el permiso H1, Historico de Movimientos, y --empresas)",
         verbMovimientos});
}
