-- PROCEDURE UsersDaysToExpire
-- Days left before the user's password expires (negative once expired).
-- PARAM @usuario varchar(30)
-- COLUMN dias int
SELECT CAST(julianday(date(u.fecha_password, '+' || p.dias_vigencia || ' days'))
            - julianday(date(GETDATE())) AS integer) AS dias
FROM usuarios AS u
CROSS JOIN politica_passwords AS p
WHERE u.usuario = rtrim(@usuario);
