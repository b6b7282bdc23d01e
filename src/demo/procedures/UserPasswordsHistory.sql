-- PROCEDURE UserPasswordsHistory
-- The passwords the user was given, scrambled, the latest first.
-- PARAM @usuario varchar(30)
-- COLUMN password varchar(30)
-- COLUMN fecha datetime
SELECT password, fecha
FROM historial_passwords
WHERE usuario = rtrim(@usuario)
ORDER BY fecha DESC, rowid DESC;
