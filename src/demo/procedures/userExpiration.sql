-- PROCEDURE userExpiration
-- The day the user's password expires.
-- PARAM @usuario varchar(30)
-- COLUMN expiracion datetime
SELECT datetime(u.fecha_password, '+' || p.dias_vigencia || ' days') AS expiracion
FROM usuarios AS u
CROSS JOIN politica_passwords AS p
WHERE u.usuario = rtrim(@usuario);
