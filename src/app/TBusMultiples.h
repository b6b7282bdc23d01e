#pragma once

#include <QDialog>

class ArrayBrowse;
class QPushButton;

// The viewer of the companies chosen under the session's key: their names, their
// employer registrations or their RFCs, as tipo asks ("Empresa", "RP", "RFC").
class TBusMultiples : public QDialog
{
    Q_OBJECT

public:
    explicit TBusMultiples(const QString &tipo, QWidget *parent = nullptr);

    QString tipo() const { return m_tipo; }
    ArrayBrowse *arrayEmpresa() const { return m_arrayEmpresa; }
    ArrayBrowse *arrayRP() const { return m_arrayRP; }
    ArrayBrowse *arrayRFC() const { return m_arrayRFC; }
    QPushButton *btnSalir() const { return m_btnSalir; }

public slots:
    void FormInitialize();
    void btnSalirClick();

private:
    void CreateForm();

    QString m_tipo;
    ArrayBrowse *m_arrayEmpresa = nullptr;
    ArrayBrowse *m_arrayRP = nullptr;
    ArrayBrowse *m_arrayRFC = nullptr;
    QPushButton *m_btnSalir = nullptr;
};
