-- PROCEDURE getInformeEjecutivoIntegracion
-- The salary integration check of the month's IMSS settlement, one row per
-- company chosen under the temporary key (and with @reporte 'S' per month of
-- the year up to the month): "listadoInformeEjecutivoIntegracion.fr3".
--   1 ayo, 2 mes, 3 empresa
--   4 clase           the company's IMSS work-risk class
--   5 errores         settled employees whose SDI is not the one their daily
--                     wage integrates to (1.0493 times the wage)
--   6 nombre_empresa
--   7 trabajadores    employees in the settlement
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN empresa int
-- COLUMN clase varchar(3)
-- COLUMN errores int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN trabajadores int
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
)
SELECT m.ayo,
       m.mes,
       c.empresa,
       c.clase_riesgo AS clase,
       (SELECT count(*) FROM liquidacion_imss AS l
        WHERE l.empresa = c.empresa AND l.ayo = m.ayo AND l.mes = m.mes
          AND l.sdi_cent <> (l.sueldo_diario_cent * 10493 + 5000) / 10000) AS errores,
       c.nombre_empresa,
       (SELECT count(*) FROM liquidacion_imss AS l
        WHERE l.empresa = c.empresa AND l.ayo = m.ayo AND l.mes = m.mes) AS trabajadores
FROM meses AS m
CROSS JOIN empresas AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
ORDER BY m.mes, c.empresa;
