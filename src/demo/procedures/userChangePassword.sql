-- PROCEDURE userChangePassword
-- Gives the user a new password, already scrambled by the program, from today.
-- PARAM @usuario varchar(30)
-- PARAM @password varchar(30)
UPDATE usuarios
SET password = @password,
    fecha_password = GETDATE()
WHERE usuario = rtrim(@usuario);
