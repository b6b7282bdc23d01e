-- PROCEDURE Obten_QuelvaroImpuestoSobreNomina
-- The state payroll tax of the receipts of one payroll type in a year, of
-- one month (@mes, a month number; blank: not by month) or one period
-- (@periodo; 0: every period), in the companies chosen under the temporary
-- key: one row per company and period ("quelvaroImpuestoEstatal.fr3").
--   empresa, nombre_empresa, estado
--   ayo_operacion, mes_operacion, periodo, fecha_inicio, fecha_fin
--   empleados    employees paid
--   base         their earnings
--   tasa         the state's rate, percent
--   impuesto     the tax provisioned on the receipts (concept 302)
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @mes varchar(10) = ''
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN estado varchar(30)
-- COLUMN ayo_operacion int
-- COLUMN mes_operacion int
-- COLUMN periodo int
-- COLUMN fecha_inicio date
-- COLUMN fecha_fin date
-- COLUMN empleados int
-- COLUMN base decimal(14,2)
-- COLUMN tasa decimal(5,2)
-- COLUMN impuesto decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.*
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (trim(coalesce(@mes, '')) = '' OR r.mes_operacion = CAST(trim(@mes) AS INTEGER))
      AND (trim(coalesce(@mes, '')) <> '' OR coalesce(@periodo, 0) = 0 OR r.periodo = @periodo)
),
impuesto AS MATERIALIZED (
    SELECT s.empresa, s.periodo, sum(l.importe_cent) AS impuesto
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    WHERE l.concepto = 302
    GROUP BY s.empresa, s.periodo
)
SELECT p.empresa,
       c.nombre_empresa,
       c.estado,
       p.ayo_operacion,
       p.mes_operacion,
       p.periodo,
       p.fecha_inicio,
       p.fecha_fin,
       (SELECT count(DISTINCT s.codigo) FROM seleccion AS s
        WHERE s.empresa = p.empresa AND s.periodo = p.periodo) AS empleados,
       (SELECT sum(s.percepciones_cent) FROM seleccion AS s
        WHERE s.empresa = p.empresa AND s.periodo = p.periodo) / 100.0 AS base,
       c.tasa_isn + 0.0 AS tasa,
       coalesce(t.impuesto, 0) / 100.0 AS impuesto
FROM periodos AS p
INNER JOIN empresas AS c ON c.empresa = p.empresa
LEFT JOIN impuesto AS t ON t.empresa = p.empresa AND t.periodo = p.periodo
WHERE p.tipo_nomina = @tipoNomina
  AND p.ayo_operacion = @ayo
  AND EXISTS (SELECT 1 FROM seleccion AS s WHERE s.empresa = p.empresa AND s.periodo = p.periodo)
ORDER BY p.empresa, p.periodo;
