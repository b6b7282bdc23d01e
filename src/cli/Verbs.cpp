/*
 * Collects the command's verbs: a fixed table of its own verbs, built once, followed by the verbs
 * added at run time through registraVerbo, in the order they were added. main scans the whole list
 * by name without stopping at the first match, so a registered verb that shares an own verb's name
 * is the one that runs.
 */
#include "cli/Cli.h"

// The command's own verbs, each in its own file; the report folders add theirs
// (registraVerbo).
int verbSql(const QStringList &args);
int verbDemo(const QStringList &args);
int verbXls(const QStringList &args);
int verbXlsx(const QStringList &args);
int verbReporte(const QStringList &args);
int verbCorreo(const QStringList &args);
int verbEmpresas(const QStringList &args);
int verbActualizaBd(const QStringList &args);
int verbCierre(const QStringList &args);
extern const char *const kSinopsisCierre;

namespace Cli {

namespace {

// A function-local static is built on its first call, so registraVerbo works whenever it is
// called, without depending on the order in which globals are set up.
QList<Verb> &registered()
{
    static QList<Verb> list;
    return list;
}

} // namespace

// Appends in call order with no check for a repeated name; later registrations follow earlier ones
// in verbs().
void registraVerbo(Verb verb)
{
    registered().append(std::move(verb));
}

QList<Verb> verbs()
{
    // The own table is built on the first call only and stays the same afterwards.
    static const QList<Verb> own = {
        {"sql",
         "sql \"INSTRUCCION\"        ejecuta una instruccion y escribe columnas y filas en CSV\n"
         "                           (--usuario con el permiso G1, Utilerias Quelvaro)",
         verbSql},
        {"demo",
         "demo --salida CARPETA    produce la salida de demostracion en CARPETA (sin usuario)",
         verbDemo},
        {"xls",
         "xls ARCHIVO --titulo T [--titulo2 T] [--detalle D] [--15x11] -- INSTRUCCION\n"
         "                           escribe las filas de la instruccion en una hoja .xls\n"
         "                           (--usuario con el permiso G1, Utilerias Quelvaro)",
         verbXls},
        {"xlsx",
         "xlsx ARCHIVO --titulo T [--titulo2 T] -- INSTRUCCION\n"
         "                           escribe las filas de la instruccion en un libro .xlsx\n"
         "                           (--usuario con el permiso G1, Utilerias Quelvaro)",
         verbXlsx},
        {"reporte",
         "reporte PLANTILLA --pdf ARCHIVO [--var CAT.NOMBRE=VALOR]... [--datos "
         "NOMBRE=INSTRUCCION]...\n"
         "                           -- INSTRUCCION  pasa las filas de la instruccion (\"Datos\") "
         "por la\n"
         "                           plantilla a PDF (--usuario con el permiso G1, Utilerias "
         "Quelvaro)",
         verbReporte},
        {"correo",
         "correo --para DIRECCION --asunto ASUNTO [--cuerpo-archivo ARCHIVO] [--adjunto "
         "ARCHIVO]...\n"
         "                           envia un correo con la configuracion guardada y escribe la "
         "linea\n"
         "                           de EnvioMail.log (--usuario con el permiso K1, Recibos de "
         "nomina)",
         verbCorreo},
        {"empresas",
         "empresas                 las empresas que el usuario de --usuario puede ver (con\n"
         "                           --empresas, las elegidas), en CSV (--usuario, sin permiso)",
         verbEmpresas},
        {"actualiza-bd",
         "actualiza-bd             ejecuta los scripts de ActualDB/ nuevos o cambiados; una\n"
         "                           linea por script (--usuario con el permiso G1, Utilerias\n"
         "                           Quelvaro)",
         verbActualizaBd},
        {"cierre", kSinopsisCierre, verbCierre},
    };
    // Returns a new list on each call, so verbs registered after an earlier call still appear in
    // the next one.
    return own + registered();
}

} // namespace Cli
