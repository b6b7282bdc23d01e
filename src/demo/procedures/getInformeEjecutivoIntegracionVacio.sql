-- PROCEDURE getInformeEjecutivoIntegracionVacio
-- The salary integration check's columns with zeros, for a report without data.
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN empresa int
-- COLUMN clase varchar(3)
-- COLUMN errores int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN trabajadores int
SELECT 0 AS ayo, 0 AS mes, 0 AS empresa, '' AS clase, 0 AS errores, '' AS nombre_empresa,
       0 AS trabajadores;
