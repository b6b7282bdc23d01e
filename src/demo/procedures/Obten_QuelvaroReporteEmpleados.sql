-- PROCEDURE Obten_QuelvaroReporteEmpleados
-- The employees of the companies chosen under the temporary key employed at
-- some time between two dates ("quelvaroEmpleados.fr3"; with @orden 2 by
-- department, "quelvaroEmpleadosCC.fr3"; 1 by company and code).
--   empresa, nombre_empresa, centro, descripcion_centro,
--   departamento, descripcion_departamento,
--   codigo, nombre, puesto, rfc, curp, afiliacion,
--   fecha_ingreso, fecha_antiguedad, fecha_baja (NULL while employed),
--   tipo_nomina, sindicalizado ('S' or 'N'), sueldo_diario, sdi,
--   estado ('Activo', or 'Baja' when he left by the second date)
-- PARAM @fechaInicio datetime
-- PARAM @fechaTermino datetime
-- PARAM @orden int = 1
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN puesto varchar(40)
-- COLUMN rfc char(13)
-- COLUMN curp char(18)
-- COLUMN afiliacion char(11)
-- COLUMN fecha_ingreso date
-- COLUMN fecha_antiguedad date
-- COLUMN fecha_baja date
-- COLUMN tipo_nomina int
-- COLUMN sindicalizado char(1)
-- COLUMN sueldo_diario decimal(12,2)
-- COLUMN sdi decimal(12,2)
-- COLUMN estado varchar(6)
SELECT e.empresa,
       c.nombre_empresa,
       e.centro,
       cc.descripcion AS descripcion_centro,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.codigo,
       e.nombre,
       e.puesto,
       e.rfc,
       e.curp,
       e.afiliacion,
       e.fecha_ingreso,
       e.fecha_antiguedad,
       e.fecha_baja,
       e.tipo_nomina,
       CASE WHEN e.sindicalizado = 1 THEN 'S' ELSE 'N' END AS sindicalizado,
       e.sueldo_diario_cent / 100.0 AS sueldo_diario,
       e.sdi_cent / 100.0 AS sdi,
       CASE WHEN e.fecha_baja IS NOT NULL AND e.fecha_baja <= date(@fechaTermino)
            THEN 'Baja' ELSE 'Activo' END AS estado
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
INNER JOIN empresas AS c ON c.empresa = e.empresa
INNER JOIN centros_costo AS cc ON cc.empresa = e.empresa AND cc.centro = e.centro
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
WHERE e.fecha_ingreso <= date(@fechaTermino)
  AND (e.fecha_baja IS NULL OR e.fecha_baja >= date(@fechaInicio))
ORDER BY e.empresa,
         CASE WHEN @orden = 2 THEN e.departamento ELSE 0 END,
         e.codigo;
