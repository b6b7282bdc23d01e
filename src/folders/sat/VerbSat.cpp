// sat: the SAT listing window without its window. Writes one file per chosen
// company RFC in the working folder and that company's listing as a PDF beside
// it (the file's name with .PDF), and prints the paths written: the text file,
// then its listing, company by company. Needs --usuario with the permission of
// the "Historico de Movimientos" button (H1) and --empresas.
//
// The day in the files' names is today, or the command's --hoy.
//
//   [--hoy AAAA-MM-DD] sat [--movimiento altas|activos] [--confirmar]

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/Platform.h"
#include "folders/sat/Sat.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>

#include <memory>

namespace {

// The listing of a company, written beside its text file.
QString listadoDe(const QString &archivo)
{
    QString pdf = archivo;
    pdf.chop(4); // ".TXT"
    return pdf + QStringLiteral(".PDF");
}

// Writes each previewed listing to the PDF of the file written last.
class ListadoPresenter : public ReportPresenter
{
public:
    void siguiente(const QString &archivo)
    {
        m_actual = std::make_unique<Cli::PdfFilePresenter>(listadoDe(archivo));
        m_archivo = archivo;
    }
    void preview(frReportManager &report) override
    {
        if (!m_actual)
            return;
        m_actual->preview(report);
        if (m_actual->written())
            m_listados.append(listadoDe(m_archivo));
        m_actual.reset();
    }
    void design(frReportManager &report) override
    {
        Cli::PdfFilePresenter(QString()).design(report);
    }
    bool listado(const QString &archivo) const { return m_listados.contains(listadoDe(archivo)); }

private:
    std::unique_ptr<Cli::PdfFilePresenter> m_actual;
    QString m_archivo;
    QStringList m_listados;
};

int verbSat(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString movimiento =
        reader.option(QStringLiteral("--movimiento"), QStringLiteral("altas"));
    const bool confirmar = reader.flag(QStringLiteral("--confirmar"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());

    ParametrosSat p;
    const auto m = Cli::eleccion(QStringLiteral("--movimiento"), movimiento,
                                 {QStringLiteral("altas"), QStringLiteral("activos")});
    if (!m)
        return 2;
    p.movimiento = static_cast<ParametrosSat::Movimiento>(*m + 1);

    if (!CliSesion::inicia(true, CliSesion::Permiso{QStringLiteral("H"), QStringLiteral("H1"),
                                                    QStringLiteral("el archivo del SAT")}))
        return CliSesion::codigoFallo();

    ListadoPresenter presenter;
    ScopedReportPresenter scoped(&presenter);
    const Sat::Resultado hecho = Sat::generaArchivos(
        p, Platform::today(),
        confirmar ? Sat::Confirmacion::Confirmado : Sat::Confirmacion::Preguntar,
        [&presenter](const QString &archivo) { presenter.siguiente(archivo); });
    bool listados = true;
    for (const QString &archivo : hecho.archivos) {
        Cli::out() << QDir::toNativeSeparators(archivo) << Qt::endl;
        if (presenter.listado(archivo))
            Cli::out() << QDir::toNativeSeparators(listadoDe(archivo)) << Qt::endl;
        else
            listados = false;
    }
    return hecho.completo && listados ? 0 : 1;
}

} // namespace

void registraVerbosSat()
{
    Cli::registraVerbo(
        {"sat",
         "sat [--movimiento altas|activos] [--confirmar]\n"
         "                           el archivo del SAT de cada empresa elegida y su listado\n"
         "                           (PDF), como la ventana \"archivoSAT\" (altas del mes o\n"
         "                           empleados activos; la fecha de los nombres es la de hoy\n"
         "                           o la de --hoy;\n"
         "                           --confirmar responde que sí a la pregunta de los activos;\n"
         "                           --usuario con el permiso H1 y --empresas)",
         verbSat});
}
