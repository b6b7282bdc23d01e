-- PROCEDURE QuelvaroObtenListadoRecibos
-- The receipts of a payroll type and year, from one period to another, in
-- the companies chosen under the temporary key, of the kinds the three flags
-- ask for: AGI the year-end bonus, FDO the savings fund, OTR every other
-- payroll (settlements, vacations, vouchers, profit sharing, bonuses); no
-- flag, the ordinary payroll. By company, period and employee code.
--
-- Columns, by position as the receipts folder reads them:
--   1 nomina              payroll kind of the receipt (ORD, AGI, FDO, FIN, ...)
--   2 periodo             period number
--   3 codigo              employee code
--   4 nombre              employee name
--   5 fecha_inicio        period start, dd/mm/yyyy
--   6 fecha_fin           period end, dd/mm/yyyy
--   7 dias_pagados        days paid
--   8 total_sueldo        salary (concept 1)
--   9 total_percepciones  earnings
--  10 total_deducciones   deductions
--  11 total_isr           income tax withheld (concept 201)
--  12 total_imss          IMSS quota (concept 202)
--  13 neto                net pay: earnings - deductions
--  14 email               the address receipts are mailed to: may be empty or NULL
--  15 empresa             company number
-- PARAM @nTipoNom int
-- PARAM @nAyo int
-- PARAM @nPeriodoI int
-- PARAM @nPeriodoF int
-- PARAM @agi varchar(3) = ''
-- PARAM @fdo varchar(3) = ''
-- PARAM @otr varchar(3) = ''
-- PARAM @llave int
-- COLUMN nomina char(3)
-- COLUMN periodo int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN fecha_inicio varchar(10)
-- COLUMN fecha_fin varchar(10)
-- COLUMN dias_pagados decimal(5,2)
-- COLUMN total_sueldo decimal(12,2)
-- COLUMN total_percepciones decimal(12,2)
-- COLUMN total_deducciones decimal(12,2)
-- COLUMN total_isr decimal(12,2)
-- COLUMN total_imss decimal(12,2)
-- COLUMN neto decimal(12,2)
-- COLUMN email varchar(80)
-- COLUMN empresa int
SELECT r.nomina,
       r.periodo,
       r.codigo,
       e.nombre,
       strftime('%d/%m/%Y', r.fecha_inicio) AS fecha_inicio,
       strftime('%d/%m/%Y', r.fecha_fin) AS fecha_fin,
       r.dias_pagados,
       r.sueldo_cent / 100.0 AS total_sueldo,
       r.percepciones_cent / 100.0 AS total_percepciones,
       r.deducciones_cent / 100.0 AS total_deducciones,
       r.isr_cent / 100.0 AS total_isr,
       r.imss_cent / 100.0 AS total_imss,
       r.neto_cent / 100.0 AS neto,
       e.email_recibos AS email,
       r.empresa
FROM recibos AS r
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa
INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
WHERE a.llave = @llave
  AND r.tipo_nomina = @nTipoNom
  AND r.ayo_operacion = @nAyo
  AND r.periodo BETWEEN @nPeriodoI AND @nPeriodoF
  AND ((trim(@agi) = 'AGI' AND r.nomina = 'AGI')
       OR (trim(@fdo) = 'FDO' AND r.nomina = 'FDO')
       OR (trim(@otr) = 'OTR' AND r.nomina NOT IN ('ORD', 'AGI', 'FDO'))
       OR (trim(coalesce(@agi, '') || coalesce(@fdo, '') || coalesce(@otr, '')) = ''
           AND r.nomina = 'ORD'))
ORDER BY r.empresa, r.periodo, r.codigo, r.nomina;
