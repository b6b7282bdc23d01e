#pragma once

#include "core/RowSet.h"

#include <QList>
#include <QString>

#include <optional>

// What the session's forms do, without the forms: the login form's steps, the
// company choice and the header values it hands to the main window. The forms
// read their controls and call these; the command line calls them too.
namespace Sesion {

// ---- Login -------------------------------------------------------------------------

// The texts the login edits start with: config.ini [LOGIN] Usuario and
// Password, "administrador" and "tolu4471" when the keys are missing. An empty
// key gives an empty edit.
QString usuarioInicial();
QString passwordInicial();

// The session's gateway and service objects, new in their slots.
void creaObjetos();

// Loads the connection settings and connects, then takes the company of
// config.ini ([VARIABLES] Empresa) into the session.
void conecta();

// The caption of the login form's label: database " / " server.
QString captionEmpresa();

// "Debe indicar un usuario." / "Debe indicar su clave." when an edit holds
// nothing at all; a name of blanks passes.
bool ValidaDatos(const QString &usuario, const QString &password);

// Checks the name and password against the database. Accepted: the name is
// remembered in config.ini ([VARIABLES] Usuario). Refused (also when the
// connection or the procedure fails): the message of the login form.
bool ExisteUsuario(const QString &usuario, const QString &password);

// The login form's refusal.
QString mensajeRechazo();
// When the login query itself failed (a busy database, a dropped connection):
// nobody refused the name or the password, so the refusal would be a lie.
QString mensajeLoginFallido();

// ---- Company choice ----------------------------------------------------------------

// What company selection hands to the main window.
struct Encabezado
{
    QString numeroEmpresa; // right-justified in 8, or "" with several companies
    QString nombreEmpresa; // or "MULTIPLE"
    QString RFC;
    QString RegistroPatronal;
    bool varias() const { return nombreEmpresa.trimmed() == QLatin1String("MULTIPLE"); }
};

// Connects when the program was started with a user name (no connection yet
// and company selection not left before): fresh account and connection
// objects, the settings loaded, a fresh exporter, the company of config.ini.
void conectaSiFalta();

// A temporary key that no selection on the server uses at the moment: drawn
// as a whole number from 1 to 10000 (the ends half as likely as the rest, as
// rounding a real number of that interval gives them) through the injectable
// random source, right-justified in 5.
QString sorteaLlave();

// The company list could not be read: not the same as a user without companies.
QString mensajeListaFallida();
// The database refused to record the chosen companies: every folder would then
// find nothing, so the session does not go on.
QString mensajeSeleccionNoRegistrada();

// The company list of the company form and its marks.
class SeleccionEmpresas
{
public:
    // Reads the companies the session user may see; every mark cleared.
    void carga();
    // Whether the last carga() failed (its error box was shown).
    bool listaFallida() const { return m_listaFallida; }
    void setRows(RowSet rows)
    {
        m_rows = std::move(rows);
        m_listaFallida = false;
    }
    const RowSet &rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }

    // A row is chosen when its mark is exactly one blank.
    bool marcada(int row) const;
    void alterna(int row);
    void marcaTodas(bool marcar);
    // Marks the companies of those numbers; false (and nothing marked) when a
    // number is not in the list.
    bool marcaNumeros(const QList<int> &numeros, QString *desconocido = nullptr);
    int marcadas() const;

    // "Aceptar": with the grid showing shownRows rows in the order given
    // (row numbers), records the chosen companies under a new key and sets
    // the session's header values; nothing (after the message) when there is
    // nothing to choose or nothing chosen, or when the database did not record
    // the choice (what it may hold of it is cleared and the session keeps no key).
    std::optional<Encabezado> acepta(int shownRows, const QList<int> &gridOrder);
    std::optional<Encabezado> acepta();

    // "Salir": leaving without any company chosen is remembered for the main
    // window of this run.
    void sale() const;

private:
    RowSet m_rows;
    bool m_listaFallida = false;
};

} // namespace Sesion
