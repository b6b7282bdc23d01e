-- PROCEDURE Obten_QuelvaroPoliza
-- The accounting voucher of the receipts of one payroll type in a year, of
-- one month (@mes, a month number; blank: not by month) or one period
-- (@periodo; 0: every period), of the payroll kinds listed in @nominas
-- ('ORD','AGI',...; blank: all), in the companies chosen under the temporary
-- key: earnings and provisions charged to their expense accounts, the
-- provisions credited to their liabilities, deductions credited to theirs
-- and the net pay credited to wages payable. Charges equal credits in every
-- company (and department). @tipoReporte 2 breaks it down by department
-- ("quelvaroPoliza.fr3").
--   empresa, nombre_empresa
--   departamento, descripcion_departamento   (0 and '' with @tipoReporte 1)
--   cuenta, descripcion_cuenta
--   cargo, abono
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @mes varchar(10) = ''
-- PARAM @nominas varchar(200) = ''
-- PARAM @tipoReporte int = 1
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN cuenta varchar(12)
-- COLUMN descripcion_cuenta varchar(50)
-- COLUMN cargo decimal(14,2)
-- COLUMN abono decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo,
           r.neto_cent,
           CASE WHEN @tipoReporte = 2 THEN e.departamento ELSE 0 END AS departamento
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (trim(coalesce(@mes, '')) = '' OR r.mes_operacion = CAST(trim(@mes) AS INTEGER))
      AND (trim(coalesce(@mes, '')) <> '' OR coalesce(@periodo, 0) = 0 OR r.periodo = @periodo)
      AND (trim(coalesce(@nominas, '')) = '' OR instr(@nominas, '''' || r.nomina || '''') > 0)
),
lineas AS MATERIALIZED (
    SELECT s.empresa, s.departamento, l.concepto, sum(l.importe_cent) AS importe
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    GROUP BY s.empresa, s.departamento, l.concepto
),
asientos AS (
    SELECT x.empresa, x.departamento, k.cuenta, k.descripcion_cuenta, x.importe AS cargo, 0 AS abono
    FROM lineas AS x INNER JOIN conceptos AS k ON k.concepto = x.concepto
    WHERE k.tipo IN ('P', 'O')
    UNION ALL
    SELECT x.empresa, x.departamento, k.cuenta_pasivo,
           CASE k.cuenta_pasivo WHEN '2130-001' THEN 'Cuotas patronales por pagar'
                ELSE 'Impuesto sobre nóminas por pagar' END,
           0, x.importe
    FROM lineas AS x INNER JOIN conceptos AS k ON k.concepto = x.concepto
    WHERE k.tipo = 'O'
    UNION ALL
    SELECT x.empresa, x.departamento, k.cuenta, k.descripcion_cuenta, 0, x.importe
    FROM lineas AS x INNER JOIN conceptos AS k ON k.concepto = x.concepto
    WHERE k.tipo = 'D'
    UNION ALL
    SELECT s.empresa, s.departamento, '2105-001', 'Sueldos por pagar', 0, sum(s.neto_cent)
    FROM seleccion AS s
    GROUP BY s.empresa, s.departamento
)
SELECT c.empresa,
       c.nombre_empresa,
       x.departamento + 0 AS departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       x.cuenta || '' AS cuenta,
       x.descripcion_cuenta || '' AS descripcion_cuenta,
       sum(x.cargo) / 100.0 AS cargo,
       sum(x.abono) / 100.0 AS abono
FROM asientos AS x
INNER JOIN empresas AS c ON c.empresa = x.empresa
LEFT JOIN departamentos AS d ON d.empresa = x.empresa AND d.departamento = x.departamento
GROUP BY c.empresa, x.departamento, x.cuenta
ORDER BY c.empresa, x.departamento, x.cuenta;
