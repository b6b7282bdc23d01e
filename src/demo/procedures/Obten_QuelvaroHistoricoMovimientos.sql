-- PROCEDURE Obten_QuelvaroHistoricoMovimientos
-- The IMSS movements of the employees of the companies chosen under the
-- temporary key between two dates: @movimiento 1 all, 2 hires (A), 3
-- leavings (B), 4 salary modifications (MS), 5 re-entries (RI); @soloSueldo 1
-- keeps of the modifications those that changed the wage; @tipoNomina the
-- employees' payroll type (0: all); @tipoEmpleado 1 all, 2 unionised, 3
-- trusted staff. By date ("HistoricoMovsF.fr3"; "HistoricoMovsFD.fr3" adds
-- the absences).
--   1 fecha, 2 codigo, 3 nombre
--   4 movimiento             A, B, MS or RI
--   5 sueldo, 6 sdi          from the movement on
--   7 sueldo_anterior        before it; 0 for a hire
--   8 motivo_baja            why the employee left (B only, '' otherwise)
--   9 empresa, 10 nombre_empresa
--  11 descripcion_movimiento
--  12 sdi_anterior
--  13 faltas, 14 incapacidades   days absent and on leave between the two dates
-- PARAM @fechaInicio datetime
-- PARAM @fechaTermino datetime
-- PARAM @movimiento int = 1
-- PARAM @soloSueldo int = 0
-- PARAM @tipoNomina int = 0
-- PARAM @tipoEmpleado int = 1
-- PARAM @llave int
-- COLUMN fecha date
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN movimiento varchar(2)
-- COLUMN sueldo decimal(12,2)
-- COLUMN sdi decimal(12,2)
-- COLUMN sueldo_anterior decimal(12,2)
-- COLUMN motivo_baja varchar(40)
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN descripcion_movimiento varchar(25)
-- COLUMN sdi_anterior decimal(12,2)
-- COLUMN faltas int
-- COLUMN incapacidades int
SELECT m.fecha,
       m.codigo,
       e.nombre,
       m.movimiento,
       m.sueldo_diario_cent / 100.0 AS sueldo,
       m.sdi_cent / 100.0 AS sdi,
       m.sueldo_anterior_cent / 100.0 AS sueldo_anterior,
       coalesce(b.descripcion, '') AS motivo_baja,
       m.empresa,
       c.nombre_empresa,
       CASE m.movimiento WHEN 'A' THEN 'Alta' WHEN 'B' THEN 'Baja'
            WHEN 'RI' THEN 'Reingreso' ELSE 'Modificación de salario' END AS descripcion_movimiento,
       m.sdi_anterior_cent / 100.0 AS sdi_anterior,
       coalesce((SELECT sum(i.dias) FROM incidencias AS i
                 WHERE i.empresa = m.empresa AND i.codigo = m.codigo AND i.concepto = 108
                   AND i.fecha_inicio BETWEEN date(@fechaInicio) AND date(@fechaTermino)), 0) AS faltas,
       coalesce((SELECT sum(i.dias) FROM incidencias AS i
                 WHERE i.empresa = m.empresa AND i.codigo = m.codigo
                   AND i.concepto IN (109, 110, 111)
                   AND i.fecha_inicio BETWEEN date(@fechaInicio) AND date(@fechaTermino)), 0) AS incapacidades
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
INNER JOIN empresas AS c ON c.empresa = m.empresa
INNER JOIN empleados AS e ON e.empresa = m.empresa AND e.codigo = m.codigo
LEFT JOIN motivos_baja AS b ON b.motivo = m.motivo_baja
WHERE m.fecha BETWEEN date(@fechaInicio) AND date(@fechaTermino)
  AND (coalesce(@movimiento, 1) NOT IN (2, 3, 4, 5)
       OR m.movimiento = CASE @movimiento WHEN 2 THEN 'A' WHEN 3 THEN 'B' WHEN 4 THEN 'MS'
                                          ELSE 'RI' END)
  AND (coalesce(@soloSueldo, 0) <> 1 OR m.movimiento <> 'MS' OR m.cambia_sueldo = 1)
  AND (coalesce(@tipoNomina, 0) = 0 OR e.tipo_nomina = @tipoNomina)
  AND (coalesce(@tipoEmpleado, 1) NOT IN (2, 3)
       OR e.sindicalizado = CASE WHEN @tipoEmpleado = 2 THEN 1 ELSE 0 END)
ORDER BY m.fecha, m.empresa, m.codigo, m.rowid;
