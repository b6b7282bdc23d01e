/*
 * Builds the IMSS excess page and hands its print button to ExcedentesIMSS::imprime. CreateForm
 * lays out one group with a note, two date pickers and the button, then binds the button. Each
 * click reads both pickers through parametros() at that moment, so the printed range is whatever
 * the pickers show when the button is pressed.
 */
#include "folders/excedentes/TFldExcedentesIMSS.h"

#include "app/FolderRegistry.h"
#include "folders/excedentes/ExcedentesIMSS.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QPushButton>

TFldExcedentesIMSS::TFldExcedentesIMSS(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldExcedentesIMSS"));
}

void TFldExcedentesIMSS::CreateForm(bool lCreate)
{
    // Window settings are applied only when lCreate is set; the group, pickers and button below
    // are built on every call.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (404, 171, 770 × 518) only size it before that.
        setWindowTitle(QStringLiteral("Excedentes del IMSS"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(754), FormKit::scaled(480));
        Create(folderControl());
    }

    QGroupBox *oGroupBox2 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"), QString(), 4, 4, 742, 466);
    FormKit::label(oGroupBox2, QStringLiteral("oLabel92"),
                   QStringLiteral("Recuerde que debe tener generada la liquidación para generar "
                                  "este reporte."),
                   196, 96, 360, 14);
    QGroupBox *grpPeriodos = FormKit::groupBox(oGroupBox2, QStringLiteral("grpPeriodos"),
                                               QStringLiteral("Fechas"), 288, 152, 170, 114);
    FormKit::label(grpPeriodos, QStringLiteral("oLabel89"), QStringLiteral("De"), 32, 36, 15, 14);
    m_dtpExDe = FormKit::datePicker(grpPeriodos, QStringLiteral("dtpExDe"), 60, 32, 90, 20);
    // Seeding from a default-constructed ParametrosExcedentesIMSS gives the page and the command
    // line the same starting date; both pickers get it, so the range opens as a single day.
    m_dtpExDe->setDate(ParametrosExcedentesIMSS().de);
    FormKit::label(grpPeriodos, QStringLiteral("oLabel91"), QStringLiteral("A"), 32, 76, 8, 14);
    m_dtpExA = FormKit::datePicker(grpPeriodos, QStringLiteral("dtpExA"), 60, 72, 90, 20);
    m_dtpExA->setDate(ParametrosExcedentesIMSS().a);
    m_btnTodosExcedentes = FormKit::bitmapButton(oGroupBox2, QStringLiteral("btnTodosExcedentes"),
                                                 QStringLiteral("Imprimir"),
                                                 QStringLiteral("printer1"), 288, 312, 170, 38);

    FormKit::bind(m_btnTodosExcedentes, this, &TFldExcedentesIMSS::btnTodosExcedentesClick);
}

ParametrosExcedentesIMSS TFldExcedentesIMSS::parametros() const
{
    ParametrosExcedentesIMSS p;
    p.de = m_dtpExDe->date();
    p.a = m_dtpExA->date();
    return p;
}

void TFldExcedentesIMSS::btnTodosExcedentesClick()
{
    // The page ignores the returned Resultado; only the command-line verb turns it into an exit
    // code.
    ExcedentesIMSS::imprime(parametros());
}

void registraCarpetaExcedentesIMSS()
{
    // Each call of the factory builds a new page with no parent widget.
    FolderRegistry::registra(QStringLiteral("ExcedentesIMSS"),
                             [] { return new TFldExcedentesIMSS; });
}
