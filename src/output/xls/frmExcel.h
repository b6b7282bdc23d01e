#pragma once

#include "core/RowSet.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QProgressBar;

// "Generando Archivo Excel": set the fields, then show the form (not
// modally); showing it writes the workbook (.xlsx) with the progress bar
// moving row by row, reports the file written and closes. When the workbook
// cannot be written it shows the alert with the reason and stays open.
// The form deletes itself when it closes.
class frmExcel : public QDialog
{
    Q_OBJECT
public:
    explicit frmExcel(QWidget *parent = nullptr);

    QString cFile;
    QString cTitulo;
    QString cTitulo2;
    RowSet aValuesCampos;
    QStringList aNombreCampos;
    QStringList aTypesCampos;
    QList<int> aSizeCampos;

    QProgressBar *oProgressBar1 = nullptr;

public slots:
    // Runs the export; the first showing of the form calls it.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void advance(int steps);

    bool m_shown = false;
};
