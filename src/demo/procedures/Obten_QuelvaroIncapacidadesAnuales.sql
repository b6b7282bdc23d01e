-- PROCEDURE Obten_QuelvaroIncapacidadesAnuales
-- Absences and leaves (concepts 108 to 111) of the employees of one payroll
-- type in a year, one period or all (@periodo 0), in the companies chosen
-- under the temporary key ("quelvaroAusentismos.fr3"). @tipoReporte 2 groups
-- by department, 1 by company.
--   empresa, nombre_empresa, departamento, descripcion_departamento,
--   centro, descripcion_centro, codigo, nombre, puesto,
--   ayo_operacion, periodo, mes_operacion, fecha_inicio,
--   concepto, descripcion, dias, justificacion,
--   grupo          the department's name (report type 2) or the company's
--   tipo_reporte
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @tipoReporte int = 1
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN puesto varchar(40)
-- COLUMN ayo_operacion int
-- COLUMN periodo int
-- COLUMN mes_operacion int
-- COLUMN fecha_inicio date
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN dias int
-- COLUMN justificacion varchar(60)
-- COLUMN grupo varchar(60)
-- COLUMN tipo_reporte int
SELECT i.empresa,
       c.nombre_empresa,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.centro,
       cc.descripcion AS descripcion_centro,
       i.codigo,
       e.nombre,
       e.puesto,
       i.ayo_operacion,
       i.periodo,
       i.mes_operacion,
       i.fecha_inicio,
       i.concepto,
       k.descripcion,
       i.dias,
       i.justificacion,
       CASE WHEN @tipoReporte = 2 THEN coalesce(d.descripcion, '') ELSE c.nombre_empresa END AS grupo,
       coalesce(@tipoReporte, 1) AS tipo_reporte
FROM incidencias AS i
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave
INNER JOIN empresas AS c ON c.empresa = i.empresa
INNER JOIN empleados AS e ON e.empresa = i.empresa AND e.codigo = i.codigo
INNER JOIN centros_costo AS cc ON cc.empresa = e.empresa AND cc.centro = e.centro
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
INNER JOIN conceptos AS k ON k.concepto = i.concepto
WHERE i.concepto IN (108, 109, 110, 111)
  AND i.tipo_nomina = @tipoNomina
  AND i.ayo_operacion = @ayo
  AND (coalesce(@periodo, 0) = 0 OR i.periodo = @periodo)
ORDER BY i.empresa,
         CASE WHEN @tipoReporte = 2 THEN e.departamento ELSE 0 END,
         i.codigo, i.fecha_inicio, i.concepto;
