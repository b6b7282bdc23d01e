-- PROCEDURE Obten_QuelvaroComparativo
-- The latest ordinary payroll of one payroll type against the one before it,
-- concept by concept, in each company chosen under the temporary key: the
-- latest period with receipts and the period paid just before it (which may
-- belong to the year before). @tipo 1 breaks the concepts down by
-- department, 2 gives the company's totals. The four arguments between the
-- type and @tipo are not used. For the spreadsheet "quelvaroComparativo.xls".
--   empresa, nombre_empresa
--   departamento, descripcion_departamento   (0 and '' with @tipo 2)
--   tipo ('P', 'D', 'O'), concepto, descripcion
--   ayo_actual, periodo_actual, importe_actual
--   ayo_anterior, periodo_anterior, importe_anterior
--   diferencia       importe_actual - importe_anterior
--   variacion        the difference in percent of the earlier amount (NULL from nothing)
-- PARAM @tipoNomina int
-- PARAM @p2 int = 0
-- PARAM @p3 int = 0
-- PARAM @p4 int = 0
-- PARAM @p5 int = 0
-- PARAM @tipo int = 2
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN tipo char(1)
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN ayo_actual int
-- COLUMN periodo_actual int
-- COLUMN importe_actual decimal(14,2)
-- COLUMN ayo_anterior int
-- COLUMN periodo_anterior int
-- COLUMN importe_anterior decimal(14,2)
-- COLUMN diferencia decimal(14,2)
-- COLUMN variacion decimal(9,2)
WITH pagados AS MATERIALIZED (
    SELECT DISTINCT r.empresa, r.ayo_operacion * 100 + r.periodo AS clave
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina AND r.nomina = 'ORD'
),
actual AS MATERIALIZED (
    SELECT empresa, max(clave) AS clave FROM pagados GROUP BY empresa
),
pares AS MATERIALIZED (
    SELECT x.empresa, x.clave AS actual,
           (SELECT max(p.clave) FROM pagados AS p
            WHERE p.empresa = x.empresa AND p.clave < x.clave) AS anterior
    FROM actual AS x
),
importes AS MATERIALIZED (
    SELECT r.empresa,
           CASE WHEN @tipo = 1 THEN e.departamento ELSE 0 END AS departamento,
           l.concepto,
           sum(CASE WHEN r.ayo_operacion * 100 + r.periodo = p.actual THEN l.importe_cent ELSE 0 END) AS actual,
           sum(CASE WHEN r.ayo_operacion * 100 + r.periodo = p.anterior THEN l.importe_cent ELSE 0 END) AS anterior
    FROM pares AS p
    CROSS JOIN recibos AS r
        ON r.empresa = p.empresa AND r.tipo_nomina = @tipoNomina AND r.nomina = 'ORD'
       AND r.ayo_operacion * 100 + r.periodo IN (p.actual, p.anterior)
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = r.empresa AND l.tipo_nomina = r.tipo_nomina
       AND l.ayo_operacion = r.ayo_operacion AND l.periodo = r.periodo
       AND l.nomina = r.nomina AND l.codigo = r.codigo
    INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
    GROUP BY r.empresa, 2, l.concepto
)
SELECT c.empresa,
       c.nombre_empresa,
       i.departamento + 0 AS departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       k.tipo,
       k.concepto,
       k.descripcion,
       p.actual / 100 AS ayo_actual,
       p.actual % 100 AS periodo_actual,
       i.actual / 100.0 AS importe_actual,
       p.anterior / 100 AS ayo_anterior,
       p.anterior % 100 AS periodo_anterior,
       i.anterior / 100.0 AS importe_anterior,
       (i.actual - i.anterior) / 100.0 AS diferencia,
       CASE WHEN i.anterior = 0 THEN NULL
            ELSE round((i.actual - i.anterior) * 100.0 / i.anterior, 2) END AS variacion
FROM importes AS i
INNER JOIN pares AS p ON p.empresa = i.empresa
INNER JOIN empresas AS c ON c.empresa = i.empresa
INNER JOIN conceptos AS k ON k.concepto = i.concepto AND k.tipo IN ('P', 'D', 'O')
LEFT JOIN departamentos AS d ON d.empresa = i.empresa AND d.departamento = i.departamento
ORDER BY c.empresa, i.departamento,
         CASE k.tipo WHEN 'P' THEN 1 WHEN 'D' THEN 2 ELSE 3 END,
         k.concepto;
