#pragma once

#include <QString>

#include <memory>

class TAdoDataSource;

// The connection settings of config.ini and the connection they open.
class mdlConexion
{
public:
    QString cServidor;
    QString cBaseDeDatos;
    QString cUsuario;
    QString cPassword;
    QString lAutowin; // compared as text: ".F.", ".T.", ".t."
    // When set, the embedded demo database at this path answers instead of a
    // SQL Server (CONFIG/DEMO in config.ini).
    QString cDemo;
    // Where every statement sent is written, when set (CONFIG/TRAZASQL or the
    // command line).
    QString cTraza;
    // SQL Server: the connection is encrypted unless this reads ".F." (any
    // case), which also lets a server without encryption be used (CONFIG/CIFRADO).
    QString cCifrado;
    // SQL Server: a CA file (PEM) that must have signed the server's
    // certificate (CONFIG/CIFRADOCA, relative to the working folder).
    QString cCifradoCA;
    // SQL Server: how long a statement waits for the server's answer, in
    // seconds (CONFIG/ESPERASQL; 300 when absent or not a positive number).
    QString cEspera;

    // The waiting time cEspera gives.
    int segundosEspera() const;

    // What cCifrado and cCifradoCA ask of the SQL Server connection.
    bool cifradoExigido() const;
    QString archivoCA() const;

    // The SQL Server OLE DB form of the settings; empty unless AUTOWIN is
    // exactly ".F.", ".T." or ".t.".
    QString connectionString() const;

    // A new data source with these settings, already asked to open; returned
    // whether or not it opened (a failure has been shown).
    std::shared_ptr<TAdoDataSource> Conecta() const;

    // Closes the session's connection.
    static void CierraConexion();

    // Loads the settings from the working folder's config.ini into the
    // session (AppData::oConexion, cDataBase) and opens the connection into
    // AppData::oAdo, as login, company choice and change of company do.
    static void cargaConexion();
};
