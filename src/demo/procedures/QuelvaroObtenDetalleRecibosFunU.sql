-- PROCEDURE QuelvaroObtenDetalleRecibosFunU
-- The printed receipt of one employee of one company: one row per earning
-- and deduction line (earnings first, by concept), each carrying the
-- receipt's header, totals and fiscal folio, so that the receipt templates
-- ("ReciboQuelvaro.fr3", "ReciboQuelvaroFDO.fr3") read everything by name:
--
--   empresa, nombre_empresa, rfc_empresa, registro_patronal  the employer
--   codigo, nombre, rfc, curp, afiliacion, puesto, departamento,
--   centro, descripcion_centro, fecha_ingreso                 the employee
--   tipo_nomina, descripcion_nomina, nomina, ayo_operacion, periodo,
--   fecha_inicio, fecha_fin, fecha_pago, dias_pagados,
--   sueldo_diario, sdi                                        the receipt
--   concepto, descripcion, tipo (P earning, D deduction), unidades,
--   percepcion, deduccion                                     the line
--   total_percepciones, total_deducciones, neto, uuid         totals and folio
--                                                             (uuid NULL unstamped)
-- PARAM @nomina varchar(3)
-- PARAM @ayo int
-- PARAM @periodo int
-- PARAM @codigo int
-- PARAM @tipoNomina int
-- PARAM @empresa int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN rfc_empresa char(12)
-- COLUMN registro_patronal char(11)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN rfc char(13)
-- COLUMN curp char(18)
-- COLUMN afiliacion char(11)
-- COLUMN puesto varchar(40)
-- COLUMN departamento varchar(40)
-- COLUMN centro int
-- COLUMN descripcion_centro varchar(40)
-- COLUMN fecha_ingreso date
-- COLUMN tipo_nomina int
-- COLUMN descripcion_nomina varchar(20)
-- COLUMN nomina char(3)
-- COLUMN ayo_operacion int
-- COLUMN periodo int
-- COLUMN fecha_inicio date
-- COLUMN fecha_fin date
-- COLUMN fecha_pago date
-- COLUMN dias_pagados decimal(5,2)
-- COLUMN sueldo_diario decimal(12,2)
-- COLUMN sdi decimal(12,2)
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN tipo char(1)
-- COLUMN unidades decimal(7,2)
-- COLUMN percepcion decimal(12,2)
-- COLUMN deduccion decimal(12,2)
-- COLUMN total_percepciones decimal(12,2)
-- COLUMN total_deducciones decimal(12,2)
-- COLUMN neto decimal(12,2)
-- COLUMN uuid char(36)
SELECT c.empresa,
       c.nombre_empresa,
       c.rfc_empresa,
       c.registro_patronal,
       e.codigo,
       e.nombre,
       e.rfc,
       e.curp,
       e.afiliacion,
       e.puesto,
       d.descripcion AS departamento,
       e.centro,
       cc.descripcion AS descripcion_centro,
       e.fecha_ingreso,
       r.tipo_nomina,
       t.descripcion AS descripcion_nomina,
       r.nomina,
       r.ayo_operacion,
       r.periodo,
       r.fecha_inicio,
       r.fecha_fin,
       r.fecha_pago,
       r.dias_pagados,
       r.sueldo_diario_cent / 100.0 AS sueldo_diario,
       r.sdi_cent / 100.0 AS sdi,
       l.concepto,
       k.descripcion,
       k.tipo,
       l.unidades,
       CASE WHEN k.tipo = 'P' THEN l.importe_cent / 100.0 ELSE 0 END AS percepcion,
       CASE WHEN k.tipo = 'D' THEN l.importe_cent / 100.0 ELSE 0 END AS deduccion,
       r.percepciones_cent / 100.0 AS total_percepciones,
       r.deducciones_cent / 100.0 AS total_deducciones,
       r.neto_cent / 100.0 AS neto,
       f.uuid
FROM recibos AS r
INNER JOIN empresas AS c ON c.empresa = r.empresa
INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
INNER JOIN tipos_nomina AS t ON t.tipo_nomina = r.tipo_nomina
INNER JOIN centros_costo AS cc ON cc.empresa = e.empresa AND cc.centro = e.centro
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
INNER JOIN nomina_lineas AS l
    ON l.empresa = r.empresa AND l.tipo_nomina = r.tipo_nomina
   AND l.ayo_operacion = r.ayo_operacion AND l.periodo = r.periodo
   AND l.nomina = r.nomina AND l.codigo = r.codigo
INNER JOIN conceptos AS k ON k.concepto = l.concepto AND k.tipo IN ('P', 'D')
LEFT JOIN recibos_cfdi AS f
    ON f.empresa = r.empresa AND f.tipo_nomina = r.tipo_nomina
   AND f.ayo_operacion = r.ayo_operacion AND f.periodo = r.periodo
   AND f.nomina = r.nomina AND f.codigo = r.codigo
WHERE r.empresa = @empresa
  AND r.codigo = @codigo
  AND r.nomina = trim(@nomina)
  AND r.ayo_operacion = @ayo
  AND r.periodo = @periodo
  AND r.tipo_nomina = @tipoNomina
ORDER BY k.tipo DESC, l.concepto;
