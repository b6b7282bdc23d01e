#include "gateway/mdlData.h"

#include "core/AppData.h"
#include "gateway/TSQLQuery.h"

// --- self-service site --------------------------------------------------------------------

Gateway::Rows mdlData::ObtenAdminDrelmoOtrasOpciones() const
{
    return Gateway::rowSet(
        StatementBuilder(QStringLiteral(" exec dbo.ObtenAdminDrelmoOtrasOpciones ")));
}

void mdlData::ModificaAdminDrelmoOtrasOpciones(const QString &cTodas_Emps,
                                               const QString &cAutoriza) const
{
    Gateway::command(StatementBuilder(QStringLiteral("exec dbo.ModificaAdminDrelmoOtrasOpciones "
                                                     "'{todas:trim}','{autoriza:trim}'"))
                         .arg("todas", cTodas_Emps)
                         .arg("autoriza", cAutoriza));
}

Gateway::Rows mdlData::ObtenAdminDrelmoEmpleadosActivos(const QVariant &nFiltro) const
{
    return Gateway::rowSet(
        StatementBuilder(
            QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosActivos {filtro:trim},{key:trim}"))
            .arg("filtro", nFiltro));
}

namespace {

// The employees come as "empresa:codigo", since codes repeat across companies.
// With one company chosen the server gets the codes alone ("1001,1004"), as
// every version of its procedure takes them; with several each code keeps its
// company, which the procedure must tell apart.
QString codigosParaServidor(const QString &cCodigos)
{
    const QString unica = appData().oEmpresa.value_or(QString()).trimmed();
    bool esNumero = false;
    const qlonglong empresa = unica.toLongLong(&esNumero);
    if (!esNumero || empresa == 0)
        return cCodigos;
    QStringList codigos;
    for (const QString &uno : cCodigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList partes = uno.split(QLatin1Char(':'));
        if (partes.size() != 2 || partes.at(0).trimmed().toLongLong() != empresa)
            return cCodigos;
        codigos.append(partes.at(1).trimmed());
    }
    return codigos.join(QLatin1Char(','));
}

} // namespace

bool mdlData::ModificaAdminDrelmoPassword(const QString &cCodigos, const QString &cNewPwd) const
{
    StatementBuilder builder(QStringLiteral(
        "exec dbo.ModificaAdminDrelmoPassword '{codigos:trim}','{password:trim}',{key:trim}"));
    builder.arg("codigos", codigosParaServidor(cCodigos));
    // "Null" is a request, not a password; a scrambled password is as good as
    // the password itself, so it is never written out.
    if (cNewPwd.trimmed() == QLatin1String("Null"))
        builder.arg("password", cNewPwd);
    else
        builder.secret("password", cNewPwd);
    return Gateway::command(builder);
}

mdlData::Query mdlData::ObtenAdminDrelmoEmpleadosAccesos(const QString &dInicio,
                                                         const QString &dTermino) const
{
    return Gateway::queryOrNothing(
        StatementBuilder(QStringLiteral(" exec dbo.ObtenAdminDrelmoEmpleadosAccesos "
                                        "'{inicio:trim}','{termino:trim}'"))
            .arg("inicio", dInicio)
            .arg("termino", dTermino));
}

// --- receipts issued ----------------------------------------------------------------------

Gateway::Rows mdlData::ObtieneQuelvaroRecibosImpresosTiposNom() const
{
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
