-- PROCEDURE getInformeEjecutivoTop10Vacio
-- The top-10 columns with zeros, for a report without data.
-- COLUMN empresa int
-- COLUMN lugar int
-- COLUMN funcion varchar(20)
-- COLUMN accesos int
-- COLUMN usuario varchar(20)
-- COLUMN sistema char(2)
SELECT 0 AS empresa, 0 AS lugar, '' AS funcion, 0 AS accesos, '' AS usuario, '' AS sistema;
