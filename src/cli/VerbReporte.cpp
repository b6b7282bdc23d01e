// reporte TEMPLATE --pdf FILE [--var CAT.NAME=VALUE]... [--datos NAME=STATEMENT]...
// -- STATEMENT: the rows of one statement, bound as "Datos", through a template
// to PDF; --datos binds more data sets by name (Datos1, Datos2 … of the
// templates made for several queries). The tool for
// checking a template without the program's windows: everything the template
// reader and the layout noticed goes to standard error, and a template error
// (one that does not fit its data) gives exit code 1 and no PDF. The statements are the user's own:
// it needs a user with the administration permission, asked before the template is even looked for.

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/PdfFilePresenter.h"
#include "core/AppData.h"
#include "core/Paths.h"
#include "gateway/TSQLQuery.h"
#include "output/report/GeneraFastReports.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

void printLog(const frReportManager &oFr)
{
    for (const QString &line : oFr.loadLog().lines())
        Cli::err() << line << Qt::endl;
}

} // namespace

int verbReporte(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const QStringList vars = reader.options(QStringLiteral("--var"));
    const QStringList extra = reader.options(QStringLiteral("--datos"));
    const QString statement = reader.rest();
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    const QStringList rest = reader.leftovers();
    if (rest.isEmpty())
        return Cli::usage(QStringLiteral("Falta la plantilla del reporte."));
    if (rest.size() > 1)
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + rest[1]);
    if (pdf.isEmpty())
        return Cli::usage(QStringLiteral("Falta --pdf ARCHIVO."));

    ReportVariables variables;
    for (const QString &v : vars) {
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        const qsizetype dot = v.indexOf(QLatin1Char('.'));
        if (eq < 0 || dot < 0 || dot > eq || dot == 0 || dot + 1 == eq)
            return Cli::usage(
                QStringLiteral("La variable «%1» no tiene la forma CATEGORIA.NOMBRE=VALOR.")
                    .arg(v));
        variables.append({v.left(dot), v.mid(dot + 1, eq - dot - 1), v.mid(eq + 1)});
    }

    QList<QPair<QString, QString>> sources;
    for (const QString &d : extra) {
        const qsizetype eq = d.indexOf(QLatin1Char('='));
        if (eq <= 0 || d.mid(eq + 1).trimmed().isEmpty())
            return Cli::usage(
                QStringLiteral("El conjunto «%1» no tiene la forma NOMBRE=INSTRUCCION.").arg(d));
        sources.append({d.left(eq).trimmed(), d.mid(eq + 1)});
    }
    if (!statement.trimmed().isEmpty())
        sources.prepend({QStringLiteral("Datos"), statement});

    if (!CliSesion::inicia(false, CliSesion::instrucciones()))
        return CliSesion::codigoFallo();

    // A path to a template, or a name in FReports/ as the folders give it.
    QString templatePath = Paths::resolve(rest.first());
    if (!QFileInfo(templatePath).isFile())
        templatePath = reportTemplatePath(rest.first());
    if (!QFileInfo(templatePath).isFile()) {
        Cli::err() << QStringLiteral("No existe la plantilla %1.").arg(rest.first()) << Qt::endl;
        return 1;
    }

    std::vector<std::unique_ptr<TSQLQuery>> queries;
    frReportManager oFr;
    oFr.LoadLangRes(QStringLiteral("spanish.xml"));
    for (const auto &source : sources) {
        auto query = std::make_unique<TSQLQuery>(appData().oAdo, source.second);
        query->Create();
        if (query->failed())
            return 1;
        AssignArrayDataSourceMultiple(oFr, ReportSource(query.get()), source.first);
        queries.push_back(std::move(query));
    }
    if (!oFr.LoadFromFile(templatePath)) {
        Cli::err() << oFr.lastError().message << Qt::endl;
        if (!oFr.lastError().detail.isEmpty())
            Cli::err() << oFr.lastError().detail << Qt::endl;
        printLog(oFr);
        return 1;
    }
    for (const ReportVariable &v : variables)
        oFr.AddVariable(v.category, v.name, v.value);
    if (!oFr.PrepareReport()) {
        printLog(oFr);
        return 1;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    printLog(oFr);
    // A report with error markers in place of its data is no output of the run.
    if (oFr.loadLog().hasErrors()) {
        Cli::err() << Cli::pdfNoEscrito(target) << Qt::endl;
        return 1;
    }
    const Result<void> written = oFr.exportPdf(target);
    if (!written.ok()) {
        Cli::err() << written.error().message << Qt::endl << written.error().detail << Qt::endl;
        return 1;
    }
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    oFr.ClearDataSets();
    for (auto &query : queries)
        query->Close();
    return 0;
}
