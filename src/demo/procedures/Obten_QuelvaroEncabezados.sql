-- PROCEDURE Obten_QuelvaroEncabezados
-- The stored report header (name, RFC, employer registration) of that
-- number, for reports of several companies: no row when the selection under
-- the temporary key holds a single company, whose own header then applies.
-- PARAM @nEncabezado int
-- PARAM @llave int
-- COLUMN nombre_empresa varchar(70)
-- COLUMN rfc varchar(15)
-- COLUMN registro_patronal varchar(15)
SELECT h.nombre_empresa, h.rfc, h.registro_patronal
FROM encabezados_reportes AS h
WHERE h.encabezado = @nEncabezado
  AND (SELECT count(*) FROM tmpAccesoQuelvaro AS a WHERE a.llave = @llave) > 1;
