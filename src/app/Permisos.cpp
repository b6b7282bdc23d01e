/*
 * Builds, once, the table of the main window's report functions from a fixed array of rows, and
 * answers from it which function a block letter names and which ones the session user may use.
 * funciones fills the list on its first call and returns the same list afterwards, so the pointers
 * funcion hands out stay valid for the program's life. ValidaPermisos asks the user object for one
 * permission per function, in the table's order, so its result lines up index by index with
 * funciones.
 */
#include "app/Permisos.h"

#include "app/mdlUsuario.h"

namespace Permisos {

const QList<Funcion> &funciones()
{
    // A lambda run once to initialise a function-local static: the list is built on the first
    // call, in the order of the rows below.
    static const QList<Funcion> list = [] {
        struct Row
        {
            // The rows hold plain C strings to keep the table short; the loop below turns each
            // into a QString decoded as UTF-8, so accented captions come through intact.
            const char *bloque, *boton, *texto, *pagina, *handler;
            int left, top, width, height, stopTop;
            const char *menu, *estado;
            // orden is the position in the menu and does not follow the block letter; -1 together
            // with an empty menu marks a function with no menu item.
            int orden;
        };
        const Row rows[] = {
            {"A", "btnInformeEjecutivo", "Informe Ejecutivo Nómina", "InformeEjecutivoNomina",
             "btnInformeEjecutivoClick", 4, 88, 206, 42, 88, "Informe Ejecutivo Nómina",
             "Resumen de Mopers, Variables, etc.", 0},
            {"B", "btnInformeEjecutivoOtros", "Informe Ejecutivo Otros", "InformeEjecutivoOtros",
             "btnInformeEjecutivoOtrosClick", 0, 132, 214, 42, 132, "Informe Ejecutivo Otros",
             "Resumen de RH, Habilidad y Adiestramiento y Usuarios", 1},
            {"C", "btnPasivoLAboral", "Pasivo Laboral", "Pasivo", "btnPasivoLAboralClick", 4, 176,
             210, 42, 176, "Pasivo Laboral", "Cuento cuesta cerrar la empresa.", 2},
            {"D", "btnReportesVarios", "Reportes Varios", "Reportes", "btnReportesVariosClick", 4,
             216, 210, 42, 216, "Reportes Varios", "Poliza, Impuestos, Gravable, Excento", 3},
            {"E", "btnIndices", "Índices y Estadísticas", "IndicesEstadisticas", "btnIndicesClick",
             4, 260, 210, 38, 260, "Indices y Estadisticas", "de Recursos Humanos", 4},
            {"F", "btnHorasLaboradas", "Horas Laboradas", "HorasLaboradas",
             "btnHorasLaboradasClick", 4, 300, 210, 42, 300, "Horas Laboradas",
             "Reportes en Horas e Importes", 7},
            {"G", "btnUtileriasQuelvaro", "Utilerías Quelvaro", "Empleados", "BtnBmp1Click", 4, 344,
             210, 42, 344, "", "", -1},
            {"H", "btnHistoricoMovimientosIMSS", "Historico de Movimientos",
             "HistoricoMovimientosIMSS", "btnHistoricoMovimientosIMSSClick", 4, 388, 210, 38, 384,
             "Historico de Movimientos del IMSS", "de los trabajadores", 10},
            {"I", "btnIncidencias", "Historico de Incidencias", "HistoricoIncidencias",
             "btnIncidenciasClick", 4, 432, 210, 38, 428, "Historico de Incidencias",
             "del IMSS de los trabajadores", 6},
            {"J", "btnAuditoria", "Auditoría de Sueldos", "Auditoria", "btnAuditoriaClick", 4, 468,
             210, 42, 468, "Auditoria de Sueldos", "de los trabajadores", 8},
            {"K", "btnRecibos", "Recibos de nómina", "RecibosNomina", "btnRecibosClick", 4, 516,
             210, 38, 512, "Recibos de Nomina", "De los trabajadores", 9},
            {"L", "btnKardex", "Kárdex", "Kardex", "btnKardexClick", 4, 556, 210, 42, 556, "Kardex",
             "Información completa del trabajador", 5},
            {"M", "btnExcedentes", "Excedentes Imss", "ExcedentesIMSS", "btnExcedentesClick", 4,
             596, 210, 42, 596, "Excedentes IMSS", "para auditorias de seguro social.", 11},
        };
        QList<Funcion> out;
        for (const Row &r : rows) {
            const QString bloque = QString::fromUtf8(r.bloque);
            // The option code is the block letter with "1" appended, e.g. block "C" gives option
            // "C1".
            out.append(Funcion{bloque, bloque + QLatin1Char('1'), QString::fromUtf8(r.boton),
                               QString::fromUtf8(r.texto), QString::fromUtf8(r.pagina),
                               QString::fromUtf8(r.handler), r.left, r.top, r.width, r.height,
                               r.stopTop, QString::fromUtf8(r.menu), QString::fromUtf8(r.estado),
                               r.orden});
        }
        return out;
    }();
    return list;
}

const Funcion *funcion(const QString &bloque)
{
    // A linear search on the exact block letter, so a lower-case "c" finds nothing.
    for (const Funcion &f : funciones()) {
        if (f.bloque == bloque)
            return &f;
    }
    // Null when no row has that letter, so callers must check before use.
    return nullptr;
}

QList<bool> ValidaPermisos(const mdlUsuario &usuario)
{
    QList<bool> granted;
    // One entry per function with no early stop, so the list has as many entries as funciones()
    // even when every permission is refused.
    for (const Funcion &f : funciones())
        granted.append(usuario.TienePermiso(mdlUsuario::sistema(), f.bloque, f.opcion));
    return granted;
}

} // namespace Permisos
