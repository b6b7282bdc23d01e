-- PROCEDURE getInformeEjecutivoRH
-- Human-resources activity of the month in the companies chosen under the
-- temporary key; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoRH.fr3"). Counted from the job applications
-- (rh_solicitudes) and the equipment in custody (rh_resguardos): the
-- equipment lent in the month, of it what has come back and what has not, in
-- number and in money (lent = returned + not returned).
--   1 mes
--   2 solicitudes            job applications registered
--   3 entrevistas            interviews of the month
--   4 examenes_medicos       medical examinations of the month
--   5 resguardos             equipment lent (count), 6 resguardos_importe (money)
--   7 devueltos              returned (count), 8 devueltos_importe
--   9 no_devueltos           not returned (count), 10 no_devueltos_importe
--  11 ayo
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN mes int
-- COLUMN solicitudes int
-- COLUMN entrevistas int
-- COLUMN examenes_medicos int
-- COLUMN resguardos int
-- COLUMN resguardos_importe decimal(14,2)
-- COLUMN devueltos int
-- COLUMN devueltos_importe decimal(14,2)
-- COLUMN no_devueltos int
-- COLUMN no_devueltos_importe decimal(14,2)
-- COLUMN ayo int
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
),
periodos AS (
    SELECT ayo, mes, printf('%04d-%02d-01', ayo, mes) AS desde,
           date(printf('%04d-%02d-01', ayo, mes), '+1 month', '-1 day') AS hasta
    FROM meses
),
solicitudes AS MATERIALIZED (
    SELECT s.* FROM rh_solicitudes AS s
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = s.empresa AND a.llave = @llave
),
resguardos AS MATERIALIZED (
    SELECT r.* FROM rh_resguardos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
)
SELECT p.mes,
       (SELECT count(*) FROM solicitudes AS s
        WHERE s.fecha BETWEEN p.desde AND p.hasta) AS solicitudes,
       (SELECT count(*) FROM solicitudes AS s
        WHERE s.fecha_entrevista BETWEEN p.desde AND p.hasta) AS entrevistas,
       (SELECT count(*) FROM solicitudes AS s
        WHERE s.fecha_examen BETWEEN p.desde AND p.hasta) AS examenes_medicos,
       (SELECT count(*) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta) AS resguardos,
       (SELECT coalesce(sum(r.importe_cent), 0) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta) / 100.0 AS resguardos_importe,
       (SELECT count(*) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta
          AND r.fecha_devolucion IS NOT NULL) AS devueltos,
       (SELECT coalesce(sum(r.importe_cent), 0) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta
          AND r.fecha_devolucion IS NOT NULL) / 100.0 AS devueltos_importe,
       (SELECT count(*) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta
          AND r.fecha_devolucion IS NULL) AS no_devueltos,
       (SELECT coalesce(sum(r.importe_cent), 0) FROM resguardos AS r
        WHERE r.fecha_entrega BETWEEN p.desde AND p.hasta
          AND r.fecha_devolucion IS NULL) / 100.0 AS no_devueltos_importe,
       p.ayo
FROM periodos AS p
ORDER BY p.mes;
