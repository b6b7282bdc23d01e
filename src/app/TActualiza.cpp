/*
 * Runs the database update in a dialog whose close button is removed. showEvent queues FormShow
 * once, after the window has been shown. FormShow drives an mdlActualiza through two callbacks:
 * one sets the progress bar's range and the other advances it by one step. When the update
 * finishes, accept() closes the dialog and ends the caller's exec().
 */
#include "app/TActualiza.h"

#include "app/mdlActualiza.h"
#include "ui/FormKit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

TActualiza::TActualiza(QWidget *parent) : QDialog(parent)
{
    CreateForm();
}

void TActualiza::CreateForm()
{
    setObjectName(QStringLiteral("TActualiza"));
    setModal(true);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Actualizando Base de Datos");
    form.left = 786;
    form.top = 480;
    form.clientWidth = 332;
    form.clientHeight = 81;
    form.border = FormKit::Border::Dialog;
    form.centred = true;
    FormKit::setupForm(this, form);
    // It closes itself when done; closing it halfway would leave a script half run.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    m_oLabel1 =
        FormKit::label(this, QStringLiteral("oLabel1"),
                       QStringLiteral("Espere un momento, se está actualizando la base de datos."),
                       8, 12, 311, 17);
    m_oLabel1->setFont(FormKit::font(QStringLiteral("Arial Narrow"), 10, true));
    QPalette navy = m_oLabel1->palette();
    navy.setColor(QPalette::WindowText, FormKit::windowsColor(8388608));
    m_oLabel1->setPalette(navy);
    m_oProgressBar1 = FormKit::progressBar(this, QStringLiteral("oProgressBar1"), 8, 40, 314, 25);
}

void TActualiza::showEvent(QShowEvent *event)
{
    // The base handler runs first, so the window is actually shown before any work is queued.
    QDialog::showEvent(event);
    // Once shown (and painted), the work starts.
    if (!m_started) {
        m_started = true;
        // Queued rather than called directly: the show event returns to the event loop first, so
        // the window paints before the blocking update starts.
        QMetaObject::invokeMethod(this, &TActualiza::FormShow, Qt::QueuedConnection);
    }
}

void TActualiza::FormShow()
{
    mdlActualiza updater;
    // A negative maximum is clamped to 0. A range of 0 to 0 makes a QProgressBar show a busy
    // indicator instead of a percentage.
    updater.onInicio = [this](int maximum) {
        m_oProgressBar1->setRange(0, std::max(maximum, 0));
        m_oProgressBar1->setValue(0);
    };
    updater.onPaso = [this] {
        // Extra steps stay at the maximum: with a maximum of 3, a fourth step leaves the bar at 3.
        m_oProgressBar1->setValue(
            std::min(m_oProgressBar1->value() + 1, m_oProgressBar1->maximum()));
        // Everything runs on this thread: let the bar show its progress.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    updater.Actualiza_BasedeDatos();
    // Reached only after the update returns; this ends the modal exec() of whoever showed the
    // dialog.
    accept();
}
