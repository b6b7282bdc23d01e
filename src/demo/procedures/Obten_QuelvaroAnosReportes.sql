-- PROCEDURE Obten_QuelvaroAñosReportes
-- The operating years with closed payroll periods in the companies chosen
-- under the temporary key, the latest first. Every report of the folder
-- (@nReport, 0 for the salary audit) asks for the same years.
-- PARAM @llave int
-- PARAM @nReport int = 0
-- COLUMN ayo_operacion int
SELECT DISTINCT p.ayo_operacion
FROM periodos AS p
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
WHERE a.llave = @llave
  AND p.cerrado = 1
ORDER BY p.ayo_operacion DESC;
