-- PROCEDURE Obten_QuelvaroSabanaxCentros
-- Earnings, deductions and provisions by cost centre and concept, over the
-- receipts of one payroll type in a year of the payroll kinds listed in
-- @nominas ('ORD','FIN',...; blank: all) in the companies chosen under the
-- temporary key: @tipo 'MES' those of month @mes, 'PER' those of period
-- @periodo (0: every period). By company, centre, earnings first, then
-- deductions and provisions, by concept; for the spreadsheet "TotPerDed.xlsx".
--   empresa, nombre_empresa, centro, descripcion_centro,
--   tipo ('P' earning, 'D' deduction, 'O' provision), concepto, descripcion,
--   empleados   employees with the concept
--   importe
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @mes varchar(10) = ''
-- PARAM @tipo varchar(3) = 'PER'
-- PARAM @nominas varchar(200) = ''
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN tipo char(1)
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN empleados int
-- COLUMN importe decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (CASE WHEN upper(trim(@tipo)) = 'MES'
                THEN r.mes_operacion = CAST(trim(@mes) AS INTEGER)
                ELSE coalesce(@periodo, 0) = 0 OR r.periodo = @periodo END)
      AND (trim(coalesce(@nominas, '')) = '' OR instr(@nominas, '''' || r.nomina || '''') > 0)
),
importes AS MATERIALIZED (
    SELECT s.empresa, e.centro, l.concepto, count(DISTINCT s.codigo) AS empleados,
           sum(l.importe_cent) AS importe
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    INNER JOIN empleados AS e ON e.empresa = s.empresa AND e.codigo = s.codigo
    GROUP BY s.empresa, e.centro, l.concepto
)
SELECT c.empresa,
       c.nombre_empresa,
       cc.centro,
       cc.descripcion AS descripcion_centro,
       k.tipo,
       k.concepto,
       k.descripcion,
       i.empleados + 0 AS empleados,
       i.importe / 100.0 AS importe
FROM importes AS i
INNER JOIN empresas AS c ON c.empresa = i.empresa
INNER JOIN centros_costo AS cc ON cc.empresa = i.empresa AND cc.centro = i.centro
INNER JOIN conceptos AS k ON k.concepto = i.concepto AND k.tipo IN ('P', 'D', 'O')
ORDER BY c.empresa, cc.centro,
         CASE k.tipo WHEN 'P' THEN 1 WHEN 'D' THEN 2 ELSE 3 END,
         k.concepto;
