/*
 * A modal dialog for the mail settings and the message-body template. The constructor builds every
 * widget at fixed pixel positions, then FormInitialize fills them from the payroll gateway's
 * stored settings row and from FormatoMail. When no row is stored yet, the old [VARIABLES] entries
 * of config.ini are loaded, saved at once and the dialog marks itself closed, so showEvent closes
 * it again right after it appears. Saving writes the settings through the gateway and the template
 * through FormatoMail, and the dialog closes only when the template was written.
 */
#include "output/mail/TConfiguraMail.h"

#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "gateway/mdlNomina.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/TEnviaMail.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

// The stored flag texts. A stored value counts as ticked only when it equals "Si" exactly, so
// "si", " Si" or an empty column all read as unticked.
const QString kSi = QStringLiteral("Si");
const QString kNo = QStringLiteral("No");

// Converts a check box to its stored text; the comparisons with kSi in CargaDatos and
// CargaDatosIni read it back.
QString siNo(const QCheckBox *box)
{
    return box->isChecked() ? kSi : kNo;
}

// A check box whose caption wraps onto several lines within its bounds, as the
// long "send me a copy" caption needs.
class WrappingCheckBox : public QCheckBox
{
public:
    WrappingCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) {}

protected:
    // Takes over the whole painting so the caption can wrap: the indicator keeps the style's
    // horizontal place but is centred on the full height, and the text fills the width to its
    // right.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect indicator =
            style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        QStyleOptionButton box = option;
        // Centres the indicator vertically. For example, a 22-pixel-high control with a 13-pixel
        // indicator puts its top at (22 - 13) / 2 = 4, with integer division.
        box.rect = QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(),
                         indicator.height());
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
        // The caption starts one pixel past the indicator's right edge plus the style's label
        // spacing, and runs to the control's right edge.
        const QRect textRect = rect().adjusted(indicator.right() + 1 + spacing, 0, 0, 0);
        // Uses the disabled text colour when the control is disabled, as the stock check box does.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
        // The focus frame surrounds only the caption area, not the indicator.
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    // The whole control takes the click, the wrapped caption included.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// The payroll gateway of the session; it keeps no state, so a fresh one serves
// as well when the session has none yet.
mdlNomina &nomina()
{
    // Lives for the rest of the program and serves every call made while appData().oNomina is
    // null.
    static mdlNomina fallback;
    return appData().oNomina ? *appData().oNomina : fallback;
}

} // namespace

TConfiguraMail::TConfiguraMail(QWidget *parent) : QDialog(parent)
{
    // The order matters: FormInitialize writes into the widgets that CreateForm creates.
    CreateForm();
    FormInitialize();
}

void TConfiguraMail::CreateForm()
{
    setObjectName(QStringLiteral("TConfiguraMail"));
    setModal(true);

    FormKit::FormSettings form;
    form.caption = QStringLiteral("Configuración de Mail");
    form.left = 409;
    form.top = 125;
    form.clientWidth = 653;
    form.clientHeight = 520;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);

    // Edits created with this option get FormKit's select-all-on-entry behaviour; the server's
    // user name, the password and the RH address are created without it.
    const auto selectAll = FormKit::SelectAllOnEntry;

    m_Configur = FormKit::groupBox(this, QStringLiteral("Configur"),
                                   QStringLiteral("Configuración Mail"), 4, 4, 630, 170);
    QWidget *configur = m_Configur;
    m_txtServidor = FormKit::edit(configur, QStringLiteral("txtServidor"), QString(), 96, 16, 218,
                                  20, selectAll);
    m_txtDireccion1 = FormKit::edit(configur, QStringLiteral("txtDireccion1"), QString(), 96, 40,
                                    218, 20, selectAll);
    m_txtFirma =
        FormKit::edit(configur, QStringLiteral("txtFirma"), QString(), 96, 64, 218, 20, selectAll);
    m_txtPuesto =
        FormKit::edit(configur, QStringLiteral("txtPuesto"), QString(), 96, 88, 218, 20, selectAll);
    m_oLabel1 = FormKit::label(configur, QStringLiteral("oLabel1"),
                               QStringLiteral("Servidor Correo"), 16, 20, 74, 14);
    m_oLabel4 = FormKit::label(configur, QStringLiteral("oLabel4"), QStringLiteral("Nombre Firma"),
                               16, 68, 66, 14);
    m_oLabel5 = FormKit::label(configur, QStringLiteral("oLabel5"), QStringLiteral("Puerto"), 17,
                               118, 32, 14);
    m_oLabel8 = FormKit::label(configur, QStringLiteral("oLabel8"), QStringLiteral("Puesto"), 16,
                               92, 34, 14);
    m_txtPuerto =
        FormKit::edit(configur, QStringLiteral("txtPuerto"), QString(), 97, 111, 42, 20, selectAll);
    m_chkCC = new WrappingCheckBox(
        QStringLiteral("Enviar a esta dirección una copia del recibo enviado al trabajador."),
        configur);
    m_chkCC->setObjectName(QStringLiteral("chkCC"));
    FormKit::place(m_chkCC, 100, 136, 206, 22);
    m_oLabel11 = FormKit::label(configur, QStringLiteral("oLabel11"), QStringLiteral("Dir. Correo"),
                                16, 44, 51, 14);

    m_oGroupBox5 =
        FormKit::groupBox(configur, QStringLiteral("oGroupBox5"), QString(), 316, 12, 310, 98);
    QWidget *group5 = m_oGroupBox5;
    m_chkAutenticacion = FormKit::checkBox(group5, QStringLiteral("chkAutenticacion"),
                                           QStringLiteral("Requiera Autenticación"), 4, 4, 194, 18);
    m_cmbTipoAut = FormKit::comboBox(group5, QStringLiteral("cmbTipoAut"), 56, 24, 250, 21,
                                     TEnviaMail::nombresAutenticacion());
    // Index 0 is the first name from TEnviaMail::nombresAutenticacion ("Automatically"). It stays
    // selected when seleccionaTipo finds no stored name that matches.
    m_cmbTipoAut->setCurrentIndex(0);
    // Lies below the group's visible area, as it always has.
    m_oLabel10 = FormKit::label(group5, QStringLiteral("oLabel10"), QStringLiteral("Password Mail"),
                                120, 114, 69, 14);
    m_oLabel12 = FormKit::label(group5, QStringLiteral("oLabel12"), QStringLiteral("Usuario"), 4,
                                52, 37, 14);
    m_oLabel13 = FormKit::label(group5, QStringLiteral("oLabel13"), QStringLiteral("Password"), 4,
                                76, 47, 14);
    m_txtauser = FormKit::edit(group5, QStringLiteral("txtauser"), QString(), 56, 48, 250, 20,
                               FormKit::NoEditOption, 50);
    // The mail password is not shown in clear on our screens.
    m_txtPassword = FormKit::edit(group5, QStringLiteral("txtPassword"), QString(), 56, 72, 250, 20,
                                  FormKit::Password);
    m_oLabel14 = FormKit::label(group5, QStringLiteral("oLabel14"), QStringLiteral("Tipo Aut"), 4,
                                28, 41, 14);

    m_oGroupBox6 = FormKit::groupBox(configur, QStringLiteral("oGroupBox6"),
                                     QStringLiteral("Tipo de Conexion"), 320, 108, 306, 38);
    // The SSL and TSL boxes are two independent check boxes, not exclusive options, and both can
    // be ticked. They are stored as separate flags (columns 11 and 12). When both are set,
    // TEnviaMail::salida uses STARTTLS.
    m_optSSLSi = FormKit::checkBox(m_oGroupBox6, QStringLiteral("optSSLSi"), QStringLiteral("SSL"),
                                   108, 16, 46, 18);
    m_optSSLNo = FormKit::checkBox(m_oGroupBox6, QStringLiteral("optSSLNo"), QStringLiteral("TSL"),
                                   168, 16, 54, 18);
    m_txtCorreoRH =
        FormKit::edit(configur, QStringLiteral("txtCorreoRH"), QString(), 376, 148, 250, 20);
    m_txtCorreoRH->setToolTip(
        QStringLiteral("Correo electronico de la pesona encargada del departamento de RH"));
    m_oLabel15 = FormKit::label(configur, QStringLiteral("oLabel15"), QStringLiteral("Correo RH"),
                                316, 152, 51, 14);

    m_oGroupBox2 = FormKit::groupBox(this, QStringLiteral("oGroupBox2"),
                                     QStringLiteral("Texto Recibos"), 4, 176, 466, 274);
    m_txtMensaje = new QPlainTextEdit(m_oGroupBox2);
    m_txtMensaje->setObjectName(QStringLiteral("txtMensaje"));
    FormKit::place(m_txtMensaje, 56, 16, 406, 250);
    m_oLabel7 = FormKit::label(m_oGroupBox2, QStringLiteral("oLabel7"), QStringLiteral("Mensaje"),
                               8, 40, 41, 14);

    m_oGroupBox3 = FormKit::groupBox(this, QStringLiteral("oGroupBox3"), QStringLiteral("Valores"),
                                     472, 180, 162, 274);
    m_btnAgregar =
        FormKit::bitmapButton(m_oGroupBox3, QStringLiteral("btnAgregar"),
                              QStringLiteral("Agregar al mensaje"), QString(), 8, 244, 150, 25);
    m_arrayCampos = new ArrayBrowse(m_oGroupBox3);
    m_arrayCampos->setObjectName(QStringLiteral("arrayCampos"));
    FormKit::place(m_arrayCampos, 4, 20, 150, 222);
    // The visible column shows each placeholder's label. The hidden second column holds its name,
    // which btnAgregarClick reads from index 1 of the row.
    ArrayBrowseColumn valor;
    valor.header = QStringLiteral("Valor");
    valor.width = 121;
    ArrayBrowseColumn placeholder;
    placeholder.header = QStringLiteral("Column2");
    placeholder.width = 10;
    placeholder.hidden = true;
    m_arrayCampos->setColumns({valor, placeholder});
    m_arrayCampos->setRecordSelector(true, 10);
    m_arrayCampos->setGridLines(true, false);
    m_arrayCampos->setRowHighlight(true);

    m_Guardar = FormKit::bitmapButton(this, QStringLiteral("Guardar"), QStringLiteral("Guardar"),
                                      QStringLiteral("angulo2"), 388, 464, 106, 30);
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 504, 464, 106, 30);

    m_oGroupBox4 = FormKit::groupBox(this, QStringLiteral("oGroupBox4"),
                                     QStringLiteral("Informe Ejecutivo"), 4, 456, 342, 54);
    m_oLabel9 = FormKit::label(m_oGroupBox4, QStringLiteral("oLabel9"),
                               QStringLiteral("Recibira el Informe Ejecutivo"), 12, 16, 136, 14);
    m_txtInformeEjecutivo = FormKit::edit(m_oGroupBox4, QStringLiteral("txtInformeEjecutivo"),
                                          QString(), 156, 12, 170, 20, selectAll);
    m_oGroupBox4->hide();

    // The slot is given by name as text here, so it has to stay in step with the slot names
    // declared in the header.
    FormKit::bind(m_btnAgregar, this, "btnAgregarClick");
    connect(m_arrayCampos, &ArrayBrowse::rowDoubleClicked, this,
            &TConfiguraMail::arrayCamposDblClick);
    FormKit::bind(m_Guardar, this, "GuardarClick");
    FormKit::bind(m_btnSalir, this, "btnSalirClick");
}

void TConfiguraMail::FormInitialize()
{
    // CargaDatos may already have closed the form by carrying over the old settings. In that case
    // the placeholder list and the template are never loaded.
    CargaDatos();
    // Closed already: the settings were carried over, nothing is left to edit.
    if (m_cerradoAlIniciar)
        return;
    CargaArreglo();
    if (FormatoMail::exists())
        m_txtMensaje->setPlainText(FormatoMail::read());
    else
        MsgInfo(QStringLiteral("No existe el archivo Formato Mail"));
}

void TConfiguraMail::CargaDatos()
{
    const RowSet rows = nomina().obtenConfiguraEmail();
    // No stored row at all. An empty config.ini section leaves the form open and empty. Otherwise
    // the carried values are saved and the form is marked closed.
    if (rows.isEmpty()) {
        // Nothing stored yet: carry over the settings of an earlier release.
        // Without any there is nothing to carry, and the form opens empty for
        // the first settings instead of closing at once.
        if (!CargaDatosIni())
            return;
        if (!guardaConfiguracion())
            MsgInfo(QStringLiteral("No se pudo actualizar la configuracion del mail"));
        MsgInfo(QStringLiteral("Datos Guardados"));
        cierra();
        return;
    }
    const Row &row = rows.first();
    // Columns are numbered from 1, and a column the row lacks reads as empty text. For example, a
    // row of 12 values gives column(12) = row.at(11) and column(13) = "", so the RH address stays
    // blank.
    const auto column = [&row](int n) {
        return n <= row.size() ? row.at(n - 1).toString() : QString();
    };
    m_txtServidor->setText(column(1));
    m_txtDireccion1->setText(column(2));
    m_txtPuerto->setText(column(3));
    m_chkCC->setChecked(column(4) == kSi);
    m_txtauser->setText(column(5));
    m_txtPassword->setText(column(6));
    m_chkAutenticacion->setChecked(column(7) == kSi);
    // Matched by prefix, because the stored name may be cut short by its column.
    seleccionaTipo(column(8));
    m_txtFirma->setText(column(9));
    m_txtPuesto->setText(column(10));
    m_optSSLSi->setChecked(column(11) == kSi);
    m_optSSLNo->setChecked(column(12) == kSi);
    m_txtCorreoRH->setText(column(13));
}

bool TConfiguraMail::CargaDatosIni()
{
    const IniFile ini(Paths::configIni());
    const QString section = QStringLiteral("VARIABLES");
    // A single key present in the file is enough to carry the settings over, and each absent key
    // reads as "". This section holds no SSL, TSL or RH address, so those boxes stay unticked and
    // empty and are saved as "No" and "".
    const QStringList keys = {"MailServer", "MailAddress", "Puerto",        "CC",
                              "a_user",     "a_pwd",       "Autenticacion", "tipoAutenticacion",
                              "NombreMail", "PuestoMail"};
    bool any = false;
    // Short-circuits: once one key is found, HasEntry is not called for the rest.
    for (const QString &key : keys)
        any = any || ini.HasEntry(section, key);
    if (!any)
        return false;
    const auto value = [&](const char *key) {
        return ini.GetEntry(section, QString::fromLatin1(key), "");
    };
    m_txtServidor->setText(value("MailServer"));
    m_txtDireccion1->setText(value("MailAddress"));
    m_txtPuerto->setText(value("Puerto"));
    m_chkCC->setChecked(value("CC") == kSi);
    m_txtauser->setText(value("a_user"));
    m_txtPassword->setText(value("a_pwd"));
    m_chkAutenticacion->setChecked(value("Autenticacion") == kSi);
    seleccionaTipo(value("tipoAutenticacion"));
    m_txtFirma->setText(value("NombreMail"));
    m_txtPuesto->setText(value("PuestoMail"));
    return true;
}

// Selects the first item whose text begins with the stored name, so the order of the list decides.
// "AUTH NTLM(Secure Pas" picks the NTLM entry, "AUTH" picks "AUTH LOGIN", and an empty name
// matches index 0. With no match, the current selection is left unchanged.
void TConfiguraMail::seleccionaTipo(const QString &name)
{
    for (int i = 0; i < m_cmbTipoAut->count(); ++i) {
        if (m_cmbTipoAut->itemText(i).startsWith(name)) {
            m_cmbTipoAut->setCurrentIndex(i);
            return;
        }
    }
}

void TConfiguraMail::CargaArreglo()
{
    RowSet rows;
    // One row per placeholder, label first and name second, in the order FormatoMail::placeholders
    // gives.
    for (const FormatoMail::Placeholder &placeholder : FormatoMail::placeholders())
        rows.append(Row{placeholder.label, placeholder.name});
    m_arrayCampos->setRows(rows);
}

bool TConfiguraMail::guardaConfiguracion()
{
    // The arguments follow the column order that CargaDatos reads back (1 to 13). The combo box is
    // stored as its full current text, which is why reading it back matches by prefix.
    return nomina().updateConfiguraEmail(
        m_txtServidor->text(), m_txtDireccion1->text(), m_txtPuerto->text(), siNo(m_chkCC),
        m_txtauser->text(), m_txtPassword->text(), siNo(m_chkAutenticacion),
        m_cmbTipoAut->currentText(), m_txtFirma->text(), m_txtPuesto->text(), siNo(m_optSSLSi),
        siNo(m_optSSLNo), m_txtCorreoRH->text());
}

void TConfiguraMail::GuardarClick()
{
    // A failed settings update is reported, but the template is still written, and the form can
    // close after it.
    if (!guardaConfiguracion())
        MsgInfo(QStringLiteral("No se pudo actualizar la configuracion del mail"));
    // The form stays open when the text could not be written, so that it is
    // not lost behind a "saved" message.
    if (!FormatoMail::write(m_txtMensaje->toPlainText())) {
        MsgStop(QStringLiteral("No se pudo guardar el archivo ") + FormatoMail::path());
        return;
    }
    MsgInfo(QStringLiteral("Datos Guardados"));
    close();
}

void TConfiguraMail::btnAgregarClick()
{
    // A negative row means nothing is selected, and nothing is inserted.
    const int row = m_arrayCampos->currentRow();
    if (row < 0)
        return;
    const QString name = m_arrayCampos->rows().at(row).value(1).toString().trimmed();
    // Inserts the placeholder as " <name> " at the text cursor, with a blank on each side so it
    // does not join the words around it.
    m_txtMensaje->insertPlainText(QStringLiteral(" <") + name + QStringLiteral("> "));
}

void TConfiguraMail::arrayCamposDblClick()
{
    // A double click acts on the current row, exactly as the button does.
    btnAgregarClick();
}

void TConfiguraMail::btnSalirClick()
{
    close();
}

void TConfiguraMail::cierra()
{
    // The flag is set before close() is called, because close() runs during construction, before
    // the caller shows the dialog. The flag is what lets showEvent close it again.
    m_cerradoAlIniciar = true;
    close();
}

void TConfiguraMail::showEvent(QShowEvent *event)
{
    // The close is queued with a zero timer so that it runs after the show has finished. Calling
    // close() directly from inside showEvent would interrupt the show that is still in progress.
    QDialog::showEvent(event);
    // A form closed while it was being set up closes again once it is shown
    // (the caller shows it after construction, as every form).
    if (m_cerradoAlIniciar)
        QTimer::singleShot(0, this, &QWidget::close);
}
