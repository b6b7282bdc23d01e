/*
 * Wraps the company stored procedures and queries behind small calls. Each call builds a
 * StatementBuilder and passes it to Gateway, returning the rows or whether the command succeeded.
 * The {key} placeholder is left to StatementBuilder unless a method supplies its own key through
 * key().
 */
#include "app/mdlEmpresa.h"

#include "core/AppData.h"
#include "gateway/Gateway.h"

Gateway::Rows mdlEmpresa::obtenListaEmpresas() const
{
    // With no user name in the session, an empty name is sent.
    return Gateway::rowSet(StatementBuilder(" exec QuelvaroGetCompanyList '{usuario}'")
                               .arg("usuario", appData().UsuarioGet.value_or(QString())));
}

bool mdlEmpresa::eliminaEmpresasSeleccionadas() const
{
    return Gateway::command(StatementBuilder(" exec QuelvaroBorraEmpresasSeleccionadas {key}"));
}

bool mdlEmpresa::insertaEmpresasSeleccionadas(const QString &empresa) const
{
    return Gateway::command(
        StatementBuilder(" exec QuelvaroInsertaEmpresasSeleccionadas {key},{empresa}")
            .arg("empresa", empresa));
}

RowSet mdlEmpresa::obtenEmpresasDeConsulta(const QString &tipo) const
{
    return Gateway::rowSet(
        StatementBuilder(" Exec QuelvaroGetCompanyViewList {key},'{tipo}'").arg("tipo", tipo));
}

QVariant mdlEmpresa::obtenDatosEmpresaRecibo(const QString &empresa, const QString &valor) const
{
    // Only "1", "2" and "3" choose a column; any other valor returns an empty string without
    // querying.
    const char *column = valor == QLatin1String("1")   ? "nombre_empresa"
                         : valor == QLatin1String("2") ? "registro_patronal"
                         : valor == QLatin1String("3") ? "rfc_empresa"
                                                       : nullptr;
    if (!column)
        return QString();
    const RowSet rows = Gateway::rowSet(
        StatementBuilder(QStringLiteral(" select %1 from empresas where empresa={empresa}")
                             .arg(QLatin1String(column)))
            .arg("empresa", empresa));
    // No row, or an empty row, also gives an empty string, so callers cannot tell a missing
    // company from an unknown valor.
    if (rows.isEmpty() || rows.first().isEmpty())
        return QString();
    return rows.first().first();
}

bool mdlEmpresa::seleccionaSoloEmpresa(const QString &llave, const QString &empresa) const
{
    // The insert runs only when the removal succeeded, so a failed removal sends no insert.
    return eliminaSeleccion(llave) &&
           Gateway::command(
               StatementBuilder(" exec QuelvaroInsertaEmpresasSeleccionadas {key},{empresa}")
                   .key(llave)
                   .arg("empresa", empresa));
}

bool mdlEmpresa::eliminaSeleccion(const QString &llave) const
{
    return Gateway::command(
        StatementBuilder(" exec QuelvaroBorraEmpresasSeleccionadas {key}").key(llave));
}
