-- PROCEDURE QuelvaroObtenTiposnomRecibos
-- The payroll types with receipts in a year, in the companies chosen under
-- the temporary key, as list items: the two-digit code, a blank and the name.
-- PARAM @nAyo int
-- PARAM @llave int
-- COLUMN TipoNomina varchar(23)
SELECT printf('%02d %s', t.tipo_nomina, t.descripcion) AS TipoNomina
FROM tipos_nomina AS t
WHERE t.tipo_nomina IN (
    SELECT r.tipo_nomina
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa
    WHERE a.llave = @llave
      AND r.ayo_operacion = @nAyo)
ORDER BY t.tipo_nomina;
