-- PROCEDURE userInsertPasswordHistory
-- Records a password the user was given, scrambled, in the user's history.
-- PARAM @usuario varchar(30)
-- PARAM @password varchar(30)
INSERT INTO historial_passwords (usuario, password, fecha)
VALUES (rtrim(@usuario), @password, GETDATE());
