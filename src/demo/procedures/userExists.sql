-- PROCEDURE userExists
-- One row when an account of that name exists.
-- PARAM @usuario varchar(30)
-- COLUMN usuario varchar(30)
SELECT usuario
FROM usuarios
WHERE usuario = rtrim(@usuario);
