-- PROCEDURE UserPassword
-- The user's stored password, scrambled.
-- PARAM @usuario varchar(30)
-- COLUMN password varchar(30)
SELECT password
FROM usuarios
WHERE usuario = rtrim(@usuario);
