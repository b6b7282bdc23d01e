/*
 * Asks for the recipient, subject and body of a report to be mailed: the subject starts as the
 * caller's text and the body as a fixed note. Enviar closes the dialog only when every address
 * typed passes the check, and Cancelar rejects it. The getters return the recipient and subject
 * trimmed, and the body as typed.
 */
#include "output/report/MailRecipientDialog.h"

#include "core/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

MailRecipientDialog::MailRecipientDialog(const QString &subject, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEnviaReporte"));
    setWindowTitle(QStringLiteral("Enviar el reporte por correo"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("txtPara"));
    m_to->setPlaceholderText(QStringLiteral("nombre@empresa.com.mx"));
    m_subject = new QLineEdit(subject, this);
    m_subject->setObjectName(QStringLiteral("txtAsunto"));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("txtMensaje"));
    m_body->setPlainText(QStringLiteral("Se anexa el reporte en PDF."));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Para:"), m_to);
    form->addRow(QStringLiteral("Asunto:"), m_subject);
    form->addRow(QStringLiteral("Mensaje:"), m_body);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *send = buttons->addButton(QStringLiteral("Enviar"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("btnEnviar"));
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    // Enviar is not wired to accept directly, so the dialog closes only through btnEnviarClick's
    // check.
    connect(send, &QPushButton::clicked, this, &MailRecipientDialog::btnEnviarClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(440, 260);
}

QString MailRecipientDialog::recipient() const
{
    return m_to->text().trimmed();
}

QString MailRecipientDialog::subject() const
{
    return m_subject->text().trimmed();
}

QString MailRecipientDialog::body() const
{
    return m_body->toPlainText();
}

void MailRecipientDialog::btnEnviarClick()
{
    // One or more addresses separated by ';' or ','.
    static const QRegularExpression address(QStringLiteral("^[^@\\s;,]+@[^@\\s;,]+\\.[^@\\s;,]+$"));
    const QStringList parts =
        recipient().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    // A field that is empty or holds only separators gives no parts, and the check fails.
    bool ok = !parts.isEmpty();
    for (const QString &p : parts)
        ok = ok && address.match(p.trimmed()).hasMatch();
    if (!ok) {
        MsgStop(QStringLiteral("Escriba la dirección de correo del destinatario."),
                QStringLiteral("Atención!!!"));
        // The dialog stays open with the cursor back in the recipient field.
        m_to->setFocus();
        return;
    }
    accept();
}
