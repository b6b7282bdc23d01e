#pragma once

class mdlNomina;
class mdlRH;
class mdlData;

// The session's gateway objects, AppData's slots oNomina, oRH and oData. Until
// a login has made them a stand-in answers: the gateway keeps no state of its
// own, so the folders' actions work (and are tested) the same either way.
namespace Modulos {

const mdlNomina &nomina();
const mdlRH &rh();
const mdlData &data();

} // namespace Modulos
