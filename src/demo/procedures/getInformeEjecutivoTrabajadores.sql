-- PROCEDURE getInformeEjecutivoTrabajadores
-- Workers of the companies chosen under the temporary key employed at the
-- end of the month; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoTrabajadores.fr3").
--   1 ayo, 2 mes
--   3 sin_nomina          not paid through this payroll
--   4 sin_imss            not registered with IMSS
--   5 credito_infonavit   with a housing credit
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN sin_nomina int
-- COLUMN sin_imss int
-- COLUMN credito_infonavit int
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
),
rango AS (
    SELECT ayo, mes, date(printf('%04d-%02d-01', ayo, mes), '+1 month', '-1 day') AS hasta
    FROM meses
),
empleo AS (
    SELECT e.fecha_ingreso, e.fecha_baja, e.en_nomina, e.cotiza_imss, e.credito_infonavit
    FROM empleados AS e
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
)
SELECT r.ayo,
       r.mes,
       (SELECT count(*) FROM empleo AS e
        WHERE e.en_nomina = 0 AND e.fecha_ingreso <= r.hasta
          AND (e.fecha_baja IS NULL OR e.fecha_baja > r.hasta)) AS sin_nomina,
       (SELECT count(*) FROM empleo AS e
        WHERE e.cotiza_imss = 0 AND e.fecha_ingreso <= r.hasta
          AND (e.fecha_baja IS NULL OR e.fecha_baja > r.hasta)) AS sin_imss,
       (SELECT count(*) FROM empleo AS e
        WHERE e.credito_infonavit IS NOT NULL AND e.fecha_ingreso <= r.hasta
          AND (e.fecha_baja IS NULL OR e.fecha_baja > r.hasta)) AS credito_infonavit
FROM rango AS r
ORDER BY r.mes;
