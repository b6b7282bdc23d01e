-- PROCEDURE Obten_QuelvaroGravaExenISR
-- Taxable and exempt income and the income tax withheld, per employee, over
-- the receipts of one payroll type in a year, of one month (@mes, a month
-- number; blank: not by month) or one period (@periodo; 0: every period), in
-- the companies chosen under the temporary key; by company, department and
-- code ("quelvaroGravableExentoISR.fr3").
--   empresa, nombre_empresa, departamento, descripcion_departamento,
--   codigo, nombre, rfc,
--   percepciones    earnings = gravado + exento
--   gravado, exento
--   isr             income tax withheld (concept 201)
--   deducciones, neto
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @mes varchar(10) = ''
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN rfc char(13)
-- COLUMN percepciones decimal(14,2)
-- COLUMN gravado decimal(14,2)
-- COLUMN exento decimal(14,2)
-- COLUMN isr decimal(14,2)
-- COLUMN deducciones decimal(14,2)
-- COLUMN neto decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.*
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (trim(coalesce(@mes, '')) = '' OR r.mes_operacion = CAST(trim(@mes) AS INTEGER))
      AND (trim(coalesce(@mes, '')) <> '' OR coalesce(@periodo, 0) = 0 OR r.periodo = @periodo)
),
gravado AS MATERIALIZED (
    SELECT s.empresa, s.codigo, sum(l.gravado_cent) AS gravado
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    INNER JOIN conceptos AS k ON k.concepto = l.concepto AND k.tipo = 'P'
    GROUP BY s.empresa, s.codigo
),
totales AS MATERIALIZED (
    SELECT s.empresa, s.codigo, sum(s.percepciones_cent) AS percepciones,
           sum(s.isr_cent) AS isr, sum(s.deducciones_cent) AS deducciones,
           sum(s.neto_cent) AS neto
    FROM seleccion AS s
    GROUP BY s.empresa, s.codigo
)
SELECT e.empresa,
       c.nombre_empresa,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.codigo,
       e.nombre,
       e.rfc,
       t.percepciones / 100.0 AS percepciones,
       coalesce(g.gravado, 0) / 100.0 AS gravado,
       (t.percepciones - coalesce(g.gravado, 0)) / 100.0 AS exento,
       t.isr / 100.0 AS isr,
       t.deducciones / 100.0 AS deducciones,
       t.neto / 100.0 AS neto
FROM totales AS t
INNER JOIN empleados AS e ON e.empresa = t.empresa AND e.codigo = t.codigo
INNER JOIN empresas AS c ON c.empresa = e.empresa
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
LEFT JOIN gravado AS g ON g.empresa = t.empresa AND g.codigo = t.codigo
ORDER BY e.empresa, e.departamento, e.codigo;
