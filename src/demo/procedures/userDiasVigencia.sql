-- PROCEDURE userDiasVigencia
-- How many days a new password is valid.
-- COLUMN dias_vigencia int
SELECT dias_vigencia
FROM politica_passwords;
