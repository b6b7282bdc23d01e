#include "folders/recibos/TFldRecibosNomina.h"

void registraCarpetaRecibosNomina() {}
