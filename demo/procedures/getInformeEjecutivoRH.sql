-- PROCEDURE getInformeEjecutivoRH
-- Human-resources activity of the month in the companies chosen under the
-- temporary key; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoRH.fr3"). Equipment in custody is lent =
-- returned + not returned, in number and in money.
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
)
SELECT m.mes,
       coalesce(sum(h.solicitudes), 0) AS solicitudes,
       coalesce(sum(h.entrevistas), 0) AS entrevistas,
       coalesce(sum(h.examenes_medicos), 0) AS examenes_medicos,
       coalesce(sum(h.resguardos), 0) AS resguardos,
       coalesce(sum(h.resguardos_cent), 0) / 100.0 AS resguardos_importe,
       coalesce(sum(h.devueltos), 0) AS devueltos,
       coalesce(sum(h.devueltos_cent), 0) / 100.0 AS devueltos_importe,
       coalesce(sum(h.no_devueltos), 0) AS no_devueltos,
       coalesce(sum(h.no_devueltos_cent), 0) / 100.0 AS no_devueltos_importe,
       m.ayo
FROM meses AS m
LEFT JOIN (SELECT i.* FROM ie_rh AS i
           INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave) AS h
    ON h.ayo = m.ayo AND h.mes = m.mes
GROUP BY m.ayo, m.mes
ORDER BY m.mes;
