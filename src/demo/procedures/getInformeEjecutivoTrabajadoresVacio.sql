-- PROCEDURE getInformeEjecutivoTrabajadoresVacio
-- The workers' columns with zeros, for a report without data.
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN sin_nomina int
-- COLUMN sin_imss int
-- COLUMN credito_infonavit int
SELECT 0 AS ayo, 0 AS mes, 0 AS sin_nomina, 0 AS sin_imss, 0 AS credito_infonavit;
