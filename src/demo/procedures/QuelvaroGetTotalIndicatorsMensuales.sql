-- PROCEDURE QuelvaroGetTotalIndicatorsMensuales
-- The HR indicators of the companies chosen under the temporary key, one row
-- per month of the year, up to the latest operating month of those companies
-- (no row for a year without payroll periods). The statistical-indices folder
-- shows columns 1 to 23 by position; the templates Indicadores.fr3 and
-- IndicadoresColumnaGraficas.fr3 read them by name. The first column is named
-- renglon, as in ObtenIndicadoresCentros, so that Indicadores.fr3 prints both.
--
-- Head counts follow the IMSS movements: an employee counts from his hire (A)
-- or re-entry (RI) to his leaving (B), the day of leaving included.
--    1 renglon                  "01 Enero": two digits, a blank, the month name
--    2 empleados_inicio         employed on the first day of the month, before its hires
--    3 empleados_actual         employed at the end of the month: 2 + 5 - 6
--    4 empleados_totales        employed at any time in the month: 2 + 5
--    5 altas                    hires and re-entries of the month (A, RI)
--    6 bajas                    leavings of the month (B)
--    7 rotacion1                6 * 100 / average head count ((2 + 3) / 2)
--    8 rotacion2                ((5 + 6) / 2) * 100 / average head count
--    9 mod_salario              salary changes of the month (MS that change the wage)
--   10 mod_salario_variable     changes of the integrated wage alone (MS that keep it)
-- The payroll figures are those of the periods that end in the month:
--   11 faltas                   days of absence (incidents 108)
--   12 incapacidades            days of incapacity (incidents 109, 110, 111)
--   13 total_ausentismo         11 + 12
--   14 dias_laborados           days paid as worked (units of concept 1)
--   15 indice_ausentismo        13 * 100 / (14 + 13)
--   16 tiempo_extra             overtime paid (concepts 5 and 6)
--   17 sueldos                  salaries paid (concept 1)
--   18 porcentaje_tiempo_extra  16 * 100 / 17
--   19 horas_tiempo_extra       overtime hours (units of concepts 5 and 6)
--   20 personal_equivalente     19 / 208, the hours of a month of 48-hour weeks
--   21 descanso_laborado        rest days worked, paid (concept 8)
--   22 porcentaje_descanso      21 * 100 / 17
--   23 horas_descanso           rest days worked, 8 hours each
-- For the chart, after the 23:
--   24 columna_graficar         @columnaGraficar as received
--   25 titulo_graficar          the heading of that column ('' for 1 or another number)
--   26 valor_graficar           the value of that column (NULL for 1 or another number)
-- PARAM @ayo int
-- PARAM @llave int
-- PARAM @columnaGraficar int = 1
-- COLUMN renglon varchar(20)
-- COLUMN empleados_inicio int
-- COLUMN empleados_actual int
-- COLUMN empleados_totales int
-- COLUMN altas int
-- COLUMN bajas int
-- COLUMN rotacion1 decimal(9,4)
-- COLUMN rotacion2 decimal(9,4)
-- COLUMN mod_salario int
-- COLUMN mod_salario_variable int
-- COLUMN faltas int
-- COLUMN incapacidades int
-- COLUMN total_ausentismo int
-- COLUMN dias_laborados int
-- COLUMN indice_ausentismo decimal(11,5)
-- COLUMN tiempo_extra decimal(14,2)
-- COLUMN sueldos decimal(14,2)
-- COLUMN porcentaje_tiempo_extra decimal(9,3)
-- COLUMN horas_tiempo_extra int
-- COLUMN personal_equivalente decimal(7,2)
-- COLUMN descanso_laborado decimal(14,2)
-- COLUMN porcentaje_descanso decimal(9,4)
-- COLUMN horas_descanso int
-- COLUMN columna_graficar int
-- COLUMN titulo_graficar varchar(30)
-- COLUMN valor_graficar decimal(18,5)
CREATE TEMP TABLE meses AS
WITH RECURSIVE n(mes) AS (SELECT 1 UNION ALL SELECT mes + 1 FROM n WHERE mes < 12)
SELECT n.mes,
       date(printf('%04d-%02d-01', @ayo, n.mes)) AS inicio,
       date(printf('%04d-%02d-01', @ayo, n.mes), '+1 month', '-1 day') AS fin
FROM n
WHERE EXISTS (SELECT 1
              FROM tmpAccesoQuelvaro AS a
              INNER JOIN empresas AS e ON e.empresa = a.empresa
              WHERE a.llave = @llave
                AND EXISTS (SELECT 1 FROM periodos AS p
                            WHERE p.empresa = e.empresa AND p.ayo_operacion = @ayo)
                AND (e.ayo_operacion > @ayo OR n.mes <= e.mes_operacion));

CREATE TEMP TABLE movimientos AS
SELECT m.empresa, m.codigo, m.fecha, m.movimiento, m.cambia_sueldo
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave;

-- Each hire or re-entry to the leaving that ends it.
CREATE TEMP TABLE estancias AS
SELECT m.empresa, m.codigo, m.fecha AS inicio,
       (SELECT min(b.fecha) FROM movimientos AS b
        WHERE b.empresa = m.empresa AND b.codigo = m.codigo AND b.movimiento = 'B'
          AND b.fecha >= m.fecha) AS fin
FROM movimientos AS m
WHERE m.movimiento IN ('A', 'RI');

CREATE TEMP TABLE lineas AS
SELECT p.fecha_fin AS dia, l.concepto,
       sum(l.unidades) AS unidades, sum(l.importe_cent) AS importe_cent
FROM nomina_lineas AS l
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = l.empresa AND a.llave = @llave
INNER JOIN periodos AS p ON p.empresa = l.empresa AND p.tipo_nomina = l.tipo_nomina
       AND p.ayo_operacion = l.ayo_operacion AND p.periodo = l.periodo
WHERE l.ayo_operacion = @ayo AND l.concepto IN (1, 5, 6, 8)
GROUP BY p.fecha_fin, l.concepto;

CREATE TEMP TABLE ausencias AS
SELECT p.fecha_fin AS dia,
       sum(CASE WHEN i.concepto = 108 THEN i.dias ELSE 0 END) AS faltas,
       sum(CASE WHEN i.concepto IN (109, 110, 111) THEN i.dias ELSE 0 END) AS incapacidades
FROM incidencias AS i
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave
INNER JOIN periodos AS p ON p.empresa = i.empresa AND p.tipo_nomina = i.tipo_nomina
       AND p.ayo_operacion = i.ayo_operacion AND p.periodo = i.periodo
WHERE i.ayo_operacion = @ayo
GROUP BY p.fecha_fin;

CREATE TEMP TABLE cifras AS
SELECT m.mes,
       (SELECT count(*) FROM estancias AS e
        WHERE e.inicio < m.inicio AND (e.fin IS NULL OR e.fin >= m.inicio)) AS empleados_inicio,
       (SELECT count(*) FROM movimientos AS v
        WHERE v.movimiento IN ('A', 'RI') AND v.fecha BETWEEN m.inicio AND m.fin) AS altas,
       (SELECT count(*) FROM movimientos AS v
        WHERE v.movimiento = 'B' AND v.fecha BETWEEN m.inicio AND m.fin) AS bajas,
       (SELECT count(*) FROM movimientos AS v
        WHERE v.movimiento = 'MS' AND v.cambia_sueldo = 1
          AND v.fecha BETWEEN m.inicio AND m.fin) AS mod_salario,
       (SELECT count(*) FROM movimientos AS v
        WHERE v.movimiento = 'MS' AND v.cambia_sueldo = 0
          AND v.fecha BETWEEN m.inicio AND m.fin) AS mod_salario_variable,
       (SELECT coalesce(sum(faltas), 0) FROM ausencias AS u
        WHERE u.dia BETWEEN m.inicio AND m.fin) AS faltas,
       (SELECT coalesce(sum(incapacidades), 0) FROM ausencias AS u
        WHERE u.dia BETWEEN m.inicio AND m.fin) AS incapacidades,
       (SELECT coalesce(sum(unidades), 0) FROM lineas AS l
        WHERE l.concepto = 1 AND l.dia BETWEEN m.inicio AND m.fin) AS dias_laborados,
       (SELECT coalesce(sum(importe_cent), 0) FROM lineas AS l
        WHERE l.concepto = 1 AND l.dia BETWEEN m.inicio AND m.fin) AS sueldos_cent,
       (SELECT coalesce(sum(importe_cent), 0) FROM lineas AS l
        WHERE l.concepto IN (5, 6) AND l.dia BETWEEN m.inicio AND m.fin) AS extra_cent,
       (SELECT coalesce(sum(unidades), 0) FROM lineas AS l
        WHERE l.concepto IN (5, 6) AND l.dia BETWEEN m.inicio AND m.fin) AS horas_extra,
       (SELECT coalesce(sum(importe_cent), 0) FROM lineas AS l
        WHERE l.concepto = 8 AND l.dia BETWEEN m.inicio AND m.fin) AS descanso_cent,
       (SELECT coalesce(sum(unidades), 0) FROM lineas AS l
        WHERE l.concepto = 8 AND l.dia BETWEEN m.inicio AND m.fin) AS dias_descanso
FROM meses AS m;

CREATE TEMP TABLE indicadores AS
SELECT mes,
       empleados_inicio,
       empleados_inicio + altas - bajas AS empleados_actual,
       empleados_inicio + altas AS empleados_totales,
       altas,
       bajas,
       CASE WHEN 2 * empleados_inicio + altas - bajas > 0
            THEN round(bajas * 200.0 / (2 * empleados_inicio + altas - bajas), 4)
            ELSE 0 END AS rotacion1,
       CASE WHEN 2 * empleados_inicio + altas - bajas > 0
            THEN round((altas + bajas) * 100.0 / (2 * empleados_inicio + altas - bajas), 4)
            ELSE 0 END AS rotacion2,
       mod_salario,
       mod_salario_variable,
       faltas,
       incapacidades,
       faltas + incapacidades AS total_ausentismo,
       CAST(round(dias_laborados) AS INTEGER) AS dias_laborados,
       CASE WHEN dias_laborados + faltas + incapacidades > 0
            THEN round((faltas + incapacidades) * 100.0
                       / (dias_laborados + faltas + incapacidades), 5)
            ELSE 0 END AS indice_ausentismo,
       extra_cent / 100.0 AS tiempo_extra,
       sueldos_cent / 100.0 AS sueldos,
       CASE WHEN sueldos_cent > 0 THEN round(extra_cent * 100.0 / sueldos_cent, 3)
            ELSE 0 END AS porcentaje_tiempo_extra,
       CAST(round(horas_extra) AS INTEGER) AS horas_tiempo_extra,
       round(horas_extra / 208.0, 2) AS personal_equivalente,
       descanso_cent / 100.0 AS descanso_laborado,
       CASE WHEN sueldos_cent > 0 THEN round(descanso_cent * 100.0 / sueldos_cent, 4)
            ELSE 0 END AS porcentaje_descanso,
       CAST(round(dias_descanso * 8) AS INTEGER) AS horas_descanso
FROM cifras;

SELECT printf('%02d %s', mes,
              CASE mes WHEN 1 THEN 'Enero' WHEN 2 THEN 'Febrero' WHEN 3 THEN 'Marzo'
                       WHEN 4 THEN 'Abril' WHEN 5 THEN 'Mayo' WHEN 6 THEN 'Junio'
                       WHEN 7 THEN 'Julio' WHEN 8 THEN 'Agosto' WHEN 9 THEN 'Septiembre'
                       WHEN 10 THEN 'Octubre' WHEN 11 THEN 'Noviembre' ELSE 'Diciembre' END)
           AS renglon,
       empleados_inicio, empleados_actual, empleados_totales, altas, bajas, rotacion1,
       rotacion2, mod_salario, mod_salario_variable, faltas, incapacidades, total_ausentismo,
       dias_laborados, indice_ausentismo, tiempo_extra, sueldos, porcentaje_tiempo_extra,
       horas_tiempo_extra, personal_equivalente, descanso_laborado, porcentaje_descanso,
       horas_descanso,
       @columnaGraficar AS columna_graficar,
       CASE @columnaGraficar
            WHEN 2 THEN 'Empleados IM' WHEN 3 THEN 'Empleados Actual'
            WHEN 4 THEN 'Empleados Totales' WHEN 5 THEN 'Altas' WHEN 6 THEN 'Bajas'
            WHEN 7 THEN 'Rotación 1' WHEN 8 THEN 'Rotación 2' WHEN 9 THEN 'Mod. Salario'
            WHEN 10 THEN 'Mod. Sal. x Var' WHEN 11 THEN 'Faltas' WHEN 12 THEN 'Incapacidades'
            WHEN 13 THEN 'Total ausentismo' WHEN 14 THEN 'Días laborados'
            WHEN 15 THEN 'Índice de Ausentismo' WHEN 16 THEN '$ Tiempo Extra'
            WHEN 17 THEN 'Sueldos' WHEN 18 THEN '% Tiempo Extra'
            WHEN 19 THEN 'Hrs. Tiempo Extra' WHEN 20 THEN 'Personal Equivalente'
            WHEN 21 THEN '$ Lab. Día Descanso' WHEN 22 THEN '% Lab. Día Descanso'
            WHEN 23 THEN 'Hrs. Día Descanso' ELSE '' END AS titulo_graficar,
       CASE @columnaGraficar
            WHEN 2 THEN empleados_inicio WHEN 3 THEN empleados_actual
            WHEN 4 THEN empleados_totales WHEN 5 THEN altas WHEN 6 THEN bajas
            WHEN 7 THEN rotacion1 WHEN 8 THEN rotacion2 WHEN 9 THEN mod_salario
            WHEN 10 THEN mod_salario_variable WHEN 11 THEN faltas WHEN 12 THEN incapacidades
            WHEN 13 THEN total_ausentismo WHEN 14 THEN dias_laborados
            WHEN 15 THEN indice_ausentismo WHEN 16 THEN tiempo_extra WHEN 17 THEN sueldos
            WHEN 18 THEN porcentaje_tiempo_extra WHEN 19 THEN horas_tiempo_extra
            WHEN 20 THEN personal_equivalente WHEN 21 THEN descanso_laborado
            WHEN 22 THEN porcentaje_descanso WHEN 23 THEN horas_descanso END
           AS valor_graficar
FROM indicadores
ORDER BY mes;
