/*
 * Builds a fixed-size dialog that shows the given text read-only in a plain-text editor, closed by
 * one exit button.
 */
#include "folders/recibos/TMuestraXML.h"

#include "ui/FormKit.h"

#include <QFont>
#include <QPushButton>
#include <QTextEdit>

TMuestraXML::TMuestraXML(const QString &datos, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TMuestraXML"));
    setWindowTitle(QStringLiteral("Muestra XML"));
    resize(FormKit::scaled(841), FormKit::scaled(523));
    m_txtTexto = FormKit::richEdit(this, QStringLiteral("txtTexto"), 12, 24, 814, 442);
    m_txtTexto->setFont(QFont(QStringLiteral("Arial"), 10));
    m_txtTexto->setAcceptRichText(false);
    // Plain text shows XML tags as characters rather than reading them as rich-text markup, so the
    // data appears exactly as given.
    m_txtTexto->setPlainText(datos);
    m_txtTexto->setReadOnly(true);
    QPushButton *salir =
        FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                              QStringLiteral("puertasalida"), 712, 480, 110, 29);
    // The exit button only accepts the dialog; it returns no data, since the text cannot be
    // edited.
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
}
