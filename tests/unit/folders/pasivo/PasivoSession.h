#pragma once

// The shared session as the labour liability folder needs it: its two
// templates in the working folder and the spreadsheet exporter.

#include "support/TestSession.h"

#include <memory>

inline std::unique_ptr<TestSession> pasivoSession()
{
    auto session = std::make_unique<TestSession>();
    session->installTemplates({"pasivoLaboral.fr3", "pasivoLaboralxCC.fr3"});
    session->enableSpreadsheets();
    return session;
}
