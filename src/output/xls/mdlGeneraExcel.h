#pragma once

#include "core/RowSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSQLQuery;

// The .xls exporter of the session (AppData::oXLS): writes a one-sheet BIFF2
// file itself, so no spreadsheet program is needed to write it, then hands it
// to the desktop to open. It keeps nothing between calls.
//
// Both exports switch the session's date texts to day/month/four-digit year
// for the rest of the run, write the file under a temporary name in its
// folder and rename it into place, and open it with the desktop's program for
// .xls files; when the desktop has no program for them, a message says where
// the file was written. They return true; when the file cannot be written (missing
// folder, no permission, a result too big for the sheet) they say why in a
// message, leave any file of that name untouched, open nothing and return
// false.
class mdlGeneraExcel
{
public:
    // Titles in rows 1 and 2, the names in row 4 with borders, one sheet row
    // per row from row 5.
    bool GenFileXls(const QString &cFileXls, const QString &cTitle, const QString &cTitle2,
                    const RowSet &aValuesCampos, const QStringList &aNombreCampos,
                    const QStringList &aTypesCampos, const QList<int> &aSizeCampos);
    bool GenFileXls(const QString &cFileXls, const QString &cTitle, const QString &cTitle2,
                    const TSQLQuery &query);

    // The 15x11 payroll layout: three title lines, the names in row 5, and a
    // line of its own for the amounts of each row whose column 3 holds
    // 999999999.
    bool GenFileXls15x11(const QString &cFileXls, const QString &cTitle, const QString &cTitle2,
                         const RowSet &aValuesCampos, const QStringList &aNombreCampos,
                         const QStringList &aTypesCampos, const QList<int> &aSizeCampos,
                         const QString &cDetalle);
    bool GenFileXls15x11(const QString &cFileXls, const QString &cTitle, const QString &cTitle2,
                         const TSQLQuery &query, const QString &cDetalle);
};

// The session's exporter (AppData's oXLS); until a login has made it, a
// stand-in (the exporter keeps no state between calls).
mdlGeneraExcel &excelDeSesion();
