-- PROCEDURE quelvaroDetalladoConceptos
-- The detail of the payroll concepts of the companies chosen under the
-- temporary key: for each concept, each employee's units and amounts, summed
-- over the receipts of a payroll type (0: every type) and year, of the
-- payroll kinds @cNomina lists (each in quotes, "'ORD','FIN'"), of one period
-- (@nPeriodo above 0), or of one operating month (@cMes a month number), or of
-- the whole year. Earnings, deductions and the employer's provisions, not the
-- incidents. @nTipoReporte 2 groups by department, 1 gives one group.
-- @cEmpresa is the company name of the report header, handed back in every
-- row. The templates quelvaroDetalladoConceptos.fr3 and
-- quelvaroDetalladoConceptosCC.fr3 read the columns by name:
--   encabezado      @cEmpresa
--   grupo           the department ('' with @nTipoReporte 1)
--   tipo            P earning, D deduction, O provision
--   concepto, descripcion
--   empresa, codigo, nombre
--   unidades, importe, gravado, exento (earnings only)
--   recibos         how many receipts were summed
-- PARAM @nTipoNom int
-- PARAM @cNomina varchar(100)
-- PARAM @nAyo int
-- PARAM @nPeriodo int
-- PARAM @cMes varchar(10)
-- PARAM @nTipoReporte int
-- PARAM @cEmpresa varchar(70)
-- PARAM @llave int
-- COLUMN encabezado varchar(70)
-- COLUMN grupo varchar(40)
-- COLUMN tipo char(1)
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN unidades decimal(12,2)
-- COLUMN importe decimal(14,2)
-- COLUMN gravado decimal(14,2)
-- COLUMN exento decimal(14,2)
-- COLUMN recibos int
SELECT @cEmpresa AS encabezado,
       CASE WHEN @nTipoReporte = 2 THEN coalesce(d.descripcion, '') ELSE '' END AS grupo,
       c.tipo,
       l.concepto,
       c.descripcion,
       l.empresa,
       l.codigo,
       e.nombre,
       sum(l.unidades) AS unidades,
       sum(l.importe_cent) / 100.0 AS importe,
       sum(CASE WHEN c.tipo = 'P' THEN l.gravado_cent ELSE 0 END) / 100.0 AS gravado,
       sum(CASE WHEN c.tipo = 'P' THEN l.importe_cent - l.gravado_cent ELSE 0 END) / 100.0
           AS exento,
       count(*) AS recibos
FROM nomina_lineas AS l
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = l.empresa AND a.llave = @llave
INNER JOIN recibos AS r ON r.empresa = l.empresa AND r.tipo_nomina = l.tipo_nomina
       AND r.ayo_operacion = l.ayo_operacion AND r.periodo = l.periodo
       AND r.nomina = l.nomina AND r.codigo = l.codigo
INNER JOIN conceptos AS c ON c.concepto = l.concepto
INNER JOIN empleados AS e ON e.empresa = l.empresa AND e.codigo = l.codigo
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
WHERE l.ayo_operacion = @nAyo
  AND (@nTipoNom = 0 OR l.tipo_nomina = @nTipoNom)
  AND (@nPeriodo <= 0 OR l.periodo = @nPeriodo)
  AND (trim(coalesce(@cMes, '')) = '' OR r.mes_operacion = CAST(trim(@cMes) AS INTEGER))
  AND instr(@cNomina, '''' || l.nomina || '''') > 0
  AND c.tipo IN ('P', 'D', 'O')
GROUP BY grupo, c.tipo, l.concepto, c.descripcion, l.empresa, l.codigo, e.nombre
ORDER BY grupo, CASE c.tipo WHEN 'P' THEN 1 WHEN 'D' THEN 2 ELSE 3 END, l.concepto, l.empresa,
         l.codigo;
