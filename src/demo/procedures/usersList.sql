-- PROCEDURE usersList
-- Every account whose name begins with the filter (all of them for ''), by
-- name, with the columns of userList.
-- PARAM @filtro varchar(30) = ''
-- COLUMN usuario varchar(30)
-- COLUMN descripcion varchar(60)
-- COLUMN perfil varchar(20)
-- COLUMN email varchar(80)
-- COLUMN expiracion datetime
SELECT u.usuario, u.descripcion, u.perfil, u.email,
       datetime(u.fecha_password, '+' || p.dias_vigencia || ' days') AS expiracion
FROM usuarios AS u
CROSS JOIN politica_passwords AS p
WHERE u.usuario LIKE rtrim(coalesce(@filtro, '')) || '%'
ORDER BY u.usuario;
