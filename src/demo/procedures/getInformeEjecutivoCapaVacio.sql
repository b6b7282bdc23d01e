-- PROCEDURE getInformeEjecutivoCapaVacio
-- The training columns with zeros, for a report without data.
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
SELECT 0 AS ayo, 0 AS mes, 0 AS instituciones, 0 AS instructores, 0 AS cursos, 0 AS cursos_mes,
       0 AS inscritos, 0 AS asistieron, 0.0 AS horas_hombre, 0.0 AS costo;
