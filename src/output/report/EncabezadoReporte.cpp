/*
 * Builds the report header variables from the session's AppData slots, quoting each value through
 * texto so that a template reads it as one text literal and never as part of an expression.
 */
#include "output/report/EncabezadoReporte.h"

#include "core/AppData.h"

#include <optional>

namespace EncabezadoReporte {

QString texto(const QString &value)
{
    QString text = value;
    // Each quote is doubled before wrapping: D'Angelo becomes 'D''Angelo', and the inner quote
    // stays inside the literal.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

ReportVariables variables(Registro registro, Blancos blancos)
{
    const AppData &session = appData();
    ReportVariables out;
    const auto add = [&](const QString &name, const std::optional<QString> &slot) {
        if (!slot)
            return;
        out.append({QStringLiteral("ZUNT"), name,
                    texto(blancos == Blancos::Recortados ? slot->trimmed() : *slot)});
    };
    add(QStringLiteral("Nombre.Empresa"), session.oEncabezadoNombre);
    add(QStringLiteral("RFC.Empresa"), session.oEncabezadoRFC);
    // Only the variable's name depends on registro; the value always comes from oEncabezadoRP.
    add(registro == Registro::RP ? QStringLiteral("RP.Empresa") : QStringLiteral("REG_PAT.Empresa"),
        session.oEncabezadoRP);
    return out;
}

} // namespace EncabezadoReporte
