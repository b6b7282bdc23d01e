-- PROCEDURE QuelvaroGetWageIndicators
-- The employees employed at the end of one month in the companies chosen
-- under the temporary key, by salary level: the daily wage in effect that day
-- (the latest IMSS movement up to it) against the minimum wage of the year.
-- Only the levels with employees, the lowest first; the counts add up to the
-- head count at the end of the month in QuelvaroGetTotalIndicatorsMensuales.
-- The salary-level dialog shows the first two columns by position; the
-- template IndicadoresNivelSalarial.fr3 reads them by name.
--   1 nivel            "Hasta 1 salario mínimo", "De 1 a 2 salarios mínimos", ...
--   2 empleados        employees at that level
--   3 sueldo_promedio  their average daily wage
--   4 orden            the level's position, 1 the lowest
-- PARAM @mes_operacion int
-- PARAM @ayo_operacion int
-- PARAM @llave int
-- COLUMN nivel varchar(40)
-- COLUMN empleados int
-- COLUMN sueldo_promedio decimal(12,2)
-- COLUMN orden int
CREATE TEMP TABLE corte AS
SELECT date(printf('%04d-%02d-01', @ayo_operacion, @mes_operacion), '+1 month', '-1 day') AS dia,
       (SELECT salario_minimo_cent FROM salarios_minimos WHERE ayo = @ayo_operacion)
           AS minimo_cent;

CREATE TEMP TABLE movimientos AS
SELECT m.empresa, m.codigo, m.fecha, m.movimiento, m.sueldo_diario_cent, m.rowid AS orden
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
WHERE m.fecha <= (SELECT dia FROM corte);

-- The latest hire, re-entry or leaving up to the day says who is employed (a
-- leaving on the last day ends the employment within the month); the latest
-- movement that is not a leaving gives the wage.
CREATE TEMP TABLE empleados_dia AS
SELECT m.empresa, m.codigo,
       (SELECT s.sueldo_diario_cent FROM movimientos AS s
        WHERE s.empresa = m.empresa AND s.codigo = m.codigo AND s.movimiento <> 'B'
        ORDER BY s.fecha DESC, s.orden DESC LIMIT 1) AS sueldo_cent
FROM (SELECT DISTINCT empresa, codigo FROM movimientos) AS m
WHERE (SELECT u.movimiento FROM movimientos AS u
       WHERE u.empresa = m.empresa AND u.codigo = m.codigo
         AND u.movimiento IN ('A', 'RI', 'B')
       ORDER BY u.fecha DESC, u.orden DESC LIMIT 1) IN ('A', 'RI');

CREATE TEMP TABLE niveles AS
SELECT sueldo_cent,
       CASE WHEN sueldo_cent <= minimo_cent THEN 1
            WHEN sueldo_cent <= 2 * minimo_cent THEN 2
            WHEN sueldo_cent <= 3 * minimo_cent THEN 3
            WHEN sueldo_cent <= 5 * minimo_cent THEN 4
            WHEN sueldo_cent <= 10 * minimo_cent THEN 5
            ELSE 6 END AS orden
FROM empleados_dia
CROSS JOIN corte;

SELECT CASE orden WHEN 1 THEN 'Hasta 1 salario mínimo'
                  WHEN 2 THEN 'De 1 a 2 salarios mínimos'
                  WHEN 3 THEN 'De 2 a 3 salarios mínimos'
                  WHEN 4 THEN 'De 3 a 5 salarios mínimos'
                  WHEN 5 THEN 'De 5 a 10 salarios mínimos'
                  ELSE 'Más de 10 salarios mínimos' END AS nivel,
       count(*) AS empleados,
       round(avg(sueldo_cent) / 100.0, 2) AS sueldo_promedio,
       orden
FROM niveles
GROUP BY orden
ORDER BY orden;
