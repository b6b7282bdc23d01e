/*
 * Builds the labour liability page and connects it to the actions in Pasivo.h. CreateForm creates
 * every control with one option already checked in each group, so it must run before parametros()
 * or any handler; until then the member pointers are null. The two date radios enable or disable
 * the picker. Each button reads the current controls into a fresh ParametrosPasivo through
 * parametros() and passes it to the matching Pasivo action, which shows its own messages.
 * InfoToolTip draws the print button's hint with an information icon, and registraCarpetaPasivo
 * lets the main window create the page by the name "Pasivo".
 */
#include "folders/pasivo/TFldPasivo.h"

#include "app/FolderRegistry.h"
#include "folders/pasivo/Pasivo.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolTip>

namespace {

// Article 49 of the Federal Labour Law, as the page prints it beside the
// 20-days choice: the cases where the employer may pay instead of reinstating.
QString articulo49()
{
    // The empty QStrings become blank lines between the numbered cases once the list is joined
    // with carriage return and line feed, and the label's word wrap then breaks the long clauses.
    return QStringList{
        QStringLiteral("Articulo 49 de la Ley Federal del Trabajo.-"),
        QStringLiteral("El Patrón quedará eximido de la obligación de reinstalar al trabajador, "
                       "mediante el pago de las indemnizaciones que se determinan en el articulo "
                       "50 en los casos siguientes:"),
        QString(),
        QStringLiteral("I. Cuando se trate de trabajadores que tengan un antigüedad menor de un "
                       "año;"),
        QString(),
        QStringLiteral(
            "II. Si comprueba ante la Junta de Conciliación y Arbitraje, que el trabajador, por "
            "razón del trabajo que desempeña o por las características de sus labores, está en "
            "contacto directo y permanente con él y la Junta estima, tomando en consideración las "
            "circunstancias del caso, que no es posible el desarrollo normal de la relación de "
            "trabajo;"),
        QString(),
        QStringLiteral("III. En los casos de trabajadores de confianza;"),
        QString(),
        QStringLiteral("IV. En el servicio doméstico; "),
        QString(),
        QStringLiteral("V. Cuando se trate de trabajadores eventuales."),
    }
        .join(QStringLiteral("\r\n"));
}

// Shows a control's tooltip with the information icon in front of it, as
// the print button's hint is drawn; the control's toolTip() stays the plain
// text.
class InfoToolTip : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only tooltip events on a widget whose toolTip() is not empty are taken over; every other
    // event goes on to the base filter. Returning true stops the default plain tooltip from also
    // appearing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::ToolTip || !widget || widget->toolTip().isEmpty())
            return QObject::eventFilter(watched, event);
        // The event type has already been checked to be ToolTip, so it is a QHelpEvent and carries
        // the cursor's global position where the tooltip is placed.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), html(widget->toolTip()),
                           widget);
        return true;
    }

private:
    // The 16 × 16 icon is saved as PNG into an in-memory buffer and embedded as a base64 data
    // image in a two-cell table. The text is HTML-escaped so that characters such as < or & appear
    // as written, and nowrap keeps the hint on one line beside the icon.
    static QString html(const QString &text)
    {
        // The style's own information icon, inlined so that no file is needed.
        const QPixmap icon =
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
        return QStringLiteral(
                   "<table cellspacing=\"0\" cellpadding=\"2\"><tr>"
                   "<td valign=\"middle\"><img src=\"data:image/png;base64,%1\"/></td>"
                   "<td valign=\"middle\" style=\"white-space:nowrap\">%2</td></tr></table>")
            .arg(QString::fromLatin1(png.toBase64()), text.toHtmlEscaped());
    }
};

} // namespace

TFldPasivo::TFldPasivo(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldPasivo"));
}

// With lCreate true it first sets the title, font, white background and scaled size, and attaches
// the page to the folder control. The controls below are built whether lCreate is true or false.
void TFldPasivo::CreateForm(bool lCreate)
{
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (220, 120, 770 × 567) only size it before that.
        setWindowTitle(QStringLiteral("Pasivo Laboral"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(754), FormKit::scaled(529));
        Create(folderControl());
    }

    auto *oLabel23 = FormKit::label(
        this, QStringLiteral("oLabel23"),
        QStringLiteral("El pasivo laboral es la deuda implícita acumulada por cada trabajador en "
                       "caso que la empresa tuviera que despedirle en un determinado momento."),
        44, 28, 645, 27);
    oLabel23->setWordWrap(true);

    QGroupBox *oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                              QStringLiteral("Fecha de Calculo"), 44, 64, 306, 114);
    // Radio buttons that share a parent group box exclude one another, so each group box holds its
    // own set of choices. Each group's first option is checked, and parametros() reads that option
    // as the default.
    m_optHoy = FormKit::radio(oGroupBox1, QStringLiteral("optHoy"),
                              QStringLiteral("Calcular a la fecha de hoy"), 80, 28, 182, 18);
    m_optHoy->setChecked(true);
    m_optOtraFecha = FormKit::radio(oGroupBox1, QStringLiteral("optOtraFecha"),
                                    QStringLiteral("Calcular con otra fecha"), 80, 54, 138, 18);
    m_dtpFecha = FormKit::datePicker(oGroupBox1, QStringLiteral("dtpFecha"), 100, 74, 106, 20);
    // The picker starts at ParametrosPasivo's default otraFecha, so a fresh page and a
    // default-built ParametrosPasivo hold the same date.
    m_dtpFecha->setDate(ParametrosPasivo().otraFecha);
    // It is disabled because "Calcular a la fecha de hoy" starts checked. Handlers run only on
    // user actions, so this starting state has to be set here by hand.
    m_dtpFecha->setEnabled(false);

    QGroupBox *oGroupBox2 = FormKit::groupBox(this, QStringLiteral("oGroupBox2"),
                                              QStringLiteral("Empleados"), 44, 184, 142, 98);
    m_optTodos = FormKit::radio(oGroupBox2, QStringLiteral("optTodos"), QStringLiteral("Todos"), 16,
                                24, 102, 18);
    m_optTodos->setChecked(true);
    m_optSindicalizados = FormKit::radio(oGroupBox2, QStringLiteral("optSindicalizados"),
                                         QStringLiteral("Sindicalizados"), 16, 44, 106, 18);
    m_optConfianza = FormKit::radio(oGroupBox2, QStringLiteral("optConfianza"),
                                    QStringLiteral("Confianza"), 16, 64, 98, 18);

    QGroupBox *oGroupBox58 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox58"),
                          QStringLiteral("Considerar para el cálculo:"), 192, 184, 158, 98);
    m_optSueldoPasivo = FormKit::radio(oGroupBox58, QStringLiteral("optSueldoPasivo"),
                                       QStringLiteral("Ultimo Sueldo"), 24, 24, 90, 18);
    m_optSueldoPasivo->setChecked(true);
    m_optIntegralPasivo = FormKit::radio(oGroupBox58, QStringLiteral("optIntegralPasivo"),
                                         QStringLiteral("Ultimo Integrado"), 24, 44, 110, 18);
    m_optLaboralPasivo = FormKit::radio(oGroupBox58, QStringLiteral("optLaboralPasivo"),
                                        QStringLiteral("Ultimo Laboral"), 24, 64, 110, 18);

    QGroupBox *oGroupBox59 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox59"),
                          QStringLiteral("Prima de Antigüedad"), 44, 292, 306, 166);
    m_optConsiderarP =
        FormKit::radio(oGroupBox59, QStringLiteral("optConsiderarP"),
                       QStringLiteral("Considerar Prima de Antigüedad"), 12, 28, 198, 18);
    m_optConsiderarP->setChecked(true);
    m_optNoConsiderarP =
        FormKit::radio(oGroupBox59, QStringLiteral("optNoConsiderarP"),
                       QStringLiteral("No Considerar Prima de Antigüedad"), 12, 48, 206, 18);
    // The labels only inform and are never read. parametros() takes the bonus choice from
    // m_optConsiderarP alone.
    FormKit::label(oGroupBox59, QStringLiteral("oLabel19"),
                   QStringLiteral("La Prima de Antigüedad se calcula en base a lo establecido"), 8,
                   88, 283, 14);
    FormKit::label(oGroupBox59, QStringLiteral("oLabel20"),
                   QStringLiteral("en el Articulo 162 de la Ley Federal del Trabajo"), 8, 100, 223,
                   14);
    FormKit::label(oGroupBox59, QStringLiteral("oLabel21"),
                   QStringLiteral("El monto del salario se calcula conforme a lo dispuesto"), 8,
                   116, 258, 14);

    QGroupBox *oGroupBox17 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox17"), QStringLiteral("Considerar mes de:"),
                          356, 64, 146, 70);
    m_opt304 = FormKit::radio(oGroupBox17, QStringLiteral("opt304"), QStringLiteral("30.4 días"),
                              44, 24, 90, 18);
    m_opt304->setChecked(true);
    m_opt30 = FormKit::radio(oGroupBox17, QStringLiteral("opt30"), QStringLiteral("30 días"), 44,
                             44, 74, 18);

    QGroupBox *oGroupBox60 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox60"),
                          QStringLiteral("Pagar Indemnización:"), 560, 64, 138, 70);
    m_optIndemnizacionSi = FormKit::radio(oGroupBox60, QStringLiteral("optIndemnizacionSi"),
                                          QStringLiteral("Si"), 44, 24, 90, 18);
    m_optIndemnizacionSi->setChecked(true);
    m_optIndemnizacionNo = FormKit::radio(oGroupBox60, QStringLiteral("optIndemnizacionNo"),
                                          QStringLiteral("No"), 44, 44, 90, 18);

    QGroupBox *oGroupBox18 = FormKit::groupBox(
        this, QStringLiteral("oGroupBox18"), QStringLiteral("20 Días por año"), 356, 136, 342, 322);
    QLabel *oLabel41 =
        FormKit::label(oGroupBox18, QStringLiteral("oLabel41"), articulo49(), 16, 48, 317, 261);
    oLabel41->setWordWrap(true);
    m_optConsiderar = FormKit::radio(oGroupBox18, QStringLiteral("optConsiderar"),
                                     QStringLiteral("Considerar"), 33, 20, 90, 18);
    m_optConsiderar->setChecked(true);
    m_optNoConsiderar = FormKit::radio(oGroupBox18, QStringLiteral("optNoConsiderar"),
                                       QStringLiteral("No Considerar"), 152, 20, 90, 18);

    m_btnImprimirPasivo = FormKit::bitmapButton(this, QStringLiteral("btnImprimirPasivo"),
                                                QStringLiteral("Imprimir Reporte"),
                                                QStringLiteral("printer1"), 44, 472, 158, 42);
    m_btnImprimirPasivo->setToolTip(
        QStringLiteral("Imprime el pasivo laboral ordenado por codigo de empleado."));
    // The filter is parented to the button, so it is destroyed with it. Only this button gets the
    // icon tooltip; the cost-centre button keeps Qt's plain one.
    m_btnImprimirPasivo->installEventFilter(new InfoToolTip(m_btnImprimirPasivo));
    m_btnPasivoCC = FormKit::bitmapButton(this, QStringLiteral("btnPasivoCC"),
                                          QStringLiteral("Imprimir Por Centro de Costos"),
                                          QStringLiteral("printer1"), 256, 472, 234, 42);
    m_btnPasivoCC->setToolTip(
        QStringLiteral("Imprime el pasivo laboral agrupado por centros de costos."));
    m_btnExcel =
        FormKit::bitmapButton(this, QStringLiteral("btnExcel"), QStringLiteral("Imprimir en Excel"),
                              QStringLiteral("menuRecibosdeNomina"), 540, 472, 158, 42);

    // User actions only: checking a radio from code runs no handler.
    FormKit::bind(m_optHoy, this, &TFldPasivo::ptHoyChange);
    // Both date radios are bound because the user may click either one. Each handler reads its own
    // radio's state and reaches the same result, because the two radios are exclusive.
    FormKit::bind(m_optOtraFecha, this, &TFldPasivo::ptOtraFechaChange);
    FormKit::bind(m_btnImprimirPasivo, this, &TFldPasivo::btnImprimirPasivoClick);
    FormKit::bind(m_btnPasivoCC, this, &TFldPasivo::btnPasivoCCClick);
    FormKit::bind(m_btnExcel, this, &TFldPasivo::btnExcelClick);
}

ParametrosPasivo TFldPasivo::parametros() const
{
    using P = ParametrosPasivo;
    P p;
    p.fecha = m_optHoy->isChecked() ? P::Fecha::Hoy : P::Fecha::Otra;
    // The picker's date is copied even when "hoy" is chosen. Pasivo::fechaCalculo then uses today
    // and ignores it.
    p.otraFecha = m_dtpFecha->date();
    p.empleados = m_optSindicalizados->isChecked() ? P::Empleados::Sindicalizados
                  : m_optConfianza->isChecked()    ? P::Empleados::Confianza
                                                   : P::Empleados::Todos;
    p.salario = m_optIntegralPasivo->isChecked()  ? P::Salario::Integrado
                : m_optLaboralPasivo->isChecked() ? P::Salario::Laboral
                                                  : P::Salario::Sueldo;
    p.primaAntiguedad = m_optConsiderarP->isChecked();
    p.veinteDias = m_optConsiderar->isChecked();
    p.indemnizacion = m_optIndemnizacionSi->isChecked();
    p.mes304 = m_opt304->isChecked();
    return p;
}

void TFldPasivo::ptHoyChange()
{
    m_dtpFecha->setEnabled(!m_optHoy->isChecked());
}

void TFldPasivo::ptOtraFechaChange()
{
    m_dtpFecha->setEnabled(m_optOtraFecha->isChecked());
}

void TFldPasivo::btnImprimirPasivoClick()
{
    // The result is discarded. By then the action has either produced the report or shown its own
    // message.
    Pasivo::imprimeReporte(parametros());
}

void TFldPasivo::btnPasivoCCClick()
{
    Pasivo::imprimePorCentros(parametros());
}

void TFldPasivo::btnExcelClick()
{
    Pasivo::imprimeExcel(parametros());
}

void registraCarpetaPasivo()
{
    // The factory creates the page without a parent, leaving its placement and ownership to the
    // folder registry.
    FolderRegistry::registra(QStringLiteral("Pasivo"), [] { return new TFldPasivo; });
}
