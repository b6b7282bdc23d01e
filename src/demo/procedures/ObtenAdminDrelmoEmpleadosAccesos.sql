-- PROCEDURE ObtenAdminDrelmoEmpleadosAccesos
-- The employees' accesses to the self-service site from one day to another
-- (both included, yyyymmdd), by date and time, with the company and the
-- employee's name. The report "bitacoraAccesosDrelmoWeb.fr3" reads these
-- columns by name.
-- PARAM @dInicio datetime
-- PARAM @dTermino datetime
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN fecha date
-- COLUMN hora varchar(8)
-- COLUMN accion varchar(40)
-- COLUMN direccion_ip varchar(15)
SELECT a.empresa, e.nombre_empresa, a.codigo, p.nombre,
       date(a.fecha) AS fecha, strftime('%H:%M:%S', a.fecha) AS hora,
       a.accion, a.direccion_ip
FROM drelmo_accesos AS a
INNER JOIN empresas AS e ON e.empresa = a.empresa
INNER JOIN empleados AS p ON p.empresa = a.empresa AND p.codigo = a.codigo
WHERE date(a.fecha) BETWEEN date(@dInicio) AND date(@dTermino)
ORDER BY a.fecha, a.empresa, a.codigo;
