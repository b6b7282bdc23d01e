-- PROCEDURE userInsert
-- Creates an account of this program with its scrambled password; the
-- validity argument is kept by the policy, not per account.
-- PARAM @usuario varchar(30)
-- PARAM @descripcion varchar(60)
-- PARAM @password varchar(30)
-- PARAM @vigencia int = 0
-- PARAM @email varchar(80) = ''
INSERT INTO usuarios (usuario, descripcion, password, perfil, email, fecha_password, activo)
VALUES (rtrim(@usuario), @descripcion, @password, 'CONSULTA', coalesce(@email, ''), GETDATE(), 1);
INSERT OR IGNORE INTO usuarios_sistemas (usuario, sistema)
VALUES (rtrim(@usuario), 'QV');
