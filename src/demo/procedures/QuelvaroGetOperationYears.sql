-- PROCEDURE QuelvaroGetOperationYears
-- The operating years that have payroll periods, the latest first.
-- COLUMN ayo_operacion int
SELECT DISTINCT ayo_operacion
FROM periodos
ORDER BY ayo_operacion DESC;
