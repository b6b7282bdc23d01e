/*
 * Lets the session user change his own password. Three masked edits are built from one table of
 * rows, and the dialog filters their focus events. When focus leaves an edit for another control,
 * the matching CambioPassword check runs with the current texts. "Cambiar" passes all three texts
 * to CambioPassword::cambia. Only on success does it open a new main window with the session's
 * company and header values and close this form. FormInitialize must call inicia() before
 * usuario(), because the name label is filled from what inicia() set up.
 */
#include "app/TCambioPwd.h"

#include "app/TPrincipal.h"
#include "core/AppData.h"
#include "ui/FormKit.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Places a "*" beside an edit: the edits span 132 to 282, so the mark at 284 sits just after them
// on the same top.
QLabel *requiredMark(QWidget *parent, const QString &name, int top)
{
    QLabel *mark = FormKit::label(parent, name, QStringLiteral("*"), 284, top, 6, 17);
    QPalette red = mark->palette();
    red.setColor(QPalette::WindowText, FormKit::windowsColor(255));
    mark->setPalette(red);
    return mark;
}

} // namespace

// The controls must exist before FormInitialize writes the user name into the label.
TCambioPwd::TCambioPwd(QWidget *parent) : QDialog(parent)
{
    CreateForm();
    FormInitialize();
}

void TCambioPwd::CreateForm()
{
    setObjectName(QStringLiteral("TCambioPwd"));
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Cambiar Password");
    form.left = 469;
    form.top = 241;
    form.clientWidth = 320;
    form.clientHeight = 204;
    form.background = Qt::white;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);
    // No system menu: it is left through "Salir".
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    // Without a close button, "Salir" and a successful "Cambiar" are the only ways out.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    QGroupBox *group =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 8, 4, 306, 158);
    // The user name is wider than the design's label: it spans the group.
    m_lblUsuario = FormKit::label(group, QStringLiteral("lblUsuario"), QStringLiteral("Usuario"), 8,
                                  16, 290, 21);
    // Word wrap with the full group width lets a long user name wrap inside the label instead of
    // being clipped.
    m_lblUsuario->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 12, true));
    m_lblUsuario->setAlignment(Qt::AlignCenter);
    m_lblUsuario->setWordWrap(true);

    const QFont ten = FormKit::font(QStringLiteral("MS Sans Serif"), 10);
    // One entry per password row: label text and name, edit name, tooltip, mark name, shared top,
    // label width, and the member that receives the edit.
    const struct
    {
        const char *label, *labelName, *edit, *tip, *mark;
        // The same top is used for the label, the edit and the mark, so the three line up.
        int top, labelWidth;
        QLineEdit **target;
    } rows[] = {
        {"Password Actual", "oLabel4", "txtAnterior", "Escribir el password actualmente utilizado.",
         "oLabel6", 56, 101, &m_txtAnterior},
        {"Password Nuevo", "oLabel2", "txtNuevo", "Escribir el password nuevo.", "PasswordAnterior",
         88, 104, &m_txtNuevo},
        {"Confirmar Nuevo", "oLabel3", "txtConfirmar",
         "Escribir la confirmacion del password nuevo.", "oLabel5", 120, 101, &m_txtConfirmar},
    };
    for (const auto &row : rows) {
        QLabel *label =
            FormKit::label(group, QString::fromLatin1(row.labelName),
                           QString::fromLatin1(row.label), 12, row.top, row.labelWidth, 17);
        label->setFont(ten);
        // Created masked; the style sheet below only changes the mask character.
        QLineEdit *edit = FormKit::edit(group, QString::fromLatin1(row.edit), QString(), 132,
                                        row.top, 150, 20, FormKit::Password);
        // The design's mask character, "Ï".
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 207; }"));
        edit->setToolTip(QString::fromLatin1(row.tip));
        // Routes this edit's focus events through eventFilter, which turns leaving the edit into
        // the matching check.
        edit->installEventFilter(this);
        *row.target = edit;
        // The mark is not kept: nothing changes it after creation.
        requiredMark(group, QString::fromLatin1(row.mark), row.top);
    }

    m_btnCambiar =
        FormKit::bitmapButton(this, QStringLiteral("btnCambiar"), QStringLiteral("&Cambiar"),
                              QStringLiteral("editar"), 48, 168, 110, 30);
    m_btnCambiar->setToolTip(QStringLiteral("Cambiar el password."));
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("&Salir"),
                                       QStringLiteral("puertasalida"), 176, 168, 110, 30);
    m_btnSalir->setToolTip(QStringLiteral("Cierra la pantalla sin cambiar el password."));
    FormKit::bind(m_btnCambiar, this, &TCambioPwd::btnCambiarClick);
    FormKit::bind(m_btnSalir, this, &TCambioPwd::btnSalirClick);
}

// inicia() comes before reading the user name, which this form shows in the label.
void TCambioPwd::FormInitialize()
{
    m_cambio.inicia();
    m_lblUsuario->setText(m_cambio.usuario());
}

bool TCambioPwd::eventFilter(QObject *watched, QEvent *event)
{
    // Other event types pass straight to the base handler.
    if (event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control, not for a message box or another window.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The watched object tells which edit was left, so each check gets its own handler.
            if (watched == m_txtAnterior)
                txtAnteriorExit();
            else if (watched == m_txtNuevo)
                txtNuevoExit();
            else if (watched == m_txtConfirmar)
                txtConfirmarExit();
        }
    }
    // The base call lets the event reach the edit as usual; the filter only watches.
    return QDialog::eventFilter(watched, event);
}

void TCambioPwd::txtAnteriorExit()
{
    m_cambio.saleAnterior(m_txtAnterior->text());
}

void TCambioPwd::txtNuevoExit()
{
    m_cambio.saleNuevo(m_txtNuevo->text());
}

void TCambioPwd::txtConfirmarExit()
{
    // The confirmation check gets the new password too, so it can compare the two texts.
    m_cambio.saleConfirmar(m_txtNuevo->text(), m_txtConfirmar->text());
}

void TCambioPwd::btnCambiarClick()
{
    // On refusal the form stays open with all three edits as typed.
    if (!m_cambio.cambia(m_txtAnterior->text(), m_txtNuevo->text(), m_txtConfirmar->text()))
        return;
    // Back to work with the session's companies.
    const AppData &session = appData();
    // Missing session values become empty strings, and a company of "0" is passed as an empty
    // company number.
    const QString empresa = session.oEmpresa.value_or(QString());
    auto *principal = new TPrincipal(empresa == QLatin1String("0") ? QString() : empresa,
                                     session.oEncabezadoNombre.value_or(QString()),
                                     session.oEncabezadoRFC.value_or(QString()),
                                     session.oEncabezadoRP.value_or(QString()));
    // The main window has no parent, so this attribute makes it free itself when closed.
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->show();
    // Closing comes after showing the main window, so the program always has a window open.
    close();
}

void TCambioPwd::btnSalirClick()
{
    close();
}
