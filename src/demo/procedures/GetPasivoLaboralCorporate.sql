-- PROCEDURE GetPasivoLaboralCorporate
-- The labour liability on a date: what the employer would owe each employee
-- of the companies chosen under the temporary key, employed on that date, if
-- it dismissed him then, as the Federal Labour Law computes it:
--
--   seniority premium (art. 162)   12 days per year of service, the daily
--                                  salary capped at twice the minimum wage
--                                  of the date's year (arts. 485, 486)
--   20 days per year (art. 50 II)  20 days of salary per year of service
--   indemnity (art. 50 III)        90 days of salary
--
-- Arguments: @fecha the date; @tipoEmpleado '0' everybody, '1' trusted staff,
-- '2' unionised; @primaAntiguedad, @veinteDias, @indemnizacion 'S' to include
-- each part; @dias the days of a month, 30.4 or 30; @tipoSalario the salary
-- basis, '1' the daily wage, '2' the integrated daily salary (SDI), '4' the
-- labour salary: the ordinary earnings (salary, Sunday premium, vacations and
-- their premium, grocery vouchers, the employer's savings-fund share) of the
-- thirty days up to the employee's last payment on or before the date, per
-- day paid; @orden 1 by company and code, 2 grouped by cost centre; @tiempo
-- 'A' for a past date, whose salaries are those in effect on it (the salary
-- history), 'F' for today or later, the current ones.
--
-- A year of service is twelve months of @dias days: years = days of service
-- / (12 * @dias). The labour salary per day and the amounts are rounded to
-- the centavo, half a centavo away from zero, as the payroll rounds.
--
-- Columns, read by name by "pasivoLaboral.fr3" and "pasivoLaboralxCC.fr3":
--   empresa, nombre_empresa         the company
--   centro, descripcion_centro      the cost centre
--   codigo, nombre, puesto          the employee
--   tipo_empleado                   'Sindicalizado' or 'Confianza'
--   fecha_ingreso, fecha_antiguedad hired; seniority recognised from
--   fecha_calculo                   the date of the calculation
--   dias_antiguedad                 days of service to the date
--   anios_antiguedad                years of service, as above
--   tipo_salario                    'Sueldo', 'Integrado' or 'Laboral'
--   salario_diario                  the salary basis per day
--   sueldo_mensual                  salario_diario * @dias
--   salario_minimo                  minimum wage of the date's year
--   tope_prima                      twice the minimum wage
--   salario_prima                   the salary of the premium: the lesser of the two
--   dias_prima, prima_antiguedad    12 * years; dias_prima * salario_prima
--   dias_veinte, veinte_dias        20 * years; dias_veinte * salario_diario
--   dias_indemnizacion, indemnizacion   90; 90 * salario_diario
--   total_pasivo                    the sum of the parts included
-- A part not included has its days and its amount at 0.
-- PARAM @llave int
-- PARAM @fecha datetime
-- PARAM @tipoEmpleado char(1) = '0'
-- PARAM @primaAntiguedad char(1) = 'S'
-- PARAM @veinteDias char(1) = 'S'
-- PARAM @indemnizacion char(1) = 'S'
-- PARAM @dias decimal(5,2) = 30.4
-- PARAM @tipoSalario char(1) = '1'
-- PARAM @orden int = 1
-- PARAM @tiempo char(1) = 'F'
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN puesto varchar(40)
-- COLUMN tipo_empleado varchar(13)
-- COLUMN fecha_ingreso date
-- COLUMN fecha_antiguedad date
-- COLUMN fecha_calculo date
-- COLUMN dias_antiguedad int
-- COLUMN anios_antiguedad decimal(9,4)
-- COLUMN tipo_salario varchar(9)
-- COLUMN salario_diario decimal(12,2)
-- COLUMN sueldo_mensual decimal(14,2)
-- COLUMN salario_minimo decimal(12,2)
-- COLUMN tope_prima decimal(12,2)
-- COLUMN salario_prima decimal(12,2)
-- COLUMN dias_prima decimal(9,2)
-- COLUMN prima_antiguedad decimal(14,2)
-- COLUMN dias_veinte decimal(9,2)
-- COLUMN veinte_dias decimal(14,2)
-- COLUMN dias_indemnizacion decimal(9,2)
-- COLUMN indemnizacion decimal(14,2)
-- COLUMN total_pasivo decimal(14,2)
WITH parametros AS MATERIALIZED (
    SELECT date(@fecha) AS fecha,
           CAST(@dias AS REAL) AS dias,
           coalesce((SELECT s.salario_minimo_cent FROM salarios_minimos AS s
                     WHERE s.ayo <= CAST(strftime('%Y', @fecha) AS INTEGER)
                     ORDER BY s.ayo DESC LIMIT 1),
                    (SELECT s.salario_minimo_cent FROM salarios_minimos AS s
                     ORDER BY s.ayo LIMIT 1)) AS minimo
),
empleo AS MATERIALIZED (
    SELECT e.empresa, e.codigo, e.nombre, e.puesto, e.centro, e.sindicalizado,
           e.fecha_ingreso, e.fecha_antiguedad, e.sueldo_diario_cent, e.sdi_cent,
           p.fecha, p.dias, p.minimo
    FROM empleados AS e
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
    CROSS JOIN parametros AS p
    WHERE e.fecha_ingreso <= p.fecha
      AND (e.fecha_baja IS NULL OR e.fecha_baja >= p.fecha)
      AND (@tipoEmpleado NOT IN ('1', '2')
           OR e.sindicalizado = CASE WHEN @tipoEmpleado = '2' THEN 1 ELSE 0 END)
),
vigente AS MATERIALIZED (
    SELECT x.empresa, x.codigo,
           CASE WHEN @tiempo = 'A'
                THEN coalesce((SELECT m.sueldo_diario_cent FROM movimientos_imss AS m
                               WHERE m.empresa = x.empresa AND m.codigo = x.codigo
                                 AND m.movimiento <> 'B' AND m.fecha <= x.fecha
                               ORDER BY m.fecha DESC, m.rowid DESC LIMIT 1),
                              x.sueldo_diario_cent)
                ELSE x.sueldo_diario_cent END AS sueldo,
           CASE WHEN @tiempo = 'A'
                THEN coalesce((SELECT m.sdi_cent FROM movimientos_imss AS m
                               WHERE m.empresa = x.empresa AND m.codigo = x.codigo
                                 AND m.movimiento <> 'B' AND m.fecha <= x.fecha
                               ORDER BY m.fecha DESC, m.rowid DESC LIMIT 1),
                              x.sdi_cent)
                ELSE x.sdi_cent END AS sdi,
           (SELECT max(r.fecha_pago) FROM recibos AS r
            WHERE r.empresa = x.empresa AND r.codigo = x.codigo AND r.nomina = 'ORD'
              AND r.fecha_pago <= x.fecha) AS ultimo_pago
    FROM empleo AS x
),
-- The receipts of the thirty days up to the last ordinary payment, whatever
-- their payroll kind (vacations paid apart, grocery vouchers): the earnings
-- and the days paid are summed over the same receipts.
ventana AS MATERIALIZED (
    SELECT v.empresa, v.codigo, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina,
           r.dias_pagados
    FROM vigente AS v
    INNER JOIN recibos AS r ON r.empresa = v.empresa AND r.codigo = v.codigo
    WHERE r.fecha_pago > date(v.ultimo_pago, '-30 days') AND r.fecha_pago <= v.ultimo_pago
),
laboral AS MATERIALIZED (
    SELECT v.empresa, v.codigo, v.sueldo, v.sdi,
           (SELECT sum(l.importe_cent)
            FROM ventana AS w
            INNER JOIN nomina_lineas AS l
                ON l.empresa = w.empresa AND l.tipo_nomina = w.tipo_nomina
               AND l.ayo_operacion = w.ayo_operacion AND l.periodo = w.periodo
               AND l.nomina = w.nomina AND l.codigo = w.codigo
            WHERE w.empresa = v.empresa AND w.codigo = v.codigo
              AND l.concepto IN (1, 7, 30, 31, 45, 46)) AS importe,
           (SELECT sum(w.dias_pagados) FROM ventana AS w
            WHERE w.empresa = v.empresa AND w.codigo = v.codigo) AS dias_pagados
    FROM vigente AS v
),
base AS MATERIALIZED (
    SELECT x.*,
           CASE @tipoSalario
                WHEN '2' THEN l.sdi
                WHEN '4' THEN CASE WHEN l.dias_pagados > 0
                                   THEN CAST(round(l.importe * 1.0 / l.dias_pagados) AS INTEGER)
                                   ELSE l.sueldo END
                ELSE l.sueldo END AS salario,
           CAST(julianday(x.fecha) - julianday(x.fecha_antiguedad) AS INTEGER) AS dias_servicio
    FROM empleo AS x
    INNER JOIN laboral AS l ON l.empresa = x.empresa AND l.codigo = x.codigo
),
calculo AS MATERIALIZED (
    SELECT b.*,
           b.dias_servicio / (12.0 * b.dias) AS anios,
           min(b.salario, 2 * b.minimo) AS salario_tope,
           CASE WHEN @primaAntiguedad = 'S' THEN 12 * (b.dias_servicio / (12.0 * b.dias)) ELSE 0 END AS d_prima,
           CASE WHEN @veinteDias = 'S' THEN 20 * (b.dias_servicio / (12.0 * b.dias)) ELSE 0 END AS d_veinte,
           CASE WHEN @indemnizacion = 'S' THEN 90 ELSE 0 END AS d_indemnizacion
    FROM base AS b
),
importes AS MATERIALIZED (
    SELECT c.*,
           CAST(round(c.d_prima * c.salario_tope) AS INTEGER) AS prima_cent,
           CAST(round(c.d_veinte * c.salario) AS INTEGER) AS veinte_cent,
           CAST(round(c.d_indemnizacion * c.salario) AS INTEGER) AS indemnizacion_cent
    FROM calculo AS c
)
SELECT i.empresa,
       co.nombre_empresa,
       i.centro,
       cc.descripcion AS descripcion_centro,
       i.codigo,
       i.nombre,
       i.puesto,
       CASE WHEN i.sindicalizado = 1 THEN 'Sindicalizado' ELSE 'Confianza' END AS tipo_empleado,
       i.fecha_ingreso,
       i.fecha_antiguedad,
       i.fecha AS fecha_calculo,
       i.dias_servicio AS dias_antiguedad,
       round(i.anios, 4) AS anios_antiguedad,
       CASE @tipoSalario WHEN '2' THEN 'Integrado' WHEN '4' THEN 'Laboral' ELSE 'Sueldo' END AS tipo_salario,
       i.salario / 100.0 AS salario_diario,
       round(i.salario * i.dias) / 100.0 AS sueldo_mensual,
       i.minimo / 100.0 AS salario_minimo,
       2 * i.minimo / 100.0 AS tope_prima,
       i.salario_tope / 100.0 AS salario_prima,
       round(i.d_prima, 2) AS dias_prima,
       i.prima_cent / 100.0 AS prima_antiguedad,
       round(i.d_veinte, 2) AS dias_veinte,
       i.veinte_cent / 100.0 AS veinte_dias,
       i.d_indemnizacion AS dias_indemnizacion,
       i.indemnizacion_cent / 100.0 AS indemnizacion,
       (i.prima_cent + i.veinte_cent + i.indemnizacion_cent) / 100.0 AS total_pasivo
FROM importes AS i
INNER JOIN empresas AS co ON co.empresa = i.empresa
INNER JOIN centros_costo AS cc ON cc.empresa = i.empresa AND cc.centro = i.centro
ORDER BY i.empresa,
         CASE WHEN @orden = 2 THEN i.centro ELSE 0 END,
         i.codigo;
