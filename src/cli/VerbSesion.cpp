// The session's verbs: the companies a user may see, and the database script
// updater that company selection runs.

#include "app/Sesion.h"
#include "app/mdlActualiza.h"
#include "app/mdlEmpresa.h"
#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "core/AppData.h"
#include "core/Messages.h"

namespace {

// Passes every message on and remembers whether the database reported a failure.
class FailureWatch : public MessageSink
{
public:
    FailureWatch() : m_next(messageSink()) { setMessageSink(this); }
    ~FailureWatch() override { setMessageSink(m_next); }
    FailureWatch(const FailureWatch &) = delete;
    FailureWatch &operator=(const FailureWatch &) = delete;

    void show(MsgKind kind, const QString &title, const QString &text) override
    {
        m_failed = m_failed || kind == MsgKind::Alert || kind == MsgKind::Stop;
        m_next->show(kind, title, text);
    }
    bool ask(const QString &title, const QString &text) override
    {
        return m_next->ask(title, text);
    }
    bool failed() const { return m_failed; }

private:
    MessageSink *m_next;
    bool m_failed = false;
};

} // namespace

// empresas: the companies the user of --usuario may see, as CSV; with
// --empresas, the ones chosen.
int verbEmpresas(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + args.first());
    if (!CliSesion::inicia(false))
        return CliSesion::codigoFallo();
    Sesion::SeleccionEmpresas lista;
    lista.carga();
    // A list the database did not give is a failure, not a user without companies.
    if (lista.listaFallida()) {
        Cli::err() << Sesion::mensajeListaFallida() << Qt::endl;
        return 1;
    }
    QList<int> elegidas;
    if (CliSesion::hayEmpresas()) {
        const RowSet chosen = mdlEmpresa().obtenEmpresasDeConsulta(QStringLiteral("Empresa"));
        for (const Row &row : chosen)
            elegidas.append(row.value(0).toInt());
    }
    Cli::out() << Csv::line(QStringList{QStringLiteral("empresa"), QStringLiteral("nombre_empresa"),
                                        QStringLiteral("registro_patronal"),
                                        QStringLiteral("rfc_empresa")})
               << '\n';
    for (const Row &row : lista.rows()) {
        if (CliSesion::hayEmpresas() && !elegidas.contains(row.value(mdlEmpresa::Numero).toInt()))
            continue;
        Cli::out() << Csv::line(Row{row.value(mdlEmpresa::Numero), row.value(mdlEmpresa::Nombre),
                                    row.value(mdlEmpresa::RegistroPatronal),
                                    row.value(mdlEmpresa::RFC)})
                   << '\n';
    }
    return 0;
}

// actualiza-bd: runs the scripts of ActualDB/ the database has not seen or that
// changed, one line per script; 1 when the database refused a statement. Needs
// a user with the administration permission.
int verbActualizaBd(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + args.first());
    // Company selection runs it after any login; alone it changes the database
    // at the word of whoever runs it, so it is the administrator's.
    if (!CliSesion::inicia(
            false, CliSesion::administracion(QStringLiteral("actualizar la base de datos"))))
        return CliSesion::codigoFallo();
    FailureWatch watch;
    mdlActualiza updater;
    updater.onScript = [](const QString &script, mdlActualiza::Accion accion) {
        switch (accion) {
        case mdlActualiza::Accion::Nuevo:
            Cli::out() << QStringLiteral("ejecutado (nuevo): ");
            break;
        case mdlActualiza::Accion::Cambiado:
            Cli::out() << QStringLiteral("ejecutado (cambiado): ");
            break;
        case mdlActualiza::Accion::Omitido:
            Cli::out() << QStringLiteral("omitido (sin cambios): ");
            break;
        }
        Cli::out() << script << '\n';
    };
    updater.Actualiza_BasedeDatos();
    Cli::out().flush();
    return watch.failed() ? 1 : 0;
}
