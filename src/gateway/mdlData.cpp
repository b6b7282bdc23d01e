/*
 * Implements the self-service and receipt operations by filling a StatementBuilder template and
 * handing it to a single Gateway call. Each argument goes into a named slot: slots written between
 * quotes take texts, and bare slots take numbers. The Gateway call runs the statement and returns
 * a RowSet, an open query, or a success flag. Where a template has a {key} slot and no arg() fills
 * it, the builder supplies the value; one password overload replaces it through key(). The
 * password change is the one operation that reads state back after running: the affected-row count
 * from the application's ADO source.
 */
#include "gateway/mdlData.h"

#include "core/AppData.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"

// --- self-service site --------------------------------------------------------------------

Gateway::Rows mdlData::ObtenAdminDrelmoOtrasOpciones() const
{
    // The statement has no slots, so every call sends the same text, and the single options row
    // comes back as a RowSet.
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec dbo.ObtenAdminDrelmoOtrasOpciones ")));
}

void mdlData::ModificaAdminDrelmoOtrasOpciones(const QString &cTodas_Emps,
                                               const QString &cAutoriza) const
{
    // Both flags travel quoted as texts. Gateway::command's result is dropped here, so a failure
    // reaches the user only through the error box the gateway shows.
    Gateway::command(StatementBuilder(QStringLiteral("exec dbo.ModificaAdminDrelmoOtrasOpciones "
                                                     "'{todas:trim}','{autoriza:trim}'"))
                         .arg("todas", cTodas_Emps)
                         .arg("autoriza", cAutoriza));
}

Gateway::Rows mdlData::ObtenAdminDrelmoEmpleadosActivos(const QVariant &nFiltro) const
{
    // The {key} slot gets no arg() here, so the builder fills it. nFiltro is a bare slot, so
    // either the number 3 or the text "3" asks for all employees.
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosActivos {filtro:trim},{key:trim}"))
            .arg("filtro", nFiltro));
}

bool mdlData::ModificaAdminDrelmoPassword(const QString &cCodigos, const QString &cNewPwd) const
{
    // Delegates with an empty key, which keeps the session's key, and with no counter to fill.
    return ModificaAdminDrelmoPassword(cCodigos, cNewPwd, QString(), nullptr);
}

bool mdlData::ModificaAdminDrelmoPassword(const QString &cCodigos, const QString &cNewPwd,
                                          const QString &llave, qint64 *cambiados) const
{
    // Set before anything runs, so a failed command, or a missing ADO source, leaves the caller's
    // counter at -1.
    if (cambiados)
        *cambiados = -1;
    StatementBuilder builder(QStringLiteral(
        "exec dbo.ModificaAdminDrelmoPassword '{codigos:trim}','{password:trim}',{key:trim}"));
    builder.arg("codigos", cCodigos);
    // An empty llave skips key(), so the {key} slot keeps the builder's own session key.
    if (!llave.isEmpty())
        builder.key(llave);
    // "Null" is a request, not a password; a scrambled password is as good as
    // the password itself, so it is never written out.
    if (cNewPwd.trimmed() == QLatin1String("Null"))
        builder.arg("password", cNewPwd);
    else
        builder.secret("password", cNewPwd);
    // On failure the error box has already been shown, and *cambiados is still -1 from above.
    if (!Gateway::command(builder))
        return false;
    // The count is read straight after the command, so that it belongs to this statement. With no
    // ADO source it stays -1.
    if (cambiados && appData().oAdo)
        *cambiados = appData().oAdo->nRecordsAffected;
    return true;
}

mdlData::Query mdlData::ObtenAdminDrelmoEmpleadosAccesos(const QString &dInicio,
                                                         const QString &dTermino) const
{
    // The two date texts are placed between quotes as the caller gives them; nothing here checks
    // their form.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosAccesos "
                                        "'{inicio:trim}','{termino:trim}'"))
            .arg("inicio", dInicio)
            .arg("termino", dTermino));
}

// --- receipts issued ----------------------------------------------------------------------

Gateway::Rows mdlData::ObtieneQuelvaroRecibosImpresosTiposNom() const
{
    // This is the first of a chain of lists. Each of the next three calls repeats the choices
    // already made: the type, then the type and the year, then the type, the year and the period.
    return Gateway::rowSet(StatementBuilder(
        QStringLiteral(" exec dbo.ObtieneQuelvaroRecibosImpresosTiposNom {key:trim}")));
}

Gateway::Rows mdlData::ObtieneQuelvaroRecibosImpresosEjercicios(const QVariant &nTipoNom) const
{
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec dbo.ObtieneQuelvaroRecibosImpresosEjercicios"
                                        " {tipo:trim},{key:trim}"))
            .arg("tipo", nTipoNom));
}

Gateway::Rows mdlData::ObtieneQuelvaroRecibosImpresosPeriodos(const QVariant &nTipoNom,
                                                              const QVariant &nAyo_Operacion) const
{
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec dbo.ObtieneQuelvaroRecibosImpresosPeriodos "
                                        "{tipo:trim},{ayo:trim},{key:trim}"))
            .arg("tipo", nTipoNom)
            .arg("ayo", nAyo_Operacion));
}

Gateway::Rows mdlData::ObtieneQuelvaroRecibosImpresosNominas(const QVariant &nTipoNom,
                                                             const QVariant &nAyo_Operacion,
                                                             const QVariant &nPeriodo) const
{
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec dbo.ObtieneQuelvaroRecibosImpresosNominas "
                                        "{tipo:trim},{ayo:trim},{periodo:trim},{key:trim}"))
            .arg("tipo", nTipoNom)
            .arg("ayo", nAyo_Operacion)
            .arg("periodo", nPeriodo));
}

mdlData::Query
mdlData::ObtieneQuelvaroRecibosImpresos(const QVariant &nTipoNom, const QVariant &nAyo_Operacion,
                                        const QVariant &nPeriodo, const QString &cNomina,
                                        const QVariant &nGrupo, const QVariant &nReporte,
                                        const QString &cTodos) const
{
    // The payroll kind stands second, ahead of the year.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec dbo.ObtieneQuelvaroRecibosImpresos {tipo:trim},'"
                                        "{nomina:trim}',{ayo:trim},{periodo:trim},{grupo:trim},"
                                        "{reporte:trim},'{todos:trim}',{key:trim}"))
            .arg("tipo", nTipoNom)
            .arg("nomina", cNomina)
            .arg("ayo", nAyo_Operacion)
            .arg("periodo", nPeriodo)
            .arg("grupo", nGrupo)
            .arg("reporte", nReporte)
            .arg("todos", cTodos));
}

// --- payroll reports ----------------------------------------------------------------------

mdlData::Query mdlData::quelvaroDetalladoConceptos(const QVariant &nTipoNom,
                                                   const QVariant &nAyo_Operacion,
                                                   const QVariant &nPeriodo,
                                                   const QStringList &nominas, const QString &cMes,
                                                   const QVariant &nTipoReporte) const
{
    // The header name is read from the application data at call time; when it is unset, value_or
    // sends an empty text between the quotes rather than NULL. listaNominas turns the list of
    // payroll kinds into the single quoted text the procedure takes.
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec dbo.quelvaroDetalladoConceptos {tipo:trim},'"
                                        "{nominas:trim}',{ayo:trim},{periodo:trim},'{mes:trim}',"
                                        "{reporte:trim},'{encabezado:trim}',{key:trim}"))
            .arg("tipo", nTipoNom)
            .arg("nominas", Gateway::listaNominas(nominas))
            .arg("ayo", nAyo_Operacion)
            .arg("periodo", nPeriodo)
            .arg("mes", cMes)
            .arg("reporte", nTipoReporte)
            .arg("encabezado", appData().oEncabezadoNombre.value_or(QString())));
}
