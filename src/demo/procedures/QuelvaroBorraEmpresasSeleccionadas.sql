-- PROCEDURE QuelvaroBorraEmpresasSeleccionadas
-- Forgets the companies chosen under a temporary key.
-- PARAM @llave int
DELETE FROM tmpAccesoQuelvaro
WHERE llave = @llave;
