-- PROCEDURE Obten_QuelvaroUltimaMS
-- The last wage change in a year of each employee of one payroll type of the
-- companies chosen under the temporary key, from the IMSS movements; only
-- employees whose wage changed that year. By company, cost centre and code
-- ("quelvaroUltimoMS.fr3"; "quelvaroUltimoMSCC.fr3" groups by centre).
--   empresa, nombre_empresa, centro, descripcion_centro,
--   departamento, descripcion_departamento, codigo, nombre, puesto,
--   fecha_ultima_ms
--   sueldo_anterior, sueldo_actual   the wage before and after it
--   incremento                       sueldo_actual - sueldo_anterior
--   porcentaje                       the increase in percent
--   sdi                              the SDI of the change
-- PARAM @tipoNomina int
-- PARAM @ayo int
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
-- COLUMN fecha_ultima_ms date
-- COLUMN sueldo_anterior decimal(12,2)
-- COLUMN sueldo_actual decimal(12,2)
-- COLUMN incremento decimal(12,2)
-- COLUMN porcentaje decimal(9,2)
-- COLUMN sdi decimal(12,2)
WITH ultimos AS MATERIALIZED (
    SELECT m.empresa, m.codigo, max(m.rowid) AS movimiento
    FROM movimientos_imss AS m
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
    INNER JOIN empleados AS e ON e.empresa = m.empresa AND e.codigo = m.codigo
    WHERE m.movimiento = 'MS' AND m.cambia_sueldo = 1
      AND strftime('%Y', m.fecha) = printf('%04d', @ayo)
      AND e.tipo_nomina = @tipoNomina
    GROUP BY m.empresa, m.codigo
)
SELECT e.empresa,
       c.nombre_empresa,
       e.centro,
       cc.descripcion AS descripcion_centro,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.codigo,
       e.nombre,
       e.puesto,
       m.fecha AS fecha_ultima_ms,
       m.sueldo_anterior_cent / 100.0 AS sueldo_anterior,
       m.sueldo_diario_cent / 100.0 AS sueldo_actual,
       (m.sueldo_diario_cent - m.sueldo_anterior_cent) / 100.0 AS incremento,
       round((m.sueldo_diario_cent - m.sueldo_anterior_cent) * 100.0 / m.sueldo_anterior_cent, 2) AS porcentaje,
       m.sdi_cent / 100.0 AS sdi
FROM ultimos AS u
INNER JOIN movimientos_imss AS m ON m.rowid = u.movimiento
INNER JOIN empleados AS e ON e.empresa = u.empresa AND e.codigo = u.codigo
INNER JOIN empresas AS c ON c.empresa = e.empresa
INNER JOIN centros_costo AS cc ON cc.empresa = e.empresa AND cc.centro = e.centro
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
ORDER BY e.empresa, e.centro, e.codigo;
