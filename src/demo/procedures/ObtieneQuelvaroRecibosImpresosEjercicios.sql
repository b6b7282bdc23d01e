-- PROCEDURE ObtieneQuelvaroRecibosImpresosEjercicios
-- The years of the receipts of one payroll type issued (stamped as CFDI) in
-- the companies chosen under the temporary key, the latest first. Column 1
-- fills the CFDI movements window's list.
--   1 ayo_operacion  year
-- PARAM @nTipoNom int
-- PARAM @llave int
-- COLUMN ayo_operacion int
SELECT DISTINCT c.ayo_operacion
FROM recibos_cfdi AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
WHERE c.tipo_nomina = @nTipoNom
ORDER BY c.ayo_operacion DESC;
