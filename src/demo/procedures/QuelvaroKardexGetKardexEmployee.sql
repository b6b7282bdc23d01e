-- PROCEDURE QuelvaroKardexGetKardexEmployee
-- The payment history of one person (by social security number) in the
-- companies chosen under the temporary key, from one month to another (the
-- operating year and month of the receipts, both included): the earnings,
-- deductions and incidents of his receipts (not the employer's provisions).
-- @Filtro: 'T' every line, 'V' vacations (concept 30), 'A' absences and
-- incapacities (concepts 108 to 111). @detalle: 'Det' one row per receipt
-- line, by payment date, payroll and concept; 'Tot' one row per concept with
-- the sums, by kind and concept, without year, period, payroll or dates. The
-- record card reads the columns by position; the template Kardex.fr3 reads
-- them by name.
--    1 ayo_operacion  year
--    2 periodo        period
--    3 concepto       concept number
--    4 descripcion    concept
--    5 importe        amount
--    6 nomina         payroll kind (ORD, VAC, FIN, ...)
--    7 fecha_inicio   period start
--    8 fecha_fin      period end
--    9 fecha_pago     payment date
--   10 dias           days (units of every concept but overtime)
--   11 referencia     the incident's justification, '' for other lines
--   12 gravado        taxable part of an earning
--   13 exento         exempt part of an earning
--   14 variable_imss  earnings that make up the variable integrated wage:
--                     overtime, Sunday premium, rest days worked (5 to 8)
--   15 horas          overtime hours (units of concepts 5 and 6)
--   16 tipo           P earning, D deduction, I incident
--   17 empresa        company number
--   18 codigo         employee code
--   19 mes_operacion  month
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- PARAM @mes_operacion_ini int
-- PARAM @mes_operacion_fin int
-- PARAM @ayo_operacion_ini int
-- PARAM @ayo_operacion_fin int
-- PARAM @Filtro varchar(1) = 'T'
-- PARAM @detalle varchar(3) = 'Det'
-- COLUMN ayo_operacion int
-- COLUMN periodo int
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN importe decimal(14,2)
-- COLUMN nomina char(3)
-- COLUMN fecha_inicio date
-- COLUMN fecha_fin date
-- COLUMN fecha_pago date
-- COLUMN dias decimal(9,2)
-- COLUMN referencia varchar(60)
-- COLUMN gravado decimal(14,2)
-- COLUMN exento decimal(14,2)
-- COLUMN variable_imss decimal(14,2)
-- COLUMN horas decimal(9,2)
-- COLUMN tipo char(1)
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN mes_operacion int
-- Declared, so that the columns keep their types.
CREATE TEMP TABLE lineas (
    ayo_operacion int, periodo int, concepto int, descripcion varchar(40),
    importe_cent integer, nomina char(3), fecha_inicio date, fecha_fin date, fecha_pago date,
    dias decimal(9,2), referencia varchar(60), gravado_cent integer, exento_cent integer,
    variable_cent integer, horas decimal(9,2), tipo char(1), empresa int, codigo int,
    mes_operacion int
);

INSERT INTO lineas
SELECT r.ayo_operacion, r.periodo, l.concepto, c.descripcion, l.importe_cent, r.nomina,
       r.fecha_inicio, r.fecha_fin, r.fecha_pago,
       CASE WHEN l.concepto IN (5, 6) THEN 0 ELSE l.unidades END AS dias,
       CASE WHEN l.concepto BETWEEN 108 AND 111 OR l.concepto = 30
            THEN coalesce((SELECT min(i.justificacion) FROM incidencias AS i
                           WHERE i.empresa = l.empresa AND i.codigo = l.codigo
                             AND i.concepto = l.concepto AND i.tipo_nomina = l.tipo_nomina
                             AND i.ayo_operacion = l.ayo_operacion
                             AND i.periodo = l.periodo), '')
            ELSE '' END AS referencia,
       CASE WHEN c.tipo = 'P' THEN l.gravado_cent ELSE 0 END AS gravado_cent,
       CASE WHEN c.tipo = 'P' THEN l.importe_cent - l.gravado_cent ELSE 0 END AS exento_cent,
       CASE WHEN l.concepto BETWEEN 5 AND 8 THEN l.importe_cent ELSE 0 END AS variable_cent,
       CASE WHEN l.concepto IN (5, 6) THEN l.unidades ELSE 0 END AS horas,
       c.tipo, r.empresa, r.codigo, r.mes_operacion
FROM nomina_lineas AS l
INNER JOIN recibos AS r ON r.empresa = l.empresa AND r.tipo_nomina = l.tipo_nomina
       AND r.ayo_operacion = l.ayo_operacion AND r.periodo = l.periodo
       AND r.nomina = l.nomina AND r.codigo = l.codigo
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
INNER JOIN conceptos AS c ON c.concepto = l.concepto
WHERE e.afiliacion = trim(@afiliacion)
  AND c.tipo <> 'O'
  AND r.ayo_operacion * 100 + r.mes_operacion
      BETWEEN @ayo_operacion_ini * 100 + @mes_operacion_ini
          AND @ayo_operacion_fin * 100 + @mes_operacion_fin
  AND (upper(@Filtro) = 'T'
       OR (upper(@Filtro) = 'V' AND l.concepto = 30)
       OR (upper(@Filtro) = 'A' AND l.concepto BETWEEN 108 AND 111));

SELECT ayo_operacion, periodo, concepto, descripcion, importe_cent / 100.0 AS importe, nomina,
       fecha_inicio, fecha_fin, fecha_pago, dias, referencia, gravado_cent / 100.0 AS gravado,
       exento_cent / 100.0 AS exento, variable_cent / 100.0 AS variable_imss, horas, tipo,
       empresa, codigo, mes_operacion
FROM (SELECT *, 0 AS orden FROM lineas WHERE upper(@detalle) <> 'TOT'
      UNION ALL
      SELECT NULL, NULL, concepto, descripcion, sum(importe_cent), NULL, NULL, NULL, NULL,
             sum(dias), '', sum(gravado_cent), sum(exento_cent), sum(variable_cent),
             sum(horas), tipo, NULL, NULL, NULL, 1
      FROM lineas WHERE upper(@detalle) = 'TOT'
      GROUP BY tipo, concepto, descripcion)
ORDER BY orden, fecha_pago, empresa, nomina, CASE tipo WHEN 'P' THEN 1 WHEN 'D' THEN 2 ELSE 3 END,
         concepto;
