-- PROCEDURE userLogin
-- The account when the user may log in to the program of that system code
-- with that scrambled password; no row otherwise. The name is found without
-- regard to case or trailing blanks, as the server compares it; the password
-- must match exactly.
-- PARAM @sistema varchar(2)
-- PARAM @usuario varchar(30)
-- PARAM @password varchar(30)
-- COLUMN usuario varchar(30)
-- COLUMN descripcion varchar(60)
-- COLUMN perfil varchar(20)
SELECT u.usuario, u.descripcion, u.perfil
FROM usuarios AS u
INNER JOIN usuarios_sistemas AS s ON s.usuario = u.usuario AND s.sistema = @sistema
WHERE u.usuario = rtrim(@usuario)
  AND u.password = @password COLLATE BINARY
  AND u.activo = 1;
