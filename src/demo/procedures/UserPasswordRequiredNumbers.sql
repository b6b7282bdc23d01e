-- PROCEDURE UserPasswordRequiredNumbers
-- How many digits the user's password must hold.
-- PARAM @usuario varchar(30)
-- COLUMN numeros_requeridos int
SELECT numeros_requeridos
FROM politica_passwords;
