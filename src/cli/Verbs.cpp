#include "cli/Cli.h"

// Each verb lives in its own file; this table lists them.
int verbSql(const QStringList &args);
int verbDemo(const QStringList &args);
// (new verbs: declare here)

namespace Cli {

const QList<Verb> &verbs()
{
    static const QList<Verb> list = {
        {"sql", "sql \"INSTRUCCION\"        ejecuta una instruccion y escribe columnas y filas en CSV",
         verbSql},
        {"demo", "demo --salida CARPETA     produce la salida de demostracion en CARPETA", verbDemo},
        // (new verbs: add here)
    };
    return list;
}

} // namespace Cli
