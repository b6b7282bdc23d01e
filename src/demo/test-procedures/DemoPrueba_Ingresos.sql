-- PROCEDURE DemoPrueba_Ingresos
-- For the tests of the demo backend: the employees of the companies chosen
-- under the temporary key hired between two dates, the earliest first. It
-- stages the companies in a temporary table, as many payroll procedures do.
-- PARAM @llave int
-- PARAM @fechaInicio datetime
-- PARAM @fechaTermino datetime = '20241231'
-- PARAM @soloActivos bit = 0
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN rfc char(13)
-- COLUMN fecha_ingreso date
-- COLUMN fecha_baja date
-- COLUMN activo bit
-- COLUMN sueldo_diario decimal(12,2)
DROP TABLE IF EXISTS temp.ingresos_empresas;

CREATE TEMP TABLE ingresos_empresas AS
SELECT empresa
FROM tmpAccesoQuelvaro
WHERE llave = @llave;

SELECT e.empresa,
       e.codigo,
       e.nombre,
       e.rfc,
       e.fecha_ingreso,
       e.fecha_baja,
       e.activo,
       e.sueldo_diario_cent / 100.0 AS sueldo_diario
FROM empleados AS e
INNER JOIN ingresos_empresas AS s ON s.empresa = e.empresa
WHERE e.fecha_ingreso BETWEEN date(@fechaInicio) AND date(@fechaTermino)
  AND (@soloActivos = 0 OR e.activo = 1)
ORDER BY e.fecha_ingreso, e.empresa, e.codigo;
