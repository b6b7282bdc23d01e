-- PROCEDURE QuelvaroInsertaEmpresasSeleccionadas
-- Records one chosen company under the session's temporary key. Two sessions
-- that drew the same key share one selection, so a repeated pair is no error.
-- PARAM @llave int
-- PARAM @empresa int
INSERT OR IGNORE INTO tmpAccesoQuelvaro (llave, empresa)
VALUES (@llave, @empresa);
