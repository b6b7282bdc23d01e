-- PROCEDURE ModificaAdminDrelmoOtrasOpciones
-- Changes the two options of the employees' self-service site.
-- PARAM @cTodas_Emps char(1)
-- PARAM @cAutoriza char(1)
DELETE FROM drelmo_opciones;
INSERT INTO drelmo_opciones (todas_empresas, autoriza)
VALUES (upper(@cTodas_Emps), upper(@cAutoriza));
