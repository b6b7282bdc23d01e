#pragma once

#include <QDialog>

class QTextEdit;

// "Muestra XML": a receipt's invoice XML, read-only, with "Salir".
class TMuestraXML : public QDialog
{
    Q_OBJECT

public:
    explicit TMuestraXML(const QString &datos, QWidget *parent = nullptr);

    QTextEdit *txtTexto() const { return m_txtTexto; }

private:
    QTextEdit *m_txtTexto = nullptr;
};
