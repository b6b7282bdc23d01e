-- PROCEDURE QuelvaroObtenNomina15x11
-- The payroll register of one payroll type in a year: one column per concept
-- (fifteen earnings, eleven deductions and the two provisions), named by the
-- concept's four-digit number and its name, with the totals in columns whose
-- names begin with 1999 (earnings), 2999 (deductions), 3999 (net pay) and
-- 4999 (provisions). Receipts of the companies chosen under the temporary
-- key, of the payroll kinds listed in @nominas ('ORD','AGI',...; blank:
-- all), of month @mes (a month number), or else of the periods @periodo to
-- @periodo2 (@periodo 0: the whole year).
--
-- @tipo 'E' gives a row per employee; 'C' groups the employees by cost
-- centre and 'P' gives a row per employee and period grouped by period, each
-- group closed by its total row. A total row carries 999999999 in column 3
-- (codigo), and the last row is the grand total. @periodoActivo 1 takes the
-- closed periods; 2 only the open period and 3 adds it, but an open period
-- has no receipts until it closes.
--   1 grupo      cost centre ('E', 'C') or period ('P'); 0 in the grand total
--   2 nombre     employee, or 'TOTAL ' and the group
--   3 codigo     employee code, 999999999 on a total row
--   4 empresa, 5 dias (days paid), then the concept and total columns
-- The register's totals are the sums of its receipts.
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @periodo2 int = 0
-- PARAM @ayo int
-- PARAM @tipo varchar(1) = 'E'
-- PARAM @nominas varchar(200) = ''
-- PARAM @mes varchar(10) = ''
-- PARAM @periodoActivo int = 1
-- PARAM @llave int
-- COLUMN grupo int
-- COLUMN nombre varchar(100)
-- COLUMN codigo int
-- COLUMN empresa int
-- COLUMN dias decimal(9,2)
-- COLUMN [0001 Sueldo] decimal(14,2)
-- COLUMN [0005 Tiempo extra doble] decimal(14,2)
-- COLUMN [0006 Tiempo extra triple] decimal(14,2)
-- COLUMN [0007 Prima dominical] decimal(14,2)
-- COLUMN [0008 Descanso laborado] decimal(14,2)
-- COLUMN [0030 Vacaciones] decimal(14,2)
-- COLUMN [0031 Prima vacacional] decimal(14,2)
-- COLUMN [0040 Aguinaldo] decimal(14,2)
-- COLUMN [0041 PTU] decimal(14,2)
-- COLUMN [0045 Vales de despensa] decimal(14,2)
-- COLUMN [0046 Fondo de ahorro empresa] decimal(14,2)
-- COLUMN [0047 Retiro de fondo de ahorro] decimal(14,2)
-- COLUMN [0050 Bono de productividad] decimal(14,2)
-- COLUMN [0060 Indemnización] decimal(14,2)
-- COLUMN [0061 Prima de antigüedad] decimal(14,2)
-- COLUMN [1999Total Percepciones] decimal(14,2)
-- COLUMN [0201 ISR] decimal(14,2)
-- COLUMN [0202 IMSS] decimal(14,2)
-- COLUMN [0203 Crédito Infonavit] decimal(14,2)
-- COLUMN [0204 Fondo de ahorro] decimal(14,2)
-- COLUMN [0205 Cuota sindical] decimal(14,2)
-- COLUMN [0206 Préstamo personal] decimal(14,2)
-- COLUMN [0207 Crédito Fonacot] decimal(14,2)
-- COLUMN [0208 Pensión alimenticia] decimal(14,2)
-- COLUMN [0209 Comedor] decimal(14,2)
-- COLUMN [0210 Seguro de gastos médicos] decimal(14,2)
-- COLUMN [0211 Anticipo de sueldo] decimal(14,2)
-- COLUMN [2999Total Deducciones] decimal(14,2)
-- COLUMN [3999Neto] decimal(14,2)
-- COLUMN [0301 Cuotas patronales IMSS, SAR e Infonavit] decimal(14,2)
-- COLUMN [0302 Impuesto sobre nóminas] decimal(14,2)
-- COLUMN [4999Total Provisiones] decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo,
           r.dias_pagados
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (trim(coalesce(@nominas, '')) = '' OR instr(@nominas, '''' || r.nomina || '''') > 0)
      AND CASE WHEN @periodoActivo = 2
               THEN EXISTS (SELECT 1 FROM periodos AS p
                            WHERE p.empresa = r.empresa AND p.tipo_nomina = r.tipo_nomina
                              AND p.ayo_operacion = r.ayo_operacion AND p.periodo = r.periodo
                              AND p.cerrado = 0)
               ELSE CASE WHEN trim(coalesce(@mes, '')) <> ''
                         THEN r.mes_operacion = CAST(trim(@mes) AS INTEGER)
                         WHEN coalesce(@periodo, 0) = 0 THEN 1
                         ELSE r.periodo BETWEEN @periodo AND max(@periodo, coalesce(@periodo2, 0)) END
               END
),
empleados_periodo AS MATERIALIZED (
    SELECT s.empresa,
           CASE WHEN upper(@tipo) = 'P' THEN s.periodo ELSE e.centro END AS grupo,
           s.codigo,
           sum(s.dias_pagados) AS dias
    FROM seleccion AS s
    INNER JOIN empleados AS e ON e.empresa = s.empresa AND e.codigo = s.codigo
    GROUP BY 1, 2, 3
),
importes AS MATERIALIZED (
    SELECT s.empresa,
           CASE WHEN upper(@tipo) = 'P' THEN s.periodo ELSE e.centro END AS grupo,
           s.codigo,
           sum(CASE WHEN l.concepto = 1 THEN l.importe_cent ELSE 0 END) AS c1,
           sum(CASE WHEN l.concepto = 5 THEN l.importe_cent ELSE 0 END) AS c5,
           sum(CASE WHEN l.concepto = 6 THEN l.importe_cent ELSE 0 END) AS c6,
           sum(CASE WHEN l.concepto = 7 THEN l.importe_cent ELSE 0 END) AS c7,
           sum(CASE WHEN l.concepto = 8 THEN l.importe_cent ELSE 0 END) AS c8,
           sum(CASE WHEN l.concepto = 30 THEN l.importe_cent ELSE 0 END) AS c30,
           sum(CASE WHEN l.concepto = 31 THEN l.importe_cent ELSE 0 END) AS c31,
           sum(CASE WHEN l.concepto = 40 THEN l.importe_cent ELSE 0 END) AS c40,
           sum(CASE WHEN l.concepto = 41 THEN l.importe_cent ELSE 0 END) AS c41,
           sum(CASE WHEN l.concepto = 45 THEN l.importe_cent ELSE 0 END) AS c45,
           sum(CASE WHEN l.concepto = 46 THEN l.importe_cent ELSE 0 END) AS c46,
           sum(CASE WHEN l.concepto = 47 THEN l.importe_cent ELSE 0 END) AS c47,
           sum(CASE WHEN l.concepto = 50 THEN l.importe_cent ELSE 0 END) AS c50,
           sum(CASE WHEN l.concepto = 60 THEN l.importe_cent ELSE 0 END) AS c60,
           sum(CASE WHEN l.concepto = 61 THEN l.importe_cent ELSE 0 END) AS c61,
           sum(CASE WHEN l.concepto = 201 THEN l.importe_cent ELSE 0 END) AS c201,
           sum(CASE WHEN l.concepto = 202 THEN l.importe_cent ELSE 0 END) AS c202,
           sum(CASE WHEN l.concepto = 203 THEN l.importe_cent ELSE 0 END) AS c203,
           sum(CASE WHEN l.concepto = 204 THEN l.importe_cent ELSE 0 END) AS c204,
           sum(CASE WHEN l.concepto = 205 THEN l.importe_cent ELSE 0 END) AS c205,
           sum(CASE WHEN l.concepto = 206 THEN l.importe_cent ELSE 0 END) AS c206,
           sum(CASE WHEN l.concepto = 207 THEN l.importe_cent ELSE 0 END) AS c207,
           sum(CASE WHEN l.concepto = 208 THEN l.importe_cent ELSE 0 END) AS c208,
           sum(CASE WHEN l.concepto = 209 THEN l.importe_cent ELSE 0 END) AS c209,
           sum(CASE WHEN l.concepto = 210 THEN l.importe_cent ELSE 0 END) AS c210,
           sum(CASE WHEN l.concepto = 211 THEN l.importe_cent ELSE 0 END) AS c211,
           sum(CASE WHEN l.concepto = 301 THEN l.importe_cent ELSE 0 END) AS c301,
           sum(CASE WHEN l.concepto = 302 THEN l.importe_cent ELSE 0 END) AS c302
    FROM seleccion AS s
    INNER JOIN empleados AS e ON e.empresa = s.empresa AND e.codigo = s.codigo
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    GROUP BY 1, 2, 3
),
empleado AS MATERIALIZED (
    SELECT i.*, p.dias, e.nombre
    FROM importes AS i
    INNER JOIN empleados_periodo AS p
        ON p.empresa = i.empresa AND p.grupo = i.grupo AND p.codigo = i.codigo
    INNER JOIN empleados AS e ON e.empresa = i.empresa AND e.codigo = i.codigo
),
filas AS MATERIALIZED (
    SELECT empresa AS orden_empresa, grupo AS orden_grupo, 0 AS orden_total,
           grupo, nombre, codigo, empresa, dias, c1, c5, c6, c7, c8, c30, c31, c40, c41, c45, c46, c47, c50, c60, c61, c201, c202, c203, c204, c205, c206, c207, c208, c209, c210, c211, c301, c302
    FROM empleado
    UNION ALL
    SELECT x.empresa, x.grupo, 1, x.grupo,
           'TOTAL ' || CASE WHEN upper(@tipo) = 'P' THEN 'PERIODO ' || x.grupo
                            ELSE coalesce((SELECT cc.descripcion FROM centros_costo AS cc
                                           WHERE cc.empresa = x.empresa AND cc.centro = x.grupo),
                                          '') END,
           999999999, x.empresa, sum(x.dias), sum(c1) AS c1, sum(c5) AS c5, sum(c6) AS c6, sum(c7) AS c7, sum(c8) AS c8, sum(c30) AS c30, sum(c31) AS c31, sum(c40) AS c40, sum(c41) AS c41, sum(c45) AS c45, sum(c46) AS c46, sum(c47) AS c47, sum(c50) AS c50, sum(c60) AS c60, sum(c61) AS c61, sum(c201) AS c201, sum(c202) AS c202, sum(c203) AS c203, sum(c204) AS c204, sum(c205) AS c205, sum(c206) AS c206, sum(c207) AS c207, sum(c208) AS c208, sum(c209) AS c209, sum(c210) AS c210, sum(c211) AS c211, sum(c301) AS c301, sum(c302) AS c302
    FROM empleado AS x
    WHERE upper(@tipo) IN ('C', 'P')
    GROUP BY x.empresa, x.grupo
    UNION ALL
    SELECT 999999, 0, 2, 0, 'TOTAL GENERAL', 999999999, 0, sum(dias), sum(c1) AS c1, sum(c5) AS c5, sum(c6) AS c6, sum(c7) AS c7, sum(c8) AS c8, sum(c30) AS c30, sum(c31) AS c31, sum(c40) AS c40, sum(c41) AS c41, sum(c45) AS c45, sum(c46) AS c46, sum(c47) AS c47, sum(c50) AS c50, sum(c60) AS c60, sum(c61) AS c61, sum(c201) AS c201, sum(c202) AS c202, sum(c203) AS c203, sum(c204) AS c204, sum(c205) AS c205, sum(c206) AS c206, sum(c207) AS c207, sum(c208) AS c208, sum(c209) AS c209, sum(c210) AS c210, sum(c211) AS c211, sum(c301) AS c301, sum(c302) AS c302
    FROM empleado
    HAVING count(*) > 0
)
SELECT f.grupo + 0 AS grupo,
       f.nombre || '' AS nombre,
       f.codigo + 0 AS codigo,
       f.empresa + 0 AS empresa,
       f.dias + 0.0 AS dias,
       f.c1 / 100.0 AS "0001 Sueldo",
       f.c5 / 100.0 AS "0005 Tiempo extra doble",
       f.c6 / 100.0 AS "0006 Tiempo extra triple",
       f.c7 / 100.0 AS "0007 Prima dominical",
       f.c8 / 100.0 AS "0008 Descanso laborado",
       f.c30 / 100.0 AS "0030 Vacaciones",
       f.c31 / 100.0 AS "0031 Prima vacacional",
       f.c40 / 100.0 AS "0040 Aguinaldo",
       f.c41 / 100.0 AS "0041 PTU",
       f.c45 / 100.0 AS "0045 Vales de despensa",
       f.c46 / 100.0 AS "0046 Fondo de ahorro empresa",
       f.c47 / 100.0 AS "0047 Retiro de fondo de ahorro",
       f.c50 / 100.0 AS "0050 Bono de productividad",
       f.c60 / 100.0 AS "0060 Indemnización",
       f.c61 / 100.0 AS "0061 Prima de antigüedad",
       (f.c1 + f.c5 + f.c6 + f.c7 + f.c8 + f.c30 + f.c31 + f.c40 + f.c41 + f.c45 + f.c46 + f.c47 + f.c50 + f.c60 + f.c61) / 100.0 AS "1999Total Percepciones",
       f.c201 / 100.0 AS "0201 ISR",
       f.c202 / 100.0 AS "0202 IMSS",
       f.c203 / 100.0 AS "0203 Crédito Infonavit",
       f.c204 / 100.0 AS "0204 Fondo de ahorro",
       f.c205 / 100.0 AS "0205 Cuota sindical",
       f.c206 / 100.0 AS "0206 Préstamo personal",
       f.c207 / 100.0 AS "0207 Crédito Fonacot",
       f.c208 / 100.0 AS "0208 Pensión alimenticia",
       f.c209 / 100.0 AS "0209 Comedor",
       f.c210 / 100.0 AS "0210 Seguro de gastos médicos",
       f.c211 / 100.0 AS "0211 Anticipo de sueldo",
       (f.c201 + f.c202 + f.c203 + f.c204 + f.c205 + f.c206 + f.c207 + f.c208 + f.c209 + f.c210 + f.c211) / 100.0 AS "2999Total Deducciones",
       ((f.c1 + f.c5 + f.c6 + f.c7 + f.c8 + f.c30 + f.c31 + f.c40 + f.c41 + f.c45 + f.c46 + f.c47 + f.c50 + f.c60 + f.c61) - (f.c201 + f.c202 + f.c203 + f.c204 + f.c205 + f.c206 + f.c207 + f.c208 + f.c209 + f.c210 + f.c211)) / 100.0 AS "3999Neto",
       f.c301 / 100.0 AS "0301 Cuotas patronales IMSS, SAR e Infonavit",
       f.c302 / 100.0 AS "0302 Impuesto sobre nóminas",
       (f.c301 + f.c302) / 100.0 AS "4999Total Provisiones"
FROM filas AS f
ORDER BY f.orden_empresa, f.orden_grupo, f.orden_total, f.codigo;
