-- PROCEDURE ObtieneQuelvaroRecibosImpresosNominas
-- The payroll kinds of one period with receipts issued (stamped as CFDI) in
-- the companies chosen under the temporary key: the ordinary payroll first,
-- then the others by name. Column 1 fills the CFDI movements window's list.
--   1 nomina  payroll kind: ORD, FIN, VAC, VAL, PTU, AGI, FDO, OTR
-- PARAM @nTipoNom int
-- PARAM @nAyo int
-- PARAM @nPeriodo int
-- PARAM @llave int
-- COLUMN nomina char(3)
SELECT DISTINCT c.nomina
FROM recibos_cfdi AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
WHERE c.tipo_nomina = @nTipoNom AND c.ayo_operacion = @nAyo AND c.periodo = @nPeriodo
ORDER BY c.nomina <> 'ORD', c.nomina;
