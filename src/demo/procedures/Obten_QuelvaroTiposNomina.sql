-- PROCEDURE Obten_QuelvaroTiposNomina
-- The payroll types that have periods in the companies chosen under the
-- temporary key, as list items: the two-digit code, a blank and the name.
-- PARAM @llave int
-- COLUMN TipoNomina varchar(23)
SELECT printf('%02d %s', t.tipo_nomina, t.descripcion) AS TipoNomina
FROM tipos_nomina AS t
WHERE t.tipo_nomina IN (
    SELECT p.tipo_nomina
    FROM periodos AS p
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
    WHERE a.llave = @llave)
ORDER BY t.tipo_nomina;
