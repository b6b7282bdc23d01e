-- PROCEDURE QuelvaroGetAgeIndicators
-- The employees still employed in the companies chosen under the temporary
-- key, by age in five-year brackets, with the men and the women of each: only
-- the brackets with employees, the youngest first. Ages are counted on the
-- last day of each company's operating month. The ages dialog shows the four
-- columns by position; the template IndicadoresEdades.fr3 reads them by name.
--   1 edades      the bracket, "25 a 29 años"
--   2 empleados   employees of that age
--   3 hombres     of them, men
--   4 mujeres     of them, women
--   5 edad_minima the bracket's first age, to sort or chart by
-- PARAM @llave int
-- COLUMN edades varchar(20)
-- COLUMN empleados int
-- COLUMN hombres int
-- COLUMN mujeres int
-- COLUMN edad_minima int
WITH edades AS (
    SELECT e.sexo,
           CAST(strftime('%Y', c.dia) AS INTEGER) - CAST(strftime('%Y', e.fecha_nacimiento) AS INTEGER)
               - (strftime('%m-%d', c.dia) < strftime('%m-%d', e.fecha_nacimiento)) AS edad
    FROM empleados AS e
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
    INNER JOIN (SELECT empresa,
                       date(printf('%04d-%02d-01', ayo_operacion, mes_operacion), '+1 month',
                            '-1 day') AS dia
                FROM empresas) AS c ON c.empresa = e.empresa
    WHERE e.fecha_baja IS NULL OR e.fecha_baja >= c.dia
),
rangos AS (
    SELECT sexo, CASE WHEN edad < 20 THEN 15 WHEN edad >= 60 THEN 60 ELSE edad / 5 * 5 END AS desde
    FROM edades
)
SELECT CASE desde WHEN 15 THEN 'Menos de 20 años' WHEN 60 THEN '60 años o más'
                  ELSE printf('%d a %d años', desde, desde + 4) END AS edades,
       count(*) AS empleados,
       sum(sexo = 'H') AS hombres,
       sum(sexo = 'M') AS mujeres,
       desde AS edad_minima
FROM rangos
GROUP BY desde
ORDER BY desde;
