-- PROCEDURE getInformeEjecutivoAccesosVacio
-- The accesses' columns with zeros, for a report without data.
-- COLUMN ayo int
-- COLUMN empresa int
-- COLUMN sistema varchar(20)
-- COLUMN accesos int
-- COLUMN mes int
-- COLUMN clave_sistema char(2)
SELECT 0 AS ayo, 0 AS empresa, '' AS sistema, 0 AS accesos, 0 AS mes, '' AS clave_sistema;
