-- PROCEDURE QuelvaroKardexGetImssNotifications
-- The IMSS notices of one person (by social security number) in the
-- companies chosen under the temporary key, from one month to another (year
-- and month, both included): hires, re-entries, salary changes and leavings,
-- by company, code and date, with the days of the monthly IMSS settlement of
-- the month of each notice (0 where none was settled). The earlier
-- employments in another company give their hire and leaving notices. The
-- record card reads the columns by position; the template Kardex.fr3 reads
-- them by name.
--    1 empresa           company number
--    2 codigo            employee code
--    3 serial            the notice's number in the employment, 1 the first
--    4 mes               month of the notice
--    5 ayo               year of the notice
--    6 fecha             the date the notice is for
--    7 fecha_real        the date IMSS was told
--    8 tipo_movimiento   "Alta", "Reingreso", "Modificación de salario", "Baja"
--    9 sueldo            daily wage
--   10 integrado         integrated daily wage
--   11 dias              days contributed in the month
--   12 dias_incapacidad  days of incapacity in the month
--   13 dias_ausentismo   days of absence in the month
--   14 movimiento        the notice's code: A, RI, MS, B
--   15 motivo_baja       the reason of a leaving, '' for the others
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- PARAM @mes_operacion_ini int
-- PARAM @mes_operacion_fin int
-- PARAM @ayo_operacion_ini int
-- PARAM @ayo_operacion_fin int
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN serial int
-- COLUMN mes int
-- COLUMN ayo int
-- COLUMN fecha date
-- COLUMN fecha_real date
-- COLUMN tipo_movimiento varchar(25)
-- COLUMN sueldo decimal(10,2)
-- COLUMN integrado decimal(10,2)
-- COLUMN dias int
-- COLUMN dias_incapacidad int
-- COLUMN dias_ausentismo int
-- COLUMN movimiento varchar(2)
-- COLUMN motivo_baja varchar(40)
-- Declared, so that the columns keep their types.
CREATE TEMP TABLE avisos (
    empresa int, codigo int, fecha date, fecha_aviso date, movimiento varchar(2),
    sueldo_diario_cent integer, sdi_cent integer, motivo_baja char(1), orden int
);

INSERT INTO avisos
SELECT m.empresa, m.codigo, m.fecha, m.fecha_aviso, m.movimiento, m.sueldo_diario_cent,
       m.sdi_cent, m.motivo_baja, m.rowid AS orden
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
INNER JOIN empleados AS e ON e.empresa = m.empresa AND e.codigo = m.codigo
WHERE e.afiliacion = trim(@afiliacion)
UNION ALL
SELECT x.empresa, x.codigo, x.fecha_ingreso, x.fecha_aviso_alta, 'A', x.sueldo_diario_cent,
       x.sdi_cent, NULL, 0
FROM rh_empleos_anteriores AS x
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
WHERE x.afiliacion = trim(@afiliacion)
UNION ALL
SELECT x.empresa, x.codigo, x.fecha_baja, x.fecha_aviso_baja, 'B', x.sueldo_diario_cent,
       x.sdi_cent, x.motivo_baja, 1
FROM rh_empleos_anteriores AS x
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
WHERE x.afiliacion = trim(@afiliacion);

SELECT n.empresa,
       n.codigo,
       n.serial,
       CAST(strftime('%m', n.fecha) AS INTEGER) AS mes,
       CAST(strftime('%Y', n.fecha) AS INTEGER) AS ayo,
       n.fecha,
       n.fecha_aviso AS fecha_real,
       CASE n.movimiento WHEN 'A' THEN 'Alta' WHEN 'RI' THEN 'Reingreso'
                         WHEN 'MS' THEN 'Modificación de salario' ELSE 'Baja' END
           AS tipo_movimiento,
       n.sueldo_diario_cent / 100.0 AS sueldo,
       n.sdi_cent / 100.0 AS integrado,
       coalesce(l.dias_cotizados, 0) AS dias,
       coalesce(l.incapacidades, 0) AS dias_incapacidad,
       coalesce(l.ausencias, 0) AS dias_ausentismo,
       n.movimiento,
       coalesce(r.descripcion, '') AS motivo_baja
FROM (SELECT v.*, row_number() OVER (PARTITION BY v.empresa, v.codigo
                                     ORDER BY v.fecha, v.orden) AS serial
      FROM avisos AS v) AS n
LEFT JOIN liquidacion_imss AS l
       ON l.empresa = n.empresa AND l.codigo = n.codigo
      AND l.ayo = CAST(strftime('%Y', n.fecha) AS INTEGER)
      AND l.mes = CAST(strftime('%m', n.fecha) AS INTEGER)
LEFT JOIN motivos_baja AS r ON r.motivo = n.motivo_baja
WHERE CAST(strftime('%Y', n.fecha) AS INTEGER) * 100 + CAST(strftime('%m', n.fecha) AS INTEGER)
      BETWEEN @ayo_operacion_ini * 100 + @mes_operacion_ini
          AND @ayo_operacion_fin * 100 + @mes_operacion_fin
ORDER BY n.empresa, n.codigo, n.fecha, n.serial;
