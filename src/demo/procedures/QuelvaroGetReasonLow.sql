-- PROCEDURE QuelvaroGetReasonLow
-- The leavings (IMSS movements B) of one month in the companies chosen under
-- the temporary key, by reason: only the reasons with leavings, by reason
-- code. The counts add up to the leavings of that month in
-- QuelvaroGetTotalIndicatorsMensuales. The reasons dialog shows the three
-- columns by position; the template IndicadoresBajas.fr3 reads them by name.
--   1 motivo        the reason's code
--   2 descripcion   the reason
--   3 bajas         leavings for that reason
-- PARAM @mes_operacion int
-- PARAM @ayo_operacion int
-- PARAM @llave int
-- COLUMN motivo char(1)
-- COLUMN descripcion varchar(40)
-- COLUMN bajas int
SELECT r.motivo, r.descripcion, count(*) AS bajas
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
INNER JOIN motivos_baja AS r ON r.motivo = m.motivo_baja
WHERE m.movimiento = 'B'
  AND m.fecha BETWEEN date(printf('%04d-%02d-01', @ayo_operacion, @mes_operacion))
                  AND date(printf('%04d-%02d-01', @ayo_operacion, @mes_operacion), '+1 month',
                           '-1 day')
GROUP BY r.motivo, r.descripcion
ORDER BY r.motivo;
