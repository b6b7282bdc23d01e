-- PROCEDURE insertaBitacora
-- Appends one line to the activity log of the maker's programs.
-- PARAM @empresa int
-- PARAM @fecha datetime
-- PARAM @hora varchar(8)
-- PARAM @funcion varchar(10)
-- PARAM @opcion varchar(10)
-- PARAM @usuario varchar(30)
-- PARAM @clave varchar(20)
-- PARAM @regpat varchar(15)
-- PARAM @sistema varchar(2)
INSERT INTO bitacora (empresa, fecha, hora, funcion, opcion, usuario, clave, regpat, sistema)
VALUES (@empresa, @fecha, @hora, @funcion, @opcion, @usuario, @clave, @regpat, @sistema);
