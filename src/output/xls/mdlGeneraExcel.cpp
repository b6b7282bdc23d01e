/*
 * Entry points of the .xls export. Each overload packs its arguments into Titles and an
 * ExportTable, from the separate lists or from a query, and passes them to generate with its
 * layout. generate switches the session's date format, writes the file through
 * XlsSheet::writeFile, records the row count and hands the file to the desktop. excelDeSesion
 * gives callers an exporter even before the session has one.
 */
#include "output/xls/mdlGeneraExcel.h"

#include "core/AppData.h"
#include "core/Conteos.h"
#include "core/Messages.h"
#include "core/Platform.h"
#include "core/SessionFormat.h"
#include "output/xls/XlsSheet.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool generate(const QString &file, XlsSheet::Layout layout, const XlsSheet::Titles &titles,
              const ExportTable &table)
{
    // Switched before writing and left switched, even when the write then fails.
    SessionFormat::switchToDayMonthLongYear();
    const Result<void> written = XlsSheet::writeFile(file, layout, titles, table);
    // The error's detail, when present, is shown below a blank line, such as the file system's
    // reason for a failed open.
    if (!written) {
        QString text = written.error().message;
        if (!written.error().detail.isEmpty())
            text += QStringLiteral("\n\n") + written.error().detail;
        MsgStop(text, QStringLiteral("Atención!!!"));
        return false;
    }
    // Only a written file is counted, under its absolute path, with the number of result rows.
    Conteos::anota(QFileInfo(file).absoluteFilePath(), QStringLiteral("renglones"),
                   table.rows.size());
    // Written is done; a desktop without a program for the file must still say where it is.
    if (!Platform::openFile(file))
        MsgInfo(QStringLiteral("El archivo se generó en:\n\n") +
                QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                QStringLiteral("\n\nNo hay un programa para abrirlo en este equipo; ábralo "
                               "desde esa carpeta."));
    return true;
}

// Copies the four lists into one aggregate in ExportTable's member order: rows, names, types,
// sizes.
ExportTable table(const RowSet &rows, const QStringList &names, const QStringList &types,
                  const QList<int> &sizes)
{
    return ExportTable{rows, names, types, sizes};
}

} // namespace

bool mdlGeneraExcel::GenFileXls(const QString &cFileXls, const QString &cTitle,
                                const QString &cTitle2, const RowSet &aValuesCampos,
                                const QStringList &aNombreCampos, const QStringList &aTypesCampos,
                                const QList<int> &aSizeCampos)
{
    return generate(cFileXls, XlsSheet::Layout::Listing, {cTitle, cTitle2, QString()},
                    table(aValuesCampos, aNombreCampos, aTypesCampos, aSizeCampos));
}

// The query overloads take names, types and sizes from the query's fields through
// ExportTable::fromQuery.
bool mdlGeneraExcel::GenFileXls(const QString &cFileXls, const QString &cTitle,
                                const QString &cTitle2, const TSQLQuery &query)
{
    return generate(cFileXls, XlsSheet::Layout::Listing, {cTitle, cTitle2, QString()},
                    ExportTable::fromQuery(query));
}

bool mdlGeneraExcel::GenFileXls15x11(const QString &cFileXls, const QString &cTitle,
                                     const QString &cTitle2, const RowSet &aValuesCampos,
                                     const QStringList &aNombreCampos,
                                     const QStringList &aTypesCampos, const QList<int> &aSizeCampos,
                                     const QString &cDetalle)
{
    return generate(cFileXls, XlsSheet::Layout::Payroll15x11, {cTitle, cTitle2, cDetalle},
                    table(aValuesCampos, aNombreCampos, aTypesCampos, aSizeCampos));
}

bool mdlGeneraExcel::GenFileXls15x11(const QString &cFileXls, const QString &cTitle,
                                     const QString &cTitle2, const TSQLQuery &query,
                                     const QString &cDetalle)
{
    return generate(cFileXls, XlsSheet::Layout::Payroll15x11, {cTitle, cTitle2, cDetalle},
                    ExportTable::fromQuery(query));
}

mdlGeneraExcel &excelDeSesion()
{
    // Built on first use and shared by every caller while appData().oXLS is null.
    static mdlGeneraExcel standIn;
    return appData().oXLS ? *appData().oXLS : standIn;
}
