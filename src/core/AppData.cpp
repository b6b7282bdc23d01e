/*
 * Holds one session, created on first use; reset() replaces it whole, so references taken earlier
 * stop pointing at the live one.
 */
#include "core/AppData.h"

namespace {
std::unique_ptr<AppData> g_session;
}

AppData &AppData::instance()
{
    if (!g_session)
        g_session = std::make_unique<AppData>();
    return *g_session;
}

void AppData::reset(std::optional<QString> firstArgument)
{
    g_session = std::make_unique<AppData>();
    g_session->UsuarioGet = std::move(firstArgument);
}
