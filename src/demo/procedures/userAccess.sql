-- PROCEDURE userAccess
-- One row when the user holds the permission (system code, block letter,
-- option code); no row otherwise.
-- PARAM @sistema varchar(2)
-- PARAM @usuario varchar(30)
-- PARAM @funcion varchar(5)
-- PARAM @opcion varchar(5)
-- COLUMN bloque char(1)
-- COLUMN opcion varchar(5)
SELECT p.bloque, p.opcion
FROM usuarios_permisos AS p
INNER JOIN usuarios AS u ON u.usuario = p.usuario AND u.activo = 1
WHERE p.sistema = @sistema
  AND p.usuario = rtrim(@usuario)
  AND p.bloque = @funcion
  AND p.opcion = @opcion;
