-- PROCEDURE getInformeEjecutivoMopersVacio
-- The personnel movements' columns with zeros, for a report without data.
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN asegurados int
-- COLUMN altas int
-- COLUMN bajas int
-- COLUMN vigentes int
-- COLUMN mod_salario int
-- COLUMN avisos_sdi int
SELECT 0 AS ayo, 0 AS mes, 0 AS asegurados, 0 AS altas, 0 AS bajas, 0 AS vigentes,
       0 AS mod_salario, 0 AS avisos_sdi;
