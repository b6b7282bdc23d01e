-- PROCEDURE getInformeEjecutivoRHVacio
-- The human-resources columns with zeros, for a report without data.
-- COLUMN mes int
-- COLUMN solicitudes int
-- COLUMN entrevistas int
-- COLUMN examenes_medicos int
-- COLUMN resguardos int
-- COLUMN resguardos_importe decimal(14,2)
-- COLUMN devueltos int
-- COLUMN devueltos_importe decimal(14,2)
-- COLUMN no_devueltos int
-- COLUMN no_devueltos_importe decimal(14,2)
-- COLUMN ayo int
SELECT 0 AS mes, 0 AS solicitudes, 0 AS entrevistas, 0 AS examenes_medicos, 0 AS resguardos,
       0.0 AS resguardos_importe, 0 AS devueltos, 0.0 AS devueltos_importe, 0 AS no_devueltos,
       0.0 AS no_devueltos_importe, 0 AS ayo;
