-- PROCEDURE getInformeEjecutivoVariables
-- Incidents and overtime of the month in the companies chosen under the
-- temporary key: days of the incidents recorded in the month's periods, and
-- the units of the month's payroll lines; with @reporte 'S' one row per month
-- of the year up to it ("listadoInformeEjecutivoVariables.fr3").
--   1 ayo, 2 mes
--   3 riesgo_trabajo        days of work-risk leave (concept 110)
--   4 maternidad            days of maternity leave (111)
--   5 enfermedad_general    days of general illness (109)
--   6 faltas                days absent (108)
--   7 descanso_laborado     rest days worked (concept 8)
--   8 tiempo_extra          overtime hours, double and triple
--   9 tiempo_extra_doble    double overtime hours (concept 5)
--  10 tiempo_extra_triple   triple overtime hours (concept 6)
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN riesgo_trabajo int
-- COLUMN maternidad int
-- COLUMN enfermedad_general int
-- COLUMN faltas int
-- COLUMN descanso_laborado decimal(9,2)
-- COLUMN tiempo_extra decimal(9,2)
-- COLUMN tiempo_extra_doble decimal(9,2)
-- COLUMN tiempo_extra_triple decimal(9,2)
WITH RECURSIVE meses(ayo, mes) AS (
    SELECT @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END
    WHERE EXISTS (SELECT 1 FROM tmpAccesoQuelvaro WHERE llave = @llave)
    UNION ALL
    SELECT ayo, mes + 1 FROM meses WHERE @reporte = 'S' AND mes < @mes
),
dias AS (
    SELECT i.mes_operacion AS mes, i.concepto, sum(i.dias) AS dias
    FROM incidencias AS i
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave
    WHERE i.ayo_operacion = @ayo
    GROUP BY i.mes_operacion, i.concepto
),
unidades AS (
    SELECT r.mes_operacion AS mes, l.concepto, sum(l.unidades) AS unidades
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    INNER JOIN nomina_lineas AS l
        ON l.empresa = r.empresa AND l.tipo_nomina = r.tipo_nomina
       AND l.ayo_operacion = r.ayo_operacion AND l.periodo = r.periodo
       AND l.nomina = r.nomina AND l.codigo = r.codigo
    WHERE r.ayo_operacion = @ayo
      AND l.concepto IN (5, 6, 8)
    GROUP BY r.mes_operacion, l.concepto
)
SELECT m.ayo,
       m.mes,
       coalesce((SELECT dias FROM dias AS d WHERE d.mes = m.mes AND d.concepto = 110), 0) AS riesgo_trabajo,
       coalesce((SELECT dias FROM dias AS d WHERE d.mes = m.mes AND d.concepto = 111), 0) AS maternidad,
       coalesce((SELECT dias FROM dias AS d WHERE d.mes = m.mes AND d.concepto = 109), 0) AS enfermedad_general,
       coalesce((SELECT dias FROM dias AS d WHERE d.mes = m.mes AND d.concepto = 108), 0) AS faltas,
       coalesce((SELECT unidades FROM unidades AS u WHERE u.mes = m.mes AND u.concepto = 8), 0) AS descanso_laborado,
       coalesce((SELECT sum(unidades) FROM unidades AS u WHERE u.mes = m.mes AND u.concepto IN (5, 6)), 0) AS tiempo_extra,
       coalesce((SELECT unidades FROM unidades AS u WHERE u.mes = m.mes AND u.concepto = 5), 0) AS tiempo_extra_doble,
       coalesce((SELECT unidades FROM unidades AS u WHERE u.mes = m.mes AND u.concepto = 6), 0) AS tiempo_extra_triple
FROM meses AS m
ORDER BY m.mes;
