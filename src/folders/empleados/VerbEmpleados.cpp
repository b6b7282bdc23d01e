// empleados: the employees of the self-service site without their page. With
// no --password it lists the chosen companies' employees the filter shows, as
// CSV on standard output (company, code, name, selection flag). With
// --password it gives the employees named by company and code (--empleados
// 1:1001,3:1002), or those the list shows marked (--marcados), their RFC as
// password or a random password of each one's own, printed once on standard
// output and kept nowhere. Needs --usuario with the permission of the
// "Utilerías Quelvaro" button (G1) and --empresas.
//
//   empleados [--mostrar activos|bajas|todos]
//             [--password rfc|aleatorio (--empleados EMPRESA:CODIGO,... | --marcados)]

#include "app/Administracion.h"
#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "folders/empleados/Empleados.h"

namespace {

int lista(const RowSet &filas)
{
    Cli::out() << Csv::line(QStringList{QStringLiteral("empresa"), QStringLiteral("codigo"),
                                        QStringLiteral("nombre"), QStringLiteral("seleccionado")})
               << '\n';
    for (const Row &fila : filas) {
        Cli::out() << Csv::line(QList<QVariant>{
                          fila.value(Empleados::ColEmpresa), fila.value(Empleados::ColCodigo),
                          fila.value(Empleados::ColNombre).toString().trimmed(),
                          fila.value(Empleados::ColMarca).toString().trimmed()})
                   << '\n';
    }
    return 0;
}

int verbEmpleados(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString mostrar = reader.option(QStringLiteral("--mostrar"), QStringLiteral("activos"));
    const QString password = reader.option(QStringLiteral("--password"));
    const QStringList nombrados = reader.options(QStringLiteral("--empleados"));
    const bool marcados = reader.flag(QStringLiteral("--marcados"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    const auto filtro = Cli::eleccion(
        QStringLiteral("--mostrar"), mostrar,
        {QStringLiteral("activos"), QStringLiteral("bajas"), QStringLiteral("todos")});
    if (!filtro)
        return 2;
    std::optional<int> clave;
    if (!password.isEmpty()) {
        clave = Cli::eleccion(QStringLiteral("--password"), password,
                              {QStringLiteral("rfc"), QStringLiteral("aleatorio")});
        if (!clave)
            return 2;
        if (nombrados.isEmpty() == !marcados)
            return Cli::usage(QStringLiteral(
                "Con --password indique --empleados EMPRESA:CODIGO,... o --marcados (uno de los "
                "dos)."));
    } else if (!nombrados.isEmpty() || marcados) {
        return Cli::usage(QStringLiteral("--empleados y --marcados solo se usan con --password."));
    }

    if (!CliSesion::inicia(true, CliSesion::administracion(
                                     QStringLiteral("administrar los empleados del portal"))))
        return CliSesion::codigoFallo();

    ParametrosEmpleados p;
    p.filtro = static_cast<ParametrosEmpleados::Filtro>(*filtro + 1);
    Gateway::Rows filas = Empleados::lista(p);
    if (filas.failed())
        return 1;
    if (!clave)
        return lista(filas);

    if (!nombrados.isEmpty()) {
        const QString error =
            Empleados::marca(filas, nombrados.join(QLatin1Char(',')).split(QLatin1Char(',')));
        if (!error.isEmpty()) {
            Cli::err() << error << Qt::endl;
            return 1;
        }
    }
    const QString codigos = Empleados::codigos(filas);
    if (!Empleados::revisaSeleccion(codigos))
        return 1;
    if (*clave == 0) {
        const Administracion::Confirmados confirmados = Empleados::asignaRFC(codigos);
        if (!confirmados.completo()) {
            if (confirmados.pedidos > 0)
                Cli::err() << Administracion::mensajeConfirmados(confirmados) << Qt::endl;
            return 1;
        }
        for (const QString &empleado : codigos.split(QLatin1Char(',')))
            Cli::out() << empleado << QStringLiteral(": RFC") << '\n';
        Cli::out() << Administracion::mensajeConfirmados(confirmados) << '\n';
        return 0;
    }
    // Printed once, here; whoever runs the command hands them on.
    const Administracion::PasswordsAsignados asignados =
        Administracion::asignaPasswordsAleatorios(codigos);
    for (const QString &linea : asignados.lineas)
        Cli::out() << linea << '\n';
    if (!asignados.completo) {
        if (!asignados.problema.isEmpty())
            Cli::err() << asignados.problema << Qt::endl;
        Cli::err() << QStringLiteral("No se asignó el password a todos los empleados: los "
                                     "asignados son los de la salida.")
                   << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

void registraVerbosEmpleados()
{
    Cli::registraVerbo(
        {"empleados",
         "empleados [--mostrar activos|bajas|todos]\n"
         "                           [--password rfc|aleatorio (--empleados EMPRESA:CODIGO,... "
         "|\n"
         "                           --marcados)]\n"
         "                           los empleados del portal de las empresas elegidas en CSV, o\n"
         "                           su nuevo password: su RFC o uno aleatorio de cada uno, que\n"
         "                           se muestra una sola vez (--usuario con el permiso G1,\n"
         "                           Utilerias Quelvaro, y --empresas)",
         verbEmpleados});
}
