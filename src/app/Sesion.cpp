/*
 * Carries the login and company selection that open a session. creaObjetos and conecta set up the
 * shared AppData objects, ExisteUsuario checks the credentials against the database, and
 * SeleccionEmpresas holds the companies the user may see, with their marks, until acepta registers
 * the chosen ones on the server under a freshly drawn key. A row counts as marked when its Marca
 * column holds a single space, and an empty string means unmarked. acepta writes the key, the
 * company number and the report header into AppData, and resets the key when the server refuses
 * the selection, so the session keeps no key whose selection failed to register.
 */
#include "app/Sesion.h"

#include "app/mdlConexion.h"
#include "app/mdlEmpresa.h"
#include "app/mdlEncrypta.h"
#include "app/mdlUsuario.h"
#include "core/AppData.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/Platform.h"
#include "gateway/Gateway.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/xls/mdlGeneraExcel.h"

namespace Sesion {

namespace {

const QString kConfig = QStringLiteral("CONFIG");
const QString kVariables = QStringLiteral("VARIABLES");
const QString kLogin = QStringLiteral("LOGIN");
const QString kMultiple = QStringLiteral("MULTIPLE");

QString empresaDeConfig()
{
    return IniFile(Paths::configIni()).GetEntry(kVariables, QStringLiteral("Empresa"), "");
}

} // namespace

QString usuarioInicial()
{
    // The defaults apply only when config.ini lacks the [LOGIN] entry.
    return IniFile(Paths::configIni()).GetEntry(kLogin, QStringLiteral("Usuario"), "administrador");
}

QString passwordInicial()
{
    return IniFile(Paths::configIni()).GetEntry(kLogin, QStringLiteral("Password"), "tolu4471");
}

void creaObjetos()
{
    AppData &session = appData();
    session.oUsuario = std::make_shared<mdlUsuario>();
    session.oConexion = std::make_shared<mdlConexion>();
    session.oNomina = std::make_shared<mdlNomina>();
    session.oXLS = std::make_shared<mdlGeneraExcel>();
    session.oData = std::make_shared<mdlData>();
    session.Encrypt = std::make_shared<mdlEncrypta>();
}

void conecta()
{
    mdlConexion::cargaConexion();
    // The company number starts as the one saved in config.ini; acepta replaces it once companies
    // are chosen.
    appData().oEmpresa = empresaDeConfig();
}

QString captionEmpresa()
{
    const IniFile ini(Paths::configIni());
    // Joins the database and server from [CONFIG] as "BD / SERVER"; a missing entry leaves its
    // side empty, e.g. " / " when both are missing.
    return ini.GetEntry(kConfig, QStringLiteral("BD"), "") + QStringLiteral(" / ") +
           ini.GetEntry(kConfig, QStringLiteral("SERVER"), "");
}

bool ValidaDatos(const QString &usuario, const QString &password)
{
    // The checks are untrimmed: a user name made of spaces passes here and is left to the database
    // to judge.
    if (usuario.isEmpty()) {
        MsgInfo(QStringLiteral("Debe indicar un usuario."));
        return false;
    }
    if (password.isEmpty()) {
        MsgInfo(QStringLiteral("Debe indicar su clave."));
        return false;
    }
    return true;
}

QString mensajeRechazo()
{
    return QStringLiteral("El usuario no existe o el usuario y la clave son incorrectos.");
}

QString mensajeLoginFallido()
{
    return QStringLiteral("No se pudo comprobar el usuario y la clave: la consulta a la base de "
                          "datos falló (puede estar ocupada o sin conexión). Intente de nuevo en "
                          "un momento; si sigue fallando, avise a su administrador de sistemas.");
}

bool ExisteUsuario(const QString &usuario, const QString &password)
{
    AppData &session = appData();
    // The user object is created when creaObjetos has not run, so the login also works on a bare
    // session.
    if (!session.oUsuario)
        session.oUsuario = std::make_shared<mdlUsuario>();
    session.oUsuario->SetUsuario(usuario);
    session.oUsuario->SetPwd(password);
    // The user name is recorded before the login is tried, so it stays set even when the login
    // fails.
    session.UsuarioGet = usuario;
    // A password the scrambler cannot take whole is refused before anything is
    // sent, with the scrambler's stop box.
    if (!mdlUsuario::EncriptaPWD(password))
        return false;
    Gateway::Status status;
    if (!session.oUsuario->Login(&status)) {
        // A failed query is told apart from a refusal: the first gets a stop box asking to retry,
        // the second an info box about wrong credentials.
        if (status.failed())
            MsgStop(mensajeLoginFallido());
        else
            MsgInfo(mensajeRechazo());
        return false;
    }
    // Only a successful login saves the name, which CambioPassword::inicia later reads back from
    // [VARIABLES] Usuario.
    IniFile(Paths::configIni()).SetEntry(kVariables, QStringLiteral("Usuario"), usuario);
    return true;
}

void conectaSiFalta()
{
    AppData &session = appData();
    // Acts only when cIniciado is exactly ".f." and there is no oAdo; the comparison is
    // case-sensitive, so ".F." counts as already started.
    if (session.cIniciado != QLatin1String(".f.") || session.oAdo)
        return;
    session.oUsuario = std::make_shared<mdlUsuario>();
    session.oConexion = std::make_shared<mdlConexion>();
    mdlConexion::cargaConexion();
    session.oXLS = std::make_shared<mdlGeneraExcel>();
    session.oEmpresa = empresaDeConfig();
}

QString sorteaLlave()
{
    // Half-steps of the interval [1, 10000): rounding sends the first half-step
    // to 1 and the last to 10000, every other whole number gets two.
    const auto draw = [] { return 1 + (Platform::randomBetween(0, 19997) + 1) / 2; };
    int key = draw();
    // A key in use would mix this session's companies with another's; draw
    // again (a full table of ten thousand selections is not a real case, so
    // the attempts are bounded).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const RowSet rows = Gateway::rowSet(
            StatementBuilder(" select count(*) from dbo.tmpAccesoQuelvaro where llave = {llave}")
                .arg("llave", key));
        // An empty answer counts as the key being free.
        if (rows.isEmpty() || rows.first().value(0).toInt() == 0)
            break;
        key = draw();
    }
    // The key is right-aligned in five characters, e.g. 42 becomes "   42".
    return QStringLiteral("%1").arg(key, 5);
}

QString mensajeListaFallida()
{
    return QStringLiteral("No se pudo leer la lista de empresas de la base de datos. Intente de "
                          "nuevo en un momento; si sigue fallando, avise a su administrador de "
                          "sistemas.");
}

QString mensajeSeleccionNoRegistrada()
{
    return QStringLiteral("La base de datos no aceptó registrar las empresas seleccionadas, y sin "
                          "ese registro no se puede continuar. Intente de nuevo en un momento; si "
                          "sigue fallando, avise a su administrador de sistemas.");
}

void SeleccionEmpresas::carga()
{
    const Gateway::Rows lista = mdlEmpresa().obtenListaEmpresas();
    // The failure flag is kept apart from the rows, so acepta can tell a failed read from a user
    // with no companies.
    m_listaFallida = lista.failed();
    m_rows = lista;
    for (Row &row : m_rows) {
        // Every non-empty row starts unmarked, whatever the query returned in Marca; empty rows
        // have no Marca cell to write.
        if (!row.isEmpty())
            row[mdlEmpresa::Marca] = QString();
    }
}

bool SeleccionEmpresas::marcada(int row) const
{
    // Out-of-range rows count as unmarked, so callers may pass any index.
    return row >= 0 && row < m_rows.size() &&
           m_rows.at(row).value(mdlEmpresa::Marca).toString() == QLatin1String(" ");
}

void SeleccionEmpresas::alterna(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).isEmpty())
        return;
    QVariant &mark = m_rows[row][mdlEmpresa::Marca];
    // An empty value becomes the marking space; any other value, the space included, becomes
    // empty.
    mark = mark.toString() == QString() ? QStringLiteral(" ") : QString();
}

void SeleccionEmpresas::marcaTodas(bool marcar)
{
    for (Row &row : m_rows) {
        if (!row.isEmpty())
            row[mdlEmpresa::Marca] = marcar ? QStringLiteral(" ") : QString();
    }
}

bool SeleccionEmpresas::marcaNumeros(const QList<int> &numeros, QString *desconocido)
{
    QList<int> rows;
    for (const int numero : numeros) {
        int found = -1;
        // The whole list is searched, so when two rows share a number the last of them is marked.
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).value(mdlEmpresa::Numero).toInt() == numero)
                found = i;
        }
        // One unknown number stops the method before any mark is set, so a list is applied whole
        // or not at all; the number is handed back through desconocido.
        if (found < 0) {
            if (desconocido)
                *desconocido = QString::number(numero);
            return false;
        }
        rows.append(found);
    }
    for (const int row : rows)
        m_rows[row][mdlEmpresa::Marca] = QStringLiteral(" ");
    return true;
}

int SeleccionEmpresas::marcadas() const
{
    int count = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        count += marcada(i) ? 1 : 0;
    return count;
}

std::optional<Encabezado> SeleccionEmpresas::acepta()
{
    QList<int> order;
    for (int i = 0; i < m_rows.size(); ++i)
        order.append(i);
    // Every row is treated as shown, in list order, for callers without a grid.
    return acepta(count(), order);
}

std::optional<Encabezado> SeleccionEmpresas::acepta(int shownRows, const QList<int> &gridOrder)
{
    // With nothing shown, a failed read gets a stop box and an empty list gets an info box; rows
    // that are all hidden by a filter return with no message.
    if (shownRows <= 0) {
        if (m_listaFallida)
            MsgStop(mensajeListaFallida(), QStringLiteral("Atención!!!"));
        else if (m_rows.isEmpty())
            MsgInfo(QStringLiteral("El usuario no tiene permisos para ver alguna empresa. Avise a "
                                   "su administrador de sistemas ZUNT."));
        return std::nullopt;
    }
    const int chosen = marcadas();
    if (chosen == 0) {
        // Refused without touching AppData::cIniciado: a later valid choice
        // must open a main window that stays open.
        MsgStop(QStringLiteral("No ha seleccionado ninguna empresa."),
                QStringLiteral("Atención!!!"));
        return std::nullopt;
    }

    AppData &session = appData();
    // A new key is drawn on each acceptance, before anything is written under it.
    session.oLlaveTemporal = sorteaLlave();
    const mdlEmpresa empresas;

    // Chosen rows in the grid's order; any the filter hides come after them.
    QList<int> order;
    // gridOrder may repeat rows or include unmarked ones, and both are skipped; e.g. grid order 2,
    // 0, 1 with rows 0 and 2 marked inserts row 2, then row 0.
    for (const int row : gridOrder) {
        if (marcada(row) && !order.contains(row))
            order.append(row);
    }
    for (int row = 0; row < m_rows.size(); ++row) {
        if (marcada(row) && !order.contains(row))
            order.append(row);
    }

    // Every folder restricts itself to what the server holds under the key, so
    // a choice the server did not take whole would show nothing (or too little)
    // as if there were no data: stop at the first refusal.
    bool registrada = empresas.eliminaEmpresasSeleccionadas();
    int insertadas = 0;
    for (int i = 0; registrada && i < order.size(); ++i) {
        registrada = empresas.insertaEmpresasSeleccionadas(
            m_rows.at(order.at(i)).value(mdlEmpresa::Numero).toString());
        insertadas += registrada ? 1 : 0;
    }
    if (!registrada) {
        // Rows already inserted are removed before the key is dropped; the result of this removal
        // is not checked.
        if (insertadas > 0)
            empresas.eliminaEmpresasSeleccionadas();
        session.oLlaveTemporal.reset();
        MsgStop(mensajeSeleccionNoRegistrada(), QStringLiteral("Atención!!!"));
        return std::nullopt;
    }

    Encabezado header;
    if (chosen == 1) {
        const Row &row = m_rows.at(order.first());
        // With one company, its number right-aligned in eight characters becomes the session's
        // company, e.g. 15 becomes six spaces followed by "15".
        header.numeroEmpresa =
            QStringLiteral("%1").arg(row.value(mdlEmpresa::Numero).toString(), 8);
        header.nombreEmpresa = row.value(mdlEmpresa::Nombre).toString();
        header.RFC = row.value(mdlEmpresa::RFC).toString();
        header.RegistroPatronal = row.value(mdlEmpresa::RegistroPatronal).toString();
        session.oEmpresa = header.numeroEmpresa;
    } else {
        // With several companies, the header reads MULTIPLE in every field and the session company
        // is "0".
        header.nombreEmpresa = kMultiple;
        header.RFC = kMultiple;
        header.RegistroPatronal = kMultiple;
        session.oEmpresa = QStringLiteral("0");
    }
    session.oEncabezadoNombre = header.nombreEmpresa;
    session.oEncabezadoRFC = header.RFC;
    session.oEncabezadoRP = header.RegistroPatronal;
    return header;
}

void SeleccionEmpresas::sale() const
{
    // Leaving with nothing marked sets cIniciado to ".t.", after which conectaSiFalta does
    // nothing.
    if (marcadas() == 0)
        appData().cIniciado = QStringLiteral(".t.");
}

} // namespace Sesion
