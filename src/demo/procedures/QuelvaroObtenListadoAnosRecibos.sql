-- PROCEDURE QuelvaroObtenListadoAñosRecibos
-- The years with closed payroll periods, whose receipts exist, in the
-- companies chosen under the temporary key; the latest first.
-- PARAM @llave int
-- COLUMN ayo_operacion int
SELECT DISTINCT p.ayo_operacion
FROM periodos AS p
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
WHERE a.llave = @llave
  AND p.cerrado = 1
ORDER BY p.ayo_operacion DESC;
