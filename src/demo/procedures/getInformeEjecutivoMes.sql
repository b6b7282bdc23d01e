-- PROCEDURE getInformeEjecutivoMes
-- The current executive period: the earliest operating month among the
-- companies chosen under the temporary key, the month all of them have
-- reached.
-- PARAM @llave int
-- COLUMN ayo int
-- COLUMN mes int
SELECT e.ayo_operacion AS ayo, e.mes_operacion AS mes
FROM empresas AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa
WHERE a.llave = @llave
ORDER BY e.ayo_operacion, e.mes_operacion
LIMIT 1;
