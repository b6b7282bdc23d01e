-- PROCEDURE Obten_QuelvaroPeriodosReportes
-- The closed periods of a payroll type in a year, in the companies chosen
-- under the temporary key, as list items: the two-digit period number and its
-- dates, "07 12/02/2024 al 18/02/2024". Companies with the same calendar
-- share an item. Every report (@nReport) asks for the same periods.
-- PARAM @nTipoNom int
-- PARAM @nAyo int
-- PARAM @llave int
-- PARAM @nReport int = 0
-- COLUMN Periodo varchar(30)
SELECT DISTINCT printf('%02d %s al %s', p.periodo, strftime('%d/%m/%Y', p.fecha_inicio),
                       strftime('%d/%m/%Y', p.fecha_fin)) AS Periodo
FROM periodos AS p
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = p.empresa
WHERE a.llave = @llave
  AND p.tipo_nomina = @nTipoNom
  AND p.ayo_operacion = @nAyo
  AND p.cerrado = 1
ORDER BY 1;
