-- PROCEDURE QuelvaroObtenPeriodosRecibos
-- The periods of a payroll type with receipts in a year, in the companies
-- chosen under the temporary key: the period number, the first first.
-- PARAM @nAyo int
-- PARAM @nTipoNom int
-- PARAM @llave int
-- COLUMN periodo int
SELECT DISTINCT r.periodo
FROM recibos AS r
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa
WHERE a.llave = @llave
  AND r.ayo_operacion = @nAyo
  AND r.tipo_nomina = @nTipoNom
ORDER BY r.periodo;
