-- PROCEDURE userDelete
-- Removes an account with its permissions, companies and password history.
-- PARAM @usuario varchar(30)
DELETE FROM usuarios_permisos WHERE usuario = rtrim(@usuario);
DELETE FROM usuarios_empresas WHERE usuario = rtrim(@usuario);
DELETE FROM usuarios_sistemas WHERE usuario = rtrim(@usuario);
DELETE FROM historial_passwords WHERE usuario = rtrim(@usuario);
DELETE FROM usuarios WHERE usuario = rtrim(@usuario);
