-- PROCEDURE Obten_QuelvaroTiposnomReportes
-- The payroll types with closed periods in a year, in the companies chosen
-- under the temporary key, as list items: the two-digit code, a blank and the
-- name. Every report (@nReport) asks for the same types.
-- PARAM @llave int
-- PARAM @nAyo int
-- PARAM @nReport int = 0
-- COLUMN TipoNomina varchar(23)
SELECT printf('%02d %s', t.tipo_nomina, t.descripcion) AS TipoNomina
FROM tipos_nomina AS t
WHERE t.tipo_nomina IN (
    SELECT p.tipo_nomina
    FROM periodos AS p
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
    WHERE a.llave = @llave
      AND p.ayo_operacion = @nAyo
      AND p.cerrado = 1)
ORDER BY t.tipo_nomina;
