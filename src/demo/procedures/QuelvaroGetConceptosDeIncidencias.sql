-- PROCEDURE QuelvaroGetConceptosDeIncidencias
-- The concepts under which incidents are recorded: 30 vacations, 108
-- absences, 109 to 111 leaves of general illness, work risk and maternity.
--   1 concepto, 2 descripcion
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
SELECT k.concepto, k.descripcion
FROM conceptos AS k
WHERE k.concepto IN (SELECT DISTINCT i.concepto FROM incidencias AS i)
ORDER BY k.concepto;
