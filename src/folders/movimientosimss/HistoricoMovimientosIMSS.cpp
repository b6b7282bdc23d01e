#include "folders/movimientosimss/HistoricoMovimientosIMSS.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"

namespace HistoricoMovimientosIMSS {
namespace {

using Modulos::nomina;

Gateway::RowSetOrQuery consulta(const P &p, int resultado)
{
    const Argumentos a = argumentos(p);
    return nomina().obtenHistoricoMovs(p.de, p.a, a.movimiento, a.soloCambiosSueldo, resultado,
                                       a.tipoNomina, a.empleados);
}

} // namespace

QStringList itemsMovimientos()
{
    // The inner blanks line the codes up in the list's font.
    return {QStringLiteral("TODOS"), QStringLiteral("A    - Altas"), QStringLiteral("B    - Bajas"),
            QStringLiteral("MS - Modificaciones de Salario"), QStringLiteral("RI  - Reingresos")};
}

QStringList itemsEmpleados()
{
    return {QStringLiteral("TODOS"), QStringLiteral("SINDICALIZADOS"), QStringLiteral("CONFIANZA")};
}

QStringList itemsTiposNomina()
{
    return SessionFormat::listItems(nomina().Obten_QuelvaroTiposNomina());
}

int numeroTipoNomina(const QString &item)
{
    return SessionFormat::itemCode(item);
}

bool cajaSueldoVisible(P::Movimiento movimiento)
{
    return movimiento == P::Movimiento::ModificacionesSalario;
}

Argumentos argumentos(const P &p)
{
    Argumentos a;
    a.movimiento = static_cast<int>(p.movimiento);
    a.soloCambiosSueldo = p.soloCambiosSueldo && cajaSueldoVisible(p.movimiento) ? 1 : 0;
    a.tipoNomina = p.tipoNomina;
    a.empleados = static_cast<int>(p.empleados);
    return a;
}

Gateway::Rows listado(const P &p)
{
    Gateway::RowSetOrQuery r = consulta(p, kPantalla);
    Gateway::Rows rows(std::move(r.rows));
    if (r.failed())
        rows.setFailure(r.error());
    return rows;
}

QStringList encabezadosListado()
{
    return {QStringLiteral("Fecha "),          QStringLiteral("Código"),
            QStringLiteral("Nombre"),          QStringLiteral("Mov."),
            QStringLiteral("Sueldo"),          QStringLiteral("SDI"),
            QStringLiteral("Sueldo Anterior"), QStringLiteral("Motivo de Baja")};
}

QString textoFecha(const QDate &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString detalle(const P &p)
{
    return (QStringLiteral(" Del: ") + textoFecha(p.de) + QStringLiteral(" AL: ") + textoFecha(p.a))
        .trimmed();
}

QString plantillaReporte()
{
    return QStringLiteral("HistoricoMovsF.fr3");
}

QString plantillaConAusentismos()
{
    return QStringLiteral("HistoricoMovsFD.fr3");
}

QString plantilla(const P &p)
{
    return p.detalleAusentismos ? plantillaConAusentismos() : plantillaReporte();
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString filtros(const P &p)
{
    static const QStringList movimientos{
        QString(), QStringLiteral("Altas"), QStringLiteral("Bajas"),
        QStringLiteral("Modificaciones de salario"), QStringLiteral("Reingresos")};
    static const QStringList empleados{QString(), QStringLiteral("Sindicalizados"),
                                       QStringLiteral("Confianza")};
    const Argumentos a = argumentos(p);
    QStringList partes;
    if (a.movimiento != 1) {
        partes.append(
            QStringLiteral("Movimiento: ") + movimientos.value(a.movimiento - 1) +
            (a.soloCambiosSueldo ? QStringLiteral(" (solo cambios de sueldo)") : QString()));
    }
    if (a.tipoNomina != 0) {
        partes.append(QStringLiteral("Tipo de nómina: %1 %2")
                          .arg(a.tipoNomina, 2, 10, QLatin1Char('0'))
                          .arg(SessionFormat::payrollTypeName(a.tipoNomina))
                          .trimmed());
    }
    if (a.empleados != 1)
        partes.append(QStringLiteral("Empleados: ") + empleados.value(a.empleados - 1));
    return partes.join(QStringLiteral("   "));
}

ReportVariables variables(const P &p)
{
    const QString zunt = QStringLiteral("ZUNT");
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RegPat,
                                        EncabezadoReporte::Blancos::Recortados) +
           ReportVariables{
               {zunt, QStringLiteral("DETALL.Reporte"), EncabezadoReporte::texto(detalle(p))},
               {zunt, QStringLiteral("Inicio"), EncabezadoReporte::texto(textoFecha(p.de))},
               {zunt, QStringLiteral("Cierre"), EncabezadoReporte::texto(textoFecha(p.a))},
               {QStringLiteral("REPORTE"), QStringLiteral("Filtros"),
                EncabezadoReporte::texto(filtros(p))},
           };
}

bool imprime(const P &p)
{
    const Gateway::RowSetOrQuery r = consulta(p, kReporte);
    // A query the database refused has shown why; it is not "no movements".
    if (r.failed())
        return false;
    if (!r.query || r.query->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return false;
    }
    const bool shown = GeneraFastReports(plantilla(p), std::nullopt, ReportSource(r.query.get()),
                                         false, variables(p));
    r.query->Close();
    return shown;
}

} // namespace HistoricoMovimientosIMSS
