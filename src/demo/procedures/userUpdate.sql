-- PROCEDURE userUpdate
-- Changes an account's description, scrambled password and e-mail address.
-- PARAM @usuario varchar(30)
-- PARAM @descripcion varchar(60)
-- PARAM @password varchar(30)
-- PARAM @vigencia int = 0
-- PARAM @email varchar(80) = ''
UPDATE usuarios
SET descripcion = @descripcion,
    password = @password,
    email = coalesce(@email, ''),
    fecha_password = CASE WHEN password = @password COLLATE BINARY THEN fecha_password
                          ELSE GETDATE() END
WHERE usuario = rtrim(@usuario);
