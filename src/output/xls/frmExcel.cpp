/*
 * Runs the .xlsx export behind a small progress dialog. The caller fills the public fields and
 * shows it, and the first show queues FormShow. FormShow hands the fields to XlsxWorkbook::write
 * with advance as the progress callback, then either reports success and closes or alerts and
 * stays open.
 */
#include "output/xls/frmExcel.h"

#include "core/Messages.h"
#include "output/xls/XlsxWorkbook.h"
#include "ui/FormKit.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QShowEvent>

frmExcel::frmExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExcel"));
    // close() after a successful export also deletes the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    FormKit::FormSettings settings;
    settings.caption = QStringLiteral("Generando Archivo Excel");
    settings.left = 455;
    settings.top = 234;
    settings.clientWidth = 285;
    settings.clientHeight = 115;
    settings.border = FormKit::Border::Dialog;
    settings.centred = true;
    FormKit::setupForm(this, settings);
    oProgressBar1 = FormKit::progressBar(this, QStringLiteral("oProgressBar1"), 24, 44, 242, 25);
}

void frmExcel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the form has had its first paint.
    QMetaObject::invokeMethod(this, &frmExcel::FormShow, Qt::QueuedConnection);
}

void frmExcel::advance(int steps)
{
    // The bar stops at its maximum: the titles and names count steps too.
    oProgressBar1->setValue(std::min(oProgressBar1->value() + steps, oProgressBar1->maximum()));
    // The write runs on the GUI thread; processing events here is what lets the bar repaint
    // between rows.
    QCoreApplication::processEvents();
}

void frmExcel::FormShow()
{
    QCoreApplication::processEvents();
    // With 10 rows the range is 0 to 10, but the writer sends 15 steps (5 for titles and names),
    // so the bar is full after the fifth row and stays there.
    oProgressBar1->setRange(0, static_cast<int>(aValuesCampos.size()));
    oProgressBar1->setValue(0);
    const Result<void> written =
        XlsxWorkbook::write(cFile, cTitulo, cTitulo2,
                            ExportTable{aValuesCampos, aNombreCampos, aTypesCampos, aSizeCampos},
                            [this](int steps) { advance(steps); });
    if (!written) {
        MsgAlert(QStringLiteral("ERROR! Excel worksheet not available. [") +
                 written.error().detail + QLatin1Char(']'));
        return;
    }
    QCoreApplication::processEvents();
    MsgInfo(QStringLiteral("Se genero correctamente el archivo: ") + cFile,
            QStringLiteral("Atención!!!"));
    close();
}
