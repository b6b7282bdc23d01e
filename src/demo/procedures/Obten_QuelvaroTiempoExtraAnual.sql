-- PROCEDURE Obten_QuelvaroTiempoExtraAnual
-- Overtime hours (double and triple, concepts 5 and 6) of each employee in
-- each month of a year, and their pay, over the ordinary payroll of one
-- payroll type (@tipoNomina 0: every type) in the companies chosen under the
-- temporary key; only employees with overtime. @periodo is not used (the
-- year is the report). @tipoReporte 2 orders by department, 1 by company and
-- code ("quelvaroTiempoExtraAnual.fr3").
--   empresa, nombre_empresa, departamento, descripcion_departamento,
--   codigo, nombre, puesto,
--   horas_01 .. horas_12   hours of each operating month
--   total_horas, importe_total
-- PARAM @tipoNomina int = 0
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @tipoReporte int = 1
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN puesto varchar(40)
-- COLUMN horas_01 decimal(9,2)
-- COLUMN horas_02 decimal(9,2)
-- COLUMN horas_03 decimal(9,2)
-- COLUMN horas_04 decimal(9,2)
-- COLUMN horas_05 decimal(9,2)
-- COLUMN horas_06 decimal(9,2)
-- COLUMN horas_07 decimal(9,2)
-- COLUMN horas_08 decimal(9,2)
-- COLUMN horas_09 decimal(9,2)
-- COLUMN horas_10 decimal(9,2)
-- COLUMN horas_11 decimal(9,2)
-- COLUMN horas_12 decimal(9,2)
-- COLUMN total_horas decimal(9,2)
-- COLUMN importe_total decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo,
           r.mes_operacion
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE (coalesce(@tipoNomina, 0) = 0 OR r.tipo_nomina = @tipoNomina)
      AND r.ayo_operacion = @ayo
      AND r.nomina = 'ORD'
),
extra AS MATERIALIZED (
    SELECT s.empresa, s.codigo,
           sum(CASE WHEN s.mes_operacion = 1 THEN l.unidades ELSE 0 END) AS h01,
           sum(CASE WHEN s.mes_operacion = 2 THEN l.unidades ELSE 0 END) AS h02,
           sum(CASE WHEN s.mes_operacion = 3 THEN l.unidades ELSE 0 END) AS h03,
           sum(CASE WHEN s.mes_operacion = 4 THEN l.unidades ELSE 0 END) AS h04,
           sum(CASE WHEN s.mes_operacion = 5 THEN l.unidades ELSE 0 END) AS h05,
           sum(CASE WHEN s.mes_operacion = 6 THEN l.unidades ELSE 0 END) AS h06,
           sum(CASE WHEN s.mes_operacion = 7 THEN l.unidades ELSE 0 END) AS h07,
           sum(CASE WHEN s.mes_operacion = 8 THEN l.unidades ELSE 0 END) AS h08,
           sum(CASE WHEN s.mes_operacion = 9 THEN l.unidades ELSE 0 END) AS h09,
           sum(CASE WHEN s.mes_operacion = 10 THEN l.unidades ELSE 0 END) AS h10,
           sum(CASE WHEN s.mes_operacion = 11 THEN l.unidades ELSE 0 END) AS h11,
           sum(CASE WHEN s.mes_operacion = 12 THEN l.unidades ELSE 0 END) AS h12,
           sum(l.unidades) AS horas,
           sum(l.importe_cent) AS importe
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    WHERE l.concepto IN (5, 6)
    GROUP BY s.empresa, s.codigo
)
SELECT e.empresa,
       c.nombre_empresa,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.codigo,
       e.nombre,
       e.puesto,
       x.h01 + 0.0 AS horas_01,
       x.h02 + 0.0 AS horas_02,
       x.h03 + 0.0 AS horas_03,
       x.h04 + 0.0 AS horas_04,
       x.h05 + 0.0 AS horas_05,
       x.h06 + 0.0 AS horas_06,
       x.h07 + 0.0 AS horas_07,
       x.h08 + 0.0 AS horas_08,
       x.h09 + 0.0 AS horas_09,
       x.h10 + 0.0 AS horas_10,
       x.h11 + 0.0 AS horas_11,
       x.h12 + 0.0 AS horas_12,
       x.horas + 0.0 AS total_horas,
       x.importe / 100.0 AS importe_total
FROM extra AS x
INNER JOIN empleados AS e ON e.empresa = x.empresa AND e.codigo = x.codigo
INNER JOIN empresas AS c ON c.empresa = e.empresa
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
ORDER BY e.empresa,
         CASE WHEN @tipoReporte = 2 THEN e.departamento ELSE 0 END,
         e.codigo;
