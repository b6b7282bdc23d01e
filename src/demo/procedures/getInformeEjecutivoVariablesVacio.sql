-- PROCEDURE getInformeEjecutivoVariablesVacio
-- The incidents' and overtime's columns with zeros, for a report without data.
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
SELECT 0 AS ayo, 0 AS mes, 0 AS riesgo_trabajo, 0 AS maternidad, 0 AS enfermedad_general,
       0 AS faltas, 0.0 AS descanso_laborado, 0.0 AS tiempo_extra, 0.0 AS tiempo_extra_doble,
       0.0 AS tiempo_extra_triple;
