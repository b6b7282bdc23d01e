-- PROCEDURE ObtenAdminDrelmoOtrasOpciones
-- The options of the employees' self-service site: column 1 'S' when an
-- employee sees the information of every company, 'N' only of the company
-- where he is active; column 2 'A' when vacation requests go through the
-- payroll system, 'O' through another module.
-- COLUMN todas_empresas char(1)
-- COLUMN autoriza char(1)
SELECT todas_empresas, autoriza
FROM drelmo_opciones;
