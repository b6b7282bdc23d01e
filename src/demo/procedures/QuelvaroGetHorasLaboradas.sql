-- PROCEDURE QuelvaroGetHorasLaboradas
-- Hours worked and their pay, from the ordinary payroll of one payroll type
-- and year, periods @periodo1 to @periodo2, in the companies chosen under the
-- temporary key: the days paid as salary at the hours of the employee's
-- timetable, and the overtime hours. @orden1 1 gives a row per employee
-- (detail); 2 and 3 (totals) a row per company, timetable, cost centre,
-- department and position, with the employee columns empty. @orden2 orders
-- the rows within a company: 1 code, 2 name, 3 position, 4 department and
-- code, 5 department, supervisor and name, 6 department, supervisor and code.
-- @centros limits to those cost centres ('100,200'; '' all). @detalle,
-- @manoObra and @salto are handed back in their columns for the templates.
--   empresa, nombre_empresa
--   horario, descripcion_horario, horas_dia
--   centro, descripcion_centro, departamento, descripcion_departamento
--   puesto, supervisor, nombre_supervisor
--   mano_obra               D direct, I indirect labour
--   codigo, nombre          (0 and '' in the totals)
--   empleados               employees in the row
--   dias_trabajados         days paid as salary
--   horas_ordinarias        dias_trabajados * horas_dia
--   horas_extra_dobles, horas_extra_triples
--   horas_totales
--   importe_ordinario       the salary paid
--   importe_extra           the overtime paid
--   importe_total
--   detalle, desglose_mano_obra, salto
-- PARAM @llave int
-- PARAM @tipoNomina int
-- PARAM @periodo1 int
-- PARAM @periodo2 int
-- PARAM @ayo int
-- PARAM @orden1 int = 1
-- PARAM @orden2 int = 1
-- PARAM @detalle char(1) = 'S'
-- PARAM @manoObra char(1) = 'N'
-- PARAM @centros varchar(200) = ''
-- PARAM @salto char(1) = ''
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN horario int
-- COLUMN descripcion_horario varchar(40)
-- COLUMN horas_dia decimal(4,2)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN puesto varchar(40)
-- COLUMN supervisor int
-- COLUMN nombre_supervisor varchar(100)
-- COLUMN mano_obra char(1)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN empleados int
-- COLUMN dias_trabajados decimal(9,2)
-- COLUMN horas_ordinarias decimal(9,2)
-- COLUMN horas_extra_dobles decimal(9,2)
-- COLUMN horas_extra_triples decimal(9,2)
-- COLUMN horas_totales decimal(9,2)
-- COLUMN importe_ordinario decimal(14,2)
-- COLUMN importe_extra decimal(14,2)
-- COLUMN importe_total decimal(14,2)
-- COLUMN detalle char(1)
-- COLUMN desglose_mano_obra char(1)
-- COLUMN salto char(1)
WITH lineas AS MATERIALIZED (
    SELECT r.empresa, r.codigo,
           sum(CASE WHEN l.concepto = 1 THEN l.unidades ELSE 0 END) AS dias,
           sum(CASE WHEN l.concepto = 5 THEN l.unidades ELSE 0 END) AS dobles,
           sum(CASE WHEN l.concepto = 6 THEN l.unidades ELSE 0 END) AS triples,
           sum(CASE WHEN l.concepto = 1 THEN l.importe_cent ELSE 0 END) AS ordinario,
           sum(CASE WHEN l.concepto IN (5, 6) THEN l.importe_cent ELSE 0 END) AS extra
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = r.empresa AND l.tipo_nomina = r.tipo_nomina
       AND l.ayo_operacion = r.ayo_operacion AND l.periodo = r.periodo
       AND l.nomina = r.nomina AND l.codigo = r.codigo
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND r.periodo BETWEEN @periodo1 AND @periodo2
      AND r.nomina = 'ORD'
      AND l.concepto IN (1, 5, 6)
    GROUP BY r.empresa, r.codigo
),
detalle AS MATERIALIZED (
    SELECT e.empresa, e.horario, e.centro, e.departamento, e.puesto, e.supervisor, e.mano_obra,
           e.codigo, e.nombre, h.horas_dia,
           x.dias, x.dobles, x.triples, x.ordinario, x.extra
    FROM lineas AS x
    INNER JOIN empleados AS e ON e.empresa = x.empresa AND e.codigo = x.codigo
    INNER JOIN horarios AS h ON h.empresa = e.empresa AND h.horario = e.horario
    WHERE coalesce(@centros, '') = ''
       OR instr(',' || replace(@centros, ' ', '') || ',', ',' || e.centro || ',') > 0
),
filas AS MATERIALIZED (
    SELECT empresa, horario, centro, departamento, puesto, supervisor, mano_obra, codigo, nombre,
           horas_dia, 1 AS empleados, dias, dobles, triples, ordinario, extra
    FROM detalle
    WHERE coalesce(@orden1, 1) NOT IN (2, 3)
    UNION ALL
    SELECT empresa, horario, centro, departamento, puesto, NULL, mano_obra, 0, '',
           horas_dia, count(*), sum(dias), sum(dobles), sum(triples), sum(ordinario), sum(extra)
    FROM detalle
    WHERE @orden1 IN (2, 3)
    GROUP BY empresa, horario, centro, departamento, puesto, mano_obra, horas_dia
)
SELECT f.empresa + 0 AS empresa,
       c.nombre_empresa,
       f.horario + 0 AS horario,
       h.descripcion AS descripcion_horario,
       f.horas_dia + 0 AS horas_dia,
       f.centro + 0 AS centro,
       cc.descripcion AS descripcion_centro,
       f.departamento + 0 AS departamento,
       d.descripcion AS descripcion_departamento,
       f.puesto || '' AS puesto,
       f.supervisor + 0 AS supervisor,
       s.nombre AS nombre_supervisor,
       f.mano_obra || '' AS mano_obra,
       f.codigo + 0 AS codigo,
       f.nombre || '' AS nombre,
       f.empleados + 0 AS empleados,
       f.dias + 0.0 AS dias_trabajados,
       f.dias * f.horas_dia AS horas_ordinarias,
       f.dobles + 0.0 AS horas_extra_dobles,
       f.triples + 0.0 AS horas_extra_triples,
       f.dias * f.horas_dia + f.dobles + f.triples AS horas_totales,
       f.ordinario / 100.0 AS importe_ordinario,
       f.extra / 100.0 AS importe_extra,
       (f.ordinario + f.extra) / 100.0 AS importe_total,
       @detalle AS detalle,
       @manoObra AS desglose_mano_obra,
       @salto AS salto
FROM filas AS f
INNER JOIN empresas AS c ON c.empresa = f.empresa
INNER JOIN horarios AS h ON h.empresa = f.empresa AND h.horario = f.horario
INNER JOIN centros_costo AS cc ON cc.empresa = f.empresa AND cc.centro = f.centro
LEFT JOIN departamentos AS d ON d.empresa = f.empresa AND d.departamento = f.departamento
LEFT JOIN empleados AS s ON s.empresa = f.empresa AND s.codigo = f.supervisor
ORDER BY f.empresa,
         CASE WHEN @orden2 IN (4, 5, 6) THEN f.departamento ELSE 0 END,
         CASE WHEN @orden2 IN (5, 6) THEN f.supervisor ELSE 0 END,
         CASE WHEN @orden2 = 3 THEN f.puesto ELSE '' END,
         CASE WHEN @orden2 IN (2, 5) THEN f.nombre ELSE '' END,
         f.codigo,
         f.horario, f.centro, f.puesto;
