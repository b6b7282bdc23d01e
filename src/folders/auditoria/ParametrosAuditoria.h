#pragma once

#include <QDate>
#include <QString>

// What the salary audit folder's controls say at the moment a button is
// pressed. The page fills it from its controls, the command line from its
// options; the actions read nothing else. The defaults are the controls'
// initial states; the two lists start with their first item, which the
// session's data decides (Auditoria::itemsAyos, itemsTiposNomina).
struct ParametrosAuditoria
{
    enum class Variacion { Sueldo, SDI };                // optSueldo / optSDI
    enum class Trabajador { Activo, Baja, Todos };       // optActivo / optBaja / optTodos
    enum class Tipo { Sindicalizado, Confianza, Todos }; // optSindicalizado / …

    Variacion variacion = Variacion::Sueldo;
    QString ayo;                  // the chosen item of cmbYear, as the list shows it
    QString tipoNomina;           // the chosen item of cmbTipoNomina1 ("01 Semanal" filled to 48)
    QDate de = QDate(2012, 7, 4); // dtpSueldosDe
    QDate a = QDate(2012, 7, 4);  // dtpSueldosA
    Trabajador trabajador = Trabajador::Todos;
    Tipo tipo = Tipo::Todos;

    bool operator==(const ParametrosAuditoria &) const = default;
};
