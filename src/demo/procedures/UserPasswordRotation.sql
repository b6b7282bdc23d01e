-- PROCEDURE UserPasswordRotation
-- How many of a user's latest passwords may not be used again.
-- COLUMN rotacion int
SELECT rotacion
FROM politica_passwords;
