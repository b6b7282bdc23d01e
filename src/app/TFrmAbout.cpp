/*
 * A modal about box shown over another window. While it is open, that window is disabled. The box
 * closes when its one-second timer fires, on any key, or on a mouse press on the box or on one of
 * its filtered labels; each of these ends in close(). closeEvent is the single place that stops
 * the timer and gives the window back, enabled and shown again, so every way of closing passes
 * through it.
 */
#include "app/TFrmAbout.h"

#include "ui/FormKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

// The owner is also held in a QPointer, so each use below is skipped once that window has been
// destroyed.
TFrmAbout::TFrmAbout(QWidget *mainWindow) : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    CreateForm();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("oTimer1"));
    // The timer repeats, but its first timeout closes the box and closeEvent stops it, so in
    // practice it acts once.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFrmAbout::TiempoCumplido);
}

void TFrmAbout::CreateForm()
{
    setObjectName(QStringLiteral("TFrmAbout"));
    setModal(true);
    FormKit::FormSettings form;
    form.left = 336;
    form.top = 309;
    form.clientWidth = 377;
    form.clientHeight = 221;
    form.border = FormKit::Border::Splash;
    form.background = Qt::white;
    form.centred = true;
    FormKit::setupForm(this, form);
    setStyleSheet(QStringLiteral("TFrmAbout { border: 1px solid #1f3f77; }"));

    auto *logo = FormKit::label(this, QStringLiteral("oImage1"), QString(), 20, 36, 38, 62);
    logo->setPixmap(FormKit::pixmap(QStringLiteral("LogoZunt32"), logo->size()));
    logo->setAlignment(Qt::AlignCenter);

    auto *maker =
        FormKit::label(this, QStringLiteral("oLabel1"), QStringLiteral("ZUNT"), 64, 28, 287, 45);
    maker->setFont(FormKit::font(QStringLiteral("Arial"), 28, true));
    maker->setAlignment(Qt::AlignCenter);

    auto *date =
        FormKit::label(this, QStringLiteral("oLabel2"),
                       QStringLiteral("Fecha de Actualización: 13/08/2011"), 44, 120, 290, 18);
    date->setAlignment(Qt::AlignCenter);

    auto *link = FormKit::label(this, QStringLiteral("oHyperLink1"),
                                QStringLiteral("<a href=\"https://www.zunt.com.mx\">"
                                               "www.zunt.com.mx</a>"),
                                44, 148, 290, 30);
    QFont italic = FormKit::font(QStringLiteral("Arial"), 10);
    italic.setItalic(true);
    link->setFont(italic);
    link->setAlignment(Qt::AlignCenter);
    // The link label is left out of the click filter below, so a press on it is handled by the
    // label itself and follows the link instead of closing the box.
    link->setOpenExternalLinks(true);

    auto *notice = FormKit::label(this, QStringLiteral("oLabel3"),
                                  QStringLiteral("© ZUNT Sistemas. Todos los derechos reservados."),
                                  28, 188, 342, 18);
    notice->setAlignment(Qt::AlignCenter);

    // A click on any of its pictures and labels closes it too.
    for (QLabel *label : {logo, maker, date, notice})
        label->installEventFilter(this);
}

void TFrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mainWindow) {
        m_mainWindow->setEnabled(false);
        // A window of its own: it stays usable while the one beneath is not.
        setEnabled(true);
    }
    // The timer starts on every show, so a box shown again gets a full second.
    m_timer->start();
}

void TFrmAbout::TiempoCumplido()
{
    // close() runs closeEvent, which already stops the timer and re-enables the window.
    close();
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void TFrmAbout::closeEvent(QCloseEvent *event)
{
    m_timer->stop();
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        m_mainWindow->show();
    }
    QDialog::closeEvent(event);
}

void TFrmAbout::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    close();
}

void TFrmAbout::keyPressEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
    close();
}

bool TFrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        // Returning true consumes the press, so the label never handles it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
