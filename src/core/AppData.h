#pragma once

#include <QString>

#include <memory>
#include <optional>

class TAdoDataSource;
class mdlConexion;
class mdlUsuario;
class mdlNomina;
class mdlRH;
class mdlData;
class mdlGeneraExcel;
class mdlEncrypta;

// The session: sixteen named slots that live from the start of the program to
// its end. A slot that holds nothing is an empty optional or a null pointer, so
// every reader can test for an absent value.
class AppData
{
public:
    std::shared_ptr<TAdoDataSource> oAdo;
    std::optional<QString> UsuarioGet;
    std::shared_ptr<mdlConexion> oConexion;
    std::shared_ptr<mdlUsuario> oUsuario;
    std::shared_ptr<mdlNomina> oNomina;
    std::shared_ptr<mdlRH> oRH;
    std::optional<QString> oEmpresa;
    std::optional<QString> oLlaveTemporal;
    std::optional<QString> oEncabezadoNombre;
    std::optional<QString> oEncabezadoRFC;
    std::optional<QString> oEncabezadoRP;
    QString cDataBase = QString(50, QLatin1Char(' '));
    QString cIniciado = QStringLiteral(".f.");
    std::shared_ptr<mdlGeneraExcel> oXLS;
    std::shared_ptr<mdlData> oData;
    std::shared_ptr<mdlEncrypta> Encrypt;

    // The session of this process.
    static AppData &instance();

    // Starts a fresh session: every slot back to its initial value, with the
    // first command-line argument (if any) as the user name.
    static void reset(std::optional<QString> firstArgument = std::nullopt);
};

inline AppData &appData()
{
    return AppData::instance();
}
