-- PROCEDURE QuelvaroKardexGetEmployees
-- The employments of the companies chosen under the temporary key, for the
-- record card's list, by name: every employee, and the earlier employments
-- that a few people had in another of the companies (a person employed in two
-- chosen companies is listed once per employment).
--   1 activo      still employed
--   2 codigo      employee code
--   3 afiliacion  social security number, the key of the card
--   4 nombre      "PATERNO MATERNO NOMBRES"
--   5 curp
--   6 rfc
--   7 empresa     company number
-- PARAM @llave int
-- COLUMN activo bit
-- COLUMN codigo int
-- COLUMN afiliacion char(11)
-- COLUMN nombre varchar(100)
-- COLUMN curp char(18)
-- COLUMN rfc char(13)
-- COLUMN empresa int
SELECT e.activo, e.codigo, e.afiliacion, e.nombre, e.curp, e.rfc, e.empresa
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
UNION ALL
SELECT 0, x.codigo, x.afiliacion, p.nombre, p.curp, p.rfc, x.empresa
FROM rh_empleos_anteriores AS x
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
INNER JOIN empleados AS p ON p.afiliacion = x.afiliacion
ORDER BY 4, 7, 2;
