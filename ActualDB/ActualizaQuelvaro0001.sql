CREATE TABLE QuelvaroVersiones (version varchar(10), fecha datetime, descripcion varchar(100))
GO
INSERT INTO QuelvaroVersiones (version, fecha, descripcion)
    VALUES ('1.0.0', '20240603', 'Version inicial del cliente de consulta')
GO
