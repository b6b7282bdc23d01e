-- PROCEDURE Guarda_QuelvaroEncabezados
-- Stores the report header of that number (name, RFC, employer registration).
-- PARAM @nLlave int
-- PARAM @cNombre varchar(70)
-- PARAM @cRFC varchar(15)
-- PARAM @cRegPat varchar(15)
INSERT OR REPLACE INTO encabezados_reportes (encabezado, nombre_empresa, rfc, registro_patronal)
VALUES (@nLlave, @cNombre, @cRFC, @cRegPat);
