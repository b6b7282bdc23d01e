CREATE TABLE QuelvaroAvisos (aviso int, texto varchar(200), vigente bit)
GO
INSERT INTO QuelvaroAvisos (aviso, texto, vigente)
    VALUES (1, 'El cierre de la nomina de junio es el dia 28.', 1)
GO
INSERT INTO QuelvaroVersiones (version, fecha, descripcion)
    VALUES ('1.1.0', '20240610', 'Avisos para los usuarios de nomina')
GO
