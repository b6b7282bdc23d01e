-- PROCEDURE QuelvaroGetOccupationalIndicators
-- The employees employed at the end of one month in the companies chosen
-- under the temporary key, by position, the most numerous first. The counts
-- add up to the head count at the end of the month in
-- QuelvaroGetTotalIndicatorsMensuales (a leaving on the last day ends the
-- employment within the month). The occupation dialog shows the first two
-- columns by position; the template IndicadoresOcupacion.fr3 reads them by
-- name.
--   1 puesto       the position
--   2 empleados    employees in it
--   3 porcentaje   their share of the head count, percent
-- PARAM @mes int
-- PARAM @ayo int
-- PARAM @llave int
-- COLUMN puesto varchar(40)
-- COLUMN empleados int
-- COLUMN porcentaje decimal(7,2)
CREATE TEMP TABLE corte AS
SELECT date(printf('%04d-%02d-01', @ayo, @mes), '+1 month', '-1 day') AS dia;

CREATE TEMP TABLE movimientos AS
SELECT m.empresa, m.codigo, m.fecha, m.movimiento, m.rowid AS orden
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
WHERE m.movimiento IN ('A', 'RI', 'B') AND m.fecha <= (SELECT dia FROM corte);

CREATE TEMP TABLE empleados_dia AS
SELECT m.empresa, m.codigo
FROM (SELECT DISTINCT empresa, codigo FROM movimientos) AS m
WHERE (SELECT u.movimiento FROM movimientos AS u
       WHERE u.empresa = m.empresa AND u.codigo = m.codigo
       ORDER BY u.fecha DESC, u.orden DESC LIMIT 1) IN ('A', 'RI');

SELECT e.puesto,
       count(*) AS empleados,
       round(count(*) * 100.0 / (SELECT count(*) FROM empleados_dia), 2) AS porcentaje
FROM empleados_dia AS d
INNER JOIN empleados AS e ON e.empresa = d.empresa AND e.codigo = d.codigo
GROUP BY e.puesto
ORDER BY empleados DESC, e.puesto;
