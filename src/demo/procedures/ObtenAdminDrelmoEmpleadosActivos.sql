-- PROCEDURE ObtenAdminDrelmoEmpleadosActivos
-- The employees of the companies chosen under the temporary key for the
-- administration of the self-service site: @nFiltro 1 those still employed,
-- 2 those who left, 3 all; by company and code. The employees page reads the
-- columns by position.
--   1 empresa       company number
--   2 codigo        employee code
--   3 nombre        "PATERNO MATERNO NOMBRES"
--   4 sel           '' (the page draws its mark in this column)
--   5 seleccionado  S: still to be given a password; N: not
--   6 tiene_password  whether the employee has a password of the site
-- PARAM @nFiltro int
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN sel varchar(1)
-- COLUMN seleccionado char(1)
-- COLUMN tiene_password bit
SELECT e.empresa, e.codigo, e.nombre, '' AS sel, coalesce(d.seleccionado, 'N') AS seleccionado,
       d.password IS NOT NULL AS tiene_password
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
LEFT JOIN drelmo_empleados AS d ON d.empresa = e.empresa AND d.codigo = e.codigo
WHERE (@nFiltro = 1 AND e.activo = 1)
   OR (@nFiltro = 2 AND e.activo = 0)
   OR @nFiltro = 3
ORDER BY e.empresa, e.codigo;
