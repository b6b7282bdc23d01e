-- PROCEDURE ObtieneQuelvaroRecibosImpresosTiposNom
-- The payroll types of the receipts issued (stamped as CFDI) in the companies
-- chosen under the temporary key. Column 1 fills the CFDI movements window's
-- list.
--   1 tipo_nomina   payroll type number
--   2 descripcion   its name
-- PARAM @llave int
-- COLUMN tipo_nomina int
-- COLUMN descripcion varchar(20)
SELECT t.tipo_nomina, t.descripcion
FROM tipos_nomina AS t
WHERE EXISTS (SELECT 1 FROM recibos_cfdi AS c
              INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
              WHERE c.tipo_nomina = t.tipo_nomina)
ORDER BY t.tipo_nomina;
