-- PROCEDURE getInformeEjecutivoPagosYDescuentosVacio
-- The payments' columns with zeros, for a report without data.
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN percepciones decimal(14,2)
-- COLUMN deducciones decimal(14,2)
-- COLUMN provisiones decimal(14,2)
-- COLUMN neto decimal(14,2)
-- COLUMN recibos int
SELECT 0 AS ayo, 0 AS mes, 0.0 AS percepciones, 0.0 AS deducciones, 0.0 AS provisiones,
       0.0 AS neto, 0 AS recibos;
