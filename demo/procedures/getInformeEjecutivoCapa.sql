-- PROCEDURE getInformeEjecutivoCapa
-- Training activity of the month in the companies chosen under the temporary
-- key; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoCapa.fr3").
--   1 ayo, 2 mes
--   3 instituciones   training institutions registered
--   4 instructores    instructors registered
--   5 cursos          courses registered
--   6 cursos_mes      courses held in the month
--   7 inscritos       employees enrolled in the month
--   8 asistieron      of them, those who attended
--   9 horas_hombre    man-hours of training
--  10 costo           what the month's training cost
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN instituciones int
-- COLUMN instructores int
-- COLUMN cursos int
-- COLUMN cursos_mes int
-- COLUMN inscritos int
-- COLUMN asistieron int
-- COLUMN horas_hombre decimal(9,2)
-- COLUMN costo decimal(14,2)
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
)
SELECT m.ayo,
       m.mes,
       coalesce(sum(c.instituciones), 0) AS instituciones,
       coalesce(sum(c.instructores), 0) AS instructores,
       coalesce(sum(c.cursos), 0) AS cursos,
       coalesce(sum(c.cursos_mes), 0) AS cursos_mes,
       coalesce(sum(c.inscritos), 0) AS inscritos,
       coalesce(sum(c.asistieron), 0) AS asistieron,
       coalesce(sum(c.horas_hombre), 0) AS horas_hombre,
       coalesce(sum(c.costo_cent), 0) / 100.0 AS costo
FROM meses AS m
LEFT JOIN (SELECT i.* FROM ie_capacitacion AS i
           INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave) AS c
    ON c.ayo = m.ayo AND c.mes = m.mes
GROUP BY m.ayo, m.mes
ORDER BY m.mes;
