-- PROCEDURE Obten_QuelvaroMesesReportes
-- The operating months with closed periods in a year, in the companies
-- chosen under the temporary key: the month number, January first. The
-- folder sends the chosen item back as the month argument of the reports.
-- PARAM @nAyo int
-- PARAM @llave int
-- PARAM @nReport int = 0
-- COLUMN mes_operacion int
SELECT DISTINCT p.mes_operacion
FROM periodos AS p
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
WHERE a.llave = @llave
  AND p.ayo_operacion = @nAyo
  AND p.cerrado = 1
ORDER BY p.mes_operacion;
