-- PROCEDURE UserPasswordsLength
-- The minimum length of a password.
-- COLUMN longitud_minima int
SELECT longitud_minima
FROM politica_passwords;
