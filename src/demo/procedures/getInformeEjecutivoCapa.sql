-- PROCEDURE getInformeEjecutivoCapa
-- Training activity of the month in the companies chosen under the temporary
-- key; with @reporte 'S' one row per month of the year up to it
-- ("listadoInformeEjecutivoCapa.fr3"). Counted from the training catalogue
-- (capacitacion_*) and the courses the employees took (rh_cursos): a course
-- is held on each day someone took it, and costs its catalogue cost that day;
-- whoever the record card shows taking a course was enrolled and attended.
--   1 ayo, 2 mes
--   3 instituciones   training institutions registered by the end of the month
--   4 instructores    instructors registered by then
--   5 cursos          courses registered by then
--   6 cursos_mes      courses held in the month, each counted once
--   7 inscritos       employees enrolled in the month
--   8 asistieron      of them, those who attended
--   9 horas_hombre    man-hours of training: the course's hours per person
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
),
periodos AS (
    SELECT ayo, mes, printf('%04d-%02d-01', ayo, mes) AS desde,
           date(printf('%04d-%02d-01', ayo, mes), '+1 month', '-1 day') AS hasta
    FROM meses
),
empresas AS (
    SELECT empresa FROM tmpAccesoQuelvaro WHERE llave = @llave
),
tomados AS MATERIALIZED (
    SELECT t.empresa, t.curso, t.fecha, k.horas, k.costo_cent
    FROM rh_cursos AS t
    INNER JOIN empresas AS e ON e.empresa = t.empresa
    INNER JOIN capacitacion_cursos AS k ON k.empresa = t.empresa AND k.curso = t.curso
)
SELECT p.ayo,
       p.mes,
       (SELECT count(*) FROM capacitacion_instituciones AS i
        INNER JOIN empresas AS e ON e.empresa = i.empresa
        WHERE i.fecha_registro <= p.hasta) AS instituciones,
       (SELECT count(*) FROM capacitacion_instructores AS i
        INNER JOIN empresas AS e ON e.empresa = i.empresa
        WHERE i.fecha_registro <= p.hasta) AS instructores,
       (SELECT count(*) FROM capacitacion_cursos AS k
        INNER JOIN empresas AS e ON e.empresa = k.empresa
        WHERE k.fecha_registro <= p.hasta) AS cursos,
       (SELECT count(*) FROM (SELECT DISTINCT t.empresa, t.curso FROM tomados AS t
                              WHERE t.fecha BETWEEN p.desde AND p.hasta)) AS cursos_mes,
       (SELECT count(*) FROM tomados AS t WHERE t.fecha BETWEEN p.desde AND p.hasta) AS inscritos,
       (SELECT count(*) FROM tomados AS t WHERE t.fecha BETWEEN p.desde AND p.hasta) AS asistieron,
       (SELECT coalesce(sum(t.horas), 0) FROM tomados AS t
        WHERE t.fecha BETWEEN p.desde AND p.hasta) AS horas_hombre,
       (SELECT coalesce(sum(d.costo_cent), 0)
        FROM (SELECT DISTINCT t.empresa, t.curso, t.fecha, t.costo_cent FROM tomados AS t
              WHERE t.fecha BETWEEN p.desde AND p.hasta) AS d) / 100.0 AS costo
FROM periodos AS p
ORDER BY p.mes;
