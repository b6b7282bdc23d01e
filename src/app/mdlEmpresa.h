#pragma once

#include "core/RowSet.h"
#include "gateway/Gateway.h"

#include <QString>
#include <QVariant>

// The company questions of the session: which companies the user may see, the
// selection recorded on the server under the temporary key, and what the
// viewer and the receipts ask about one company.
class mdlEmpresa
{
public:
    // Columns of a company list row.
    enum Columna { Marca = 0, Numero = 1, Nombre = 2, RegistroPatronal = 3, RFC = 4 };

    // A failed query (already shown) is told from no company by the result's failed().
    Gateway::Rows obtenListaEmpresas() const;
    // False when the database refused the command (after its error box): the
    // selection on the server is then not what the session believes.
    bool eliminaEmpresasSeleccionadas() const;
    bool insertaEmpresasSeleccionadas(const QString &empresa) const;
    // tipo: "Empresa", "RP" or "RFC".
    RowSet obtenEmpresasDeConsulta(const QString &tipo) const;
    // valor "1" the name, "2" the employer registration, "3" the RFC; "" when
    // there is no such company.
    QVariant obtenDatosEmpresaRecibo(const QString &empresa, const QString &valor) const;

    // A selection of one company under a key of its own, beside the session's
    // (a statement that must reach that company alone), and its removal. False
    // when the statement failed (its box has been shown).
    bool seleccionaSoloEmpresa(const QString &llave, const QString &empresa) const;
    bool eliminaSeleccion(const QString &llave) const;
};
