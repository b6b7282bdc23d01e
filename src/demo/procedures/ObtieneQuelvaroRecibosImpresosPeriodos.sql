-- PROCEDURE ObtieneQuelvaroRecibosImpresosPeriodos
-- The periods of one payroll type and year with receipts issued (stamped as
-- CFDI) in the companies chosen under the temporary key, in order. Column 1
-- fills the CFDI movements window's list.
--   1 periodo  period number
-- PARAM @nTipoNom int
-- PARAM @nAyo int
-- PARAM @llave int
-- COLUMN periodo int
SELECT DISTINCT c.periodo
FROM recibos_cfdi AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
WHERE c.tipo_nomina = @nTipoNom AND c.ayo_operacion = @nAyo
ORDER BY c.periodo;
