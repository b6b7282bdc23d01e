-- PROCEDURE QuelvaroGetAuditoriaDeSueldos
-- The salary changes of the employees of the companies chosen under the
-- temporary key between two dates, from their IMSS movements: @sueldo 'S'
-- follows the daily wage (hires, re-entries and wage changes), 'I' the SDI
-- (also the notices that corrected the SDI alone). @activo 'S' employees
-- still employed, 'N' those who left, 'T' all; @sindicato 'S' unionised, 'C'
-- trusted staff, 'T' all; @tipoNomina the employees' payroll type ('00' or 0:
-- all). The year of the folder's lists (@ayo) does not filter: the dates do.
-- By company, employee and date ("listadoAuditoriaDeSueldos.fr3").
--   1 empresa, 2 nombre_empresa, 3 codigo, 4 nombre
--   5 movimiento         ALTA, REINGRESO, MODIFICACION or CORRECCION SDI
--   6 importe_anterior   the wage (or SDI) before; 0 for a hire
--   7 fecha              date of the movement
--   8 importe_actual     the wage (or SDI) from that date on
--   9 diferencia         8 - 6
--  10 clave_movimiento   A, RI or MS
--  11 tipo_nomina
-- PARAM @sueldo char(1) = 'S'
-- PARAM @fechaDe datetime
-- PARAM @fechaA datetime
-- PARAM @activo char(1) = 'T'
-- PARAM @sindicato char(1) = 'T'
-- PARAM @ayo varchar(4) = ''
-- PARAM @tipoNomina varchar(2) = '00'
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN movimiento varchar(20)
-- COLUMN importe_anterior decimal(12,2)
-- COLUMN fecha date
-- COLUMN importe_actual decimal(12,2)
-- COLUMN diferencia decimal(12,2)
-- COLUMN clave_movimiento varchar(2)
-- COLUMN tipo_nomina int
SELECT m.empresa,
       c.nombre_empresa,
       m.codigo,
       e.nombre,
       CASE WHEN m.movimiento = 'A' THEN 'ALTA' WHEN m.movimiento = 'RI' THEN 'REINGRESO'
            WHEN m.cambia_sueldo = 1 THEN 'MODIFICACION' ELSE 'CORRECCION SDI' END AS movimiento,
       CASE WHEN @sueldo = 'I' THEN m.sdi_anterior_cent ELSE m.sueldo_anterior_cent END / 100.0 AS importe_anterior,
       m.fecha,
       CASE WHEN @sueldo = 'I' THEN m.sdi_cent ELSE m.sueldo_diario_cent END / 100.0 AS importe_actual,
       CASE WHEN @sueldo = 'I' THEN m.sdi_cent - m.sdi_anterior_cent
            ELSE m.sueldo_diario_cent - m.sueldo_anterior_cent END / 100.0 AS diferencia,
       m.movimiento AS clave_movimiento,
       e.tipo_nomina
FROM movimientos_imss AS m
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = m.empresa AND a.llave = @llave
INNER JOIN empresas AS c ON c.empresa = m.empresa
INNER JOIN empleados AS e ON e.empresa = m.empresa AND e.codigo = m.codigo
WHERE m.fecha BETWEEN date(@fechaDe) AND date(@fechaA)
  AND m.movimiento IN ('A', 'RI', 'MS')
  AND (@sueldo = 'I' OR m.cambia_sueldo = 1)
  AND (@activo NOT IN ('S', 'N') OR (e.fecha_baja IS NULL) = (@activo = 'S'))
  AND (@sindicato NOT IN ('S', 'C') OR e.sindicalizado = (@sindicato = 'S'))
  AND (CAST(coalesce(@tipoNomina, '0') AS INTEGER) = 0
       OR e.tipo_nomina = CAST(@tipoNomina AS INTEGER))
ORDER BY m.empresa, m.codigo, m.fecha, m.rowid;
