#pragma once

#include "output/report/GeneraFastReports.h"

#include <QString>

// The session's report header as the templates receive it: the ZUNT variables
// every folder passes, built in one place so that a company called "D'Angelo"
// (or anything typed into the stored header) can never end a template's text
// early and become part of an expression.
namespace EncabezadoReporte {

// How a folder's templates name the employer registration.
enum class Registro { RP, RegPat }; // "RP.Empresa" or "REG_PAT.Empresa"
// Whether the values travel as the session holds them or without surrounding blanks.
enum class Blancos { ComoEstan, Recortados };

// A text value of the templates' language: in single quotes, a quote inside doubled.
QString texto(const QString &value);

// {"ZUNT", "Nombre.Empresa"}, {"ZUNT", "RFC.Empresa"} and {"ZUNT", "RP.Empresa"} (or
// "REG_PAT.Empresa") from the AppData header slots, in that order; a slot that holds no
// value (no company chosen) is left out, and the template's own default stands.
ReportVariables variables(Registro registro = Registro::RP,
                          Blancos blancos = Blancos::ComoEstan);

} // namespace EncabezadoReporte
