#include "cli/Cli.h"

// Each verb lives in its own file; this table lists them.
int verbSql(const QStringList &args);
int verbDemo(const QStringList &args);
int verbXls(const QStringList &args);
int verbXlsx(const QStringList &args);
int verbReporte(const QStringList &args);
int verbCorreo(const QStringList &args);
int verbEmpresas(const QStringList &args);
int verbActualizaBd(const QStringList &args);
int verbPasivo(const QStringList &args);
// (new verbs: declare here)

namespace Cli {

const QList<Verb> &verbs()
{
    static const QList<Verb> list = {
        {"sql", "sql \"INSTRUCCION\"        ejecuta una instruccion y escribe columnas y filas en CSV",
         verbSql},
        {"demo", "demo --salida CARPETA     produce la salida de demostracion en CARPETA", verbDemo},
        {"xls", "xls ARCHIVO --titulo T [--titulo2 T] [--detalle D] [--15x11] -- INSTRUCCION\n"
                "                           escribe las filas de la instruccion en una hoja .xls",
         verbXls},
        {"xlsx", "xlsx ARCHIVO --titulo T [--titulo2 T] -- INSTRUCCION\n"
                 "                           escribe las filas de la instruccion en un libro .xlsx",
         verbXlsx},
        {"reporte", "reporte PLANTILLA --pdf ARCHIVO [--var CAT.NOMBRE=VALOR]... [--datos NOMBRE=INSTRUCCION]...\n"
                    "                           -- INSTRUCCION  pasa las filas de la instruccion (\"Datos\") por la\n"
                    "                           plantilla a PDF",
         verbReporte},
        {"correo", "correo --para DIRECCION --asunto ASUNTO [--cuerpo-archivo ARCHIVO] [--adjunto ARCHIVO]...\n"
                   "                           envia un correo con la configuracion guardada y escribe la linea\n"
                   "                           de EnvioMail.log",
         verbCorreo},
        {"empresas", "empresas                 las empresas que el usuario de --usuario puede ver (con\n"
                     "                           --empresas, las elegidas), en CSV",
         verbEmpresas},
        {"actualiza-bd", "actualiza-bd             ejecuta los scripts de ActualDB/ nuevos o cambiados; una\n"
                         "                           linea por script",
         verbActualizaBd},
        {"pasivo", "pasivo [--fecha AAAA-MM-DD|hoy] [--empleados todos|sindicalizados|confianza]\n"
                   "                           [--salario sueldo|integrado|laboral] [--prima si|no]\n"
                   "                           [--veinte-dias si|no] [--indemnizacion si|no] [--mes 30.4|30]\n"
                   "                           (--pdf ARCHIVO [--por-centro] | --xls ARCHIVO)\n"
                   "                           el pasivo laboral de las empresas elegidas, como la carpeta\n"
                   "                           \"Pasivo Laboral\"",
         verbPasivo},
        // (new verbs: add here)
    };
    return list;
}

} // namespace Cli
