-- PROCEDURE CalcularExcedentesImss
-- The excess contributions of the sickness and maternity insurance, from the
-- monthly IMSS settlement of the companies chosen under the temporary key,
-- for the months the two dates reach: for each employee whose SDI in the
-- settlement, up to its ceiling of 25 UMA of the year (Social Security Law,
-- art. 28), exceeds three times the UMA of its year, the excess per day,
-- over the days contributed, at 1.10 % for the employer and 0.40 % for the
-- worker. By company, month and employee ("excedentesIMSS.fr3").
--   empresa, nombre_empresa, registro_patronal
--   ayo, mes, codigo, nombre, afiliacion
--   sdi, dias_cotizados     the SDI up to 25 UMA; the days
--   uma, tres_umas          the UMA of the year and three times it
--   excedente               sdi - tres_umas, per day
--   base_excedente          excedente * dias_cotizados
--   cuota_patronal          1.10 % of the base
--   cuota_obrera            0.40 % of the base
--   total                   both quotas
-- PARAM @llave int
-- PARAM @fechaDe datetime
-- PARAM @fechaA datetime
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN registro_patronal char(11)
-- COLUMN ayo int
-- COLUMN mes int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN afiliacion char(11)
-- COLUMN sdi decimal(12,2)
-- COLUMN dias_cotizados int
-- COLUMN uma decimal(12,2)
-- COLUMN tres_umas decimal(12,2)
-- COLUMN excedente decimal(12,2)
-- COLUMN base_excedente decimal(14,2)
-- COLUMN cuota_patronal decimal(14,2)
-- COLUMN cuota_obrera decimal(14,2)
-- COLUMN total decimal(14,2)
WITH topados AS MATERIALIZED (
    SELECT l.empresa, l.ayo, l.mes, l.codigo, l.dias_cotizados,
           min(l.sdi_cent, 25 * s.uma_cent) AS sdi_cent,
           s.uma_cent
    FROM liquidacion_imss AS l
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = l.empresa AND a.llave = @llave
    INNER JOIN salarios_minimos AS s ON s.ayo = l.ayo
    WHERE printf('%04d-%02d-01', l.ayo, l.mes) <= date(@fechaA)
      AND date(printf('%04d-%02d-01', l.ayo, l.mes), '+1 month', '-1 day') >= date(@fechaDe)
      AND l.dias_cotizados > 0
),
excesos AS MATERIALIZED (
    SELECT t.*,
           t.sdi_cent - 3 * t.uma_cent AS excedente_cent,
           (t.sdi_cent - 3 * t.uma_cent) * t.dias_cotizados AS base_cent
    FROM topados AS t
    WHERE t.sdi_cent > 3 * t.uma_cent
),
cuotas AS MATERIALIZED (
    SELECT x.*,
           CAST(round(x.base_cent * 0.011) AS INTEGER) AS patronal_cent,
           CAST(round(x.base_cent * 0.004) AS INTEGER) AS obrera_cent
    FROM excesos AS x
)
SELECT q.empresa,
       c.nombre_empresa,
       c.registro_patronal,
       q.ayo,
       q.mes,
       q.codigo,
       e.nombre,
       e.afiliacion,
       q.sdi_cent / 100.0 AS sdi,
       q.dias_cotizados,
       q.uma_cent / 100.0 AS uma,
       3 * q.uma_cent / 100.0 AS tres_umas,
       q.excedente_cent / 100.0 AS excedente,
       q.base_cent / 100.0 AS base_excedente,
       q.patronal_cent / 100.0 AS cuota_patronal,
       q.obrera_cent / 100.0 AS cuota_obrera,
       (q.patronal_cent + q.obrera_cent) / 100.0 AS total
FROM cuotas AS q
INNER JOIN empresas AS c ON c.empresa = q.empresa
INNER JOIN empleados AS e ON e.empresa = q.empresa AND e.codigo = q.codigo
ORDER BY q.empresa, q.ayo, q.mes, q.codigo;
