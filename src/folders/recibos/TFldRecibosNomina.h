#pragma once

// The page of the receipts folder comes with its controls; until then the
// folder's actions are reached from the command line only.
void registraCarpetaRecibosNomina();
