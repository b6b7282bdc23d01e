-- PROCEDURE getInformeEjecutivoPagosYDescuentos
-- What the payroll paid in the month, every receipt of every kind of the
-- companies chosen under the temporary key whose period falls in the
-- operating month; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoPagosyDescuentos.fr3").
--   1 ayo, 2 mes
--   3 percepciones, 4 deducciones, 5 provisiones, 6 neto (3 - 4)
--   7 recibos         receipts paid
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN percepciones decimal(14,2)
-- COLUMN deducciones decimal(14,2)
-- COLUMN provisiones decimal(14,2)
-- COLUMN neto decimal(14,2)
-- COLUMN recibos int
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
),
pagado AS (
    SELECT r.ayo_operacion, r.mes_operacion,
           sum(r.percepciones_cent) AS percepciones, sum(r.deducciones_cent) AS deducciones,
           sum(r.provisiones_cent) AS provisiones, sum(r.neto_cent) AS neto, count(*) AS recibos
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.ayo_operacion = @ayo
    GROUP BY r.ayo_operacion, r.mes_operacion
)
SELECT m.ayo,
       m.mes,
       coalesce(p.percepciones, 0) / 100.0 AS percepciones,
       coalesce(p.deducciones, 0) / 100.0 AS deducciones,
       coalesce(p.provisiones, 0) / 100.0 AS provisiones,
       coalesce(p.neto, 0) / 100.0 AS neto,
       coalesce(p.recibos, 0) AS recibos
FROM meses AS m
LEFT JOIN pagado AS p ON p.ayo_operacion = m.ayo AND p.mes_operacion = m.mes
ORDER BY m.mes;
