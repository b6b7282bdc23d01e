-- PROCEDURE getInformeEjecutivoMopers
-- Personnel movements of the companies chosen under the temporary key, from
-- the IMSS movements: one row for the month, or with @reporte 'S' one row per
-- month of the year up to it ("listadoInformeEjecutivoMopers.fr3").
--   1 ayo, 2 mes
--   3 asegurados       employed at the end of the month and registered with IMSS
--   4 altas            hires and re-entries in the month
--   5 bajas            leavings in the month
--   6 vigentes         employed at the end of the month: last month's + altas - bajas
--   7 mod_salario      salary changes in the month
--   8 avisos_sdi       notices that corrected the SDI alone
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN asegurados int
-- COLUMN altas int
-- COLUMN bajas int
-- COLUMN vigentes int
-- COLUMN mod_salario int
-- COLUMN avisos_sdi int
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
),
rango AS (
    SELECT ayo, mes, printf('%04d-%02d-01', ayo, mes) AS desde,
           date(printf('%04d-%02d-01', ayo, mes), '+1 month', '-1 day') AS hasta
    FROM meses
),
elegidas AS (SELECT empresa FROM tmpAccesoQuelvaro WHERE llave = @llave),
empleo AS (
    SELECT e.empresa, e.codigo, e.fecha_ingreso, e.fecha_baja, e.cotiza_imss
    FROM empleados AS e INNER JOIN elegidas AS s ON s.empresa = e.empresa
),
movs AS (
    SELECT m.movimiento, m.fecha, m.cambia_sueldo
    FROM movimientos_imss AS m INNER JOIN elegidas AS s ON s.empresa = m.empresa
)
SELECT r.ayo,
       r.mes,
       (SELECT count(*) FROM empleo AS e
        WHERE e.cotiza_imss = 1 AND e.fecha_ingreso <= r.hasta
          AND (e.fecha_baja IS NULL OR e.fecha_baja > r.hasta)) AS asegurados,
       (SELECT count(*) FROM movs AS m
        WHERE m.movimiento IN ('A', 'RI') AND m.fecha BETWEEN r.desde AND r.hasta) AS altas,
       (SELECT count(*) FROM movs AS m
        WHERE m.movimiento = 'B' AND m.fecha BETWEEN r.desde AND r.hasta) AS bajas,
       (SELECT count(*) FROM empleo AS e
        WHERE e.fecha_ingreso <= r.hasta
          AND (e.fecha_baja IS NULL OR e.fecha_baja > r.hasta)) AS vigentes,
       (SELECT count(*) FROM movs AS m
        WHERE m.movimiento = 'MS' AND m.cambia_sueldo = 1
          AND m.fecha BETWEEN r.desde AND r.hasta) AS mod_salario,
       (SELECT count(*) FROM movs AS m
        WHERE m.movimiento = 'MS' AND m.cambia_sueldo = 0
          AND m.fecha BETWEEN r.desde AND r.hasta) AS avisos_sdi
FROM rango AS r
ORDER BY r.mes;
