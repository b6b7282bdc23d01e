-- PROCEDURE QuelvaroObtenRFC
-- The RFC of each company chosen under the temporary key, by company.
--   1 rfc_empresa, 2 empresa
-- PARAM @llave int
-- COLUMN rfc_empresa char(12)
-- COLUMN empresa int
SELECT e.rfc_empresa, e.empresa
FROM empresas AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
ORDER BY e.empresa;
