-- PROCEDURE existeReciboCFDI
-- The CFDI of one receipt (company, employee code, payroll kind, period,
-- year), when it was stamped: no row otherwise. The XML is a CFDI 4.0
-- payroll receipt with the 1.2 payroll complement and its fiscal stamp, and
-- the PDF a one-page printout of it, both built from the receipt's lines.
--
--   1 empresa  2 codigo  3 nomina  4 periodo  5 ayo_operacion
--   6 uuid  7 fecha_timbrado
--   8 xml (the XML text)  9 nombre_xml (its file name)
--  10 pdf (the PDF's bytes)  11 nombre_pdf (its file name)
-- PARAM @empresa int
-- PARAM @codigo int
-- PARAM @nomina varchar(3)
-- PARAM @periodo int
-- PARAM @ayo int
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN nomina char(3)
-- COLUMN periodo int
-- COLUMN ayo_operacion int
-- COLUMN uuid char(36)
-- COLUMN fecha_timbrado datetime
-- COLUMN xml varchar(max)
-- COLUMN nombre_xml varchar(40)
-- COLUMN pdf varbinary(max)
-- COLUMN nombre_pdf varchar(40)
WITH rec AS (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo,
           r.fecha_inicio, r.fecha_fin, r.fecha_pago, r.dias_pagados,
           r.sueldo_diario_cent, r.sdi_cent, r.percepciones_cent, r.deducciones_cent,
           r.neto_cent, r.rowid AS folio,
           f.uuid, f.fecha_timbrado,
           c.nombre_empresa, c.rfc_empresa, c.registro_patronal, c.codigo_postal,
           c.estado, c.clase_riesgo,
           e.nombre, e.rfc, e.curp, e.afiliacion, e.puesto, e.sindicalizado,
           e.fecha_antiguedad, e.horario,
           coalesce(d.descripcion, '') AS departamento
    FROM recibos AS r
    INNER JOIN recibos_cfdi AS f
        ON f.empresa = r.empresa AND f.tipo_nomina = r.tipo_nomina
       AND f.ayo_operacion = r.ayo_operacion AND f.periodo = r.periodo
       AND f.nomina = r.nomina AND f.codigo = r.codigo
    INNER JOIN empresas AS c ON c.empresa = r.empresa
    INNER JOIN empleados AS e ON e.empresa = r.empresa AND e.codigo = r.codigo
    LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
    WHERE r.empresa = @empresa
      AND r.codigo = @codigo
      AND r.nomina = trim(@nomina)
      AND r.periodo = @periodo
      AND r.ayo_operacion = @ayo
),
lin AS (
    SELECT l.concepto, l.unidades, l.importe_cent, l.gravado_cent,
           k.descripcion, k.tipo, k.clave_sat
    FROM rec
    INNER JOIN nomina_lineas AS l
        ON l.empresa = rec.empresa AND l.tipo_nomina = rec.tipo_nomina
       AND l.ayo_operacion = rec.ayo_operacion AND l.periodo = rec.periodo
       AND l.nomina = rec.nomina AND l.codigo = rec.codigo
    INNER JOIN conceptos AS k ON k.concepto = l.concepto AND k.tipo IN ('P', 'D')
),
tot AS (
    SELECT coalesce(sum(CASE WHEN tipo = 'P' AND concepto NOT IN (60, 61) THEN importe_cent END), 0) AS sueldos,
           coalesce(sum(CASE WHEN tipo = 'P' AND concepto IN (60, 61) THEN importe_cent END), 0) AS separacion,
           coalesce(sum(CASE WHEN tipo = 'P' THEN gravado_cent END), 0) AS gravado,
           coalesce(sum(CASE WHEN tipo = 'P' THEN importe_cent - gravado_cent END), 0) AS exento,
           coalesce(sum(CASE WHEN tipo = 'D' AND concepto <> 201 THEN importe_cent END), 0) AS otras,
           coalesce(sum(CASE WHEN tipo = 'D' AND concepto = 201 THEN importe_cent END), 0) AS isr
    FROM lin
),
percepciones AS (
    SELECT coalesce(group_concat(x, ''), '') AS xml
    FROM (SELECT printf('<nomina12:Percepcion TipoPercepcion="%s" Clave="%03d" Concepto="%s" ImporteGravado="%.2f" ImporteExento="%.2f"/>',
                        clave_sat, concepto, descripcion, gravado_cent / 100.0,
                        (importe_cent - gravado_cent) / 100.0) AS x
          FROM lin WHERE tipo = 'P' ORDER BY concepto)
),
deducciones AS (
    SELECT coalesce(group_concat(x, ''), '') AS xml
    FROM (SELECT printf('<nomina12:Deduccion TipoDeduccion="%s" Clave="%03d" Concepto="%s" Importe="%.2f"/>',
                        clave_sat, concepto, descripcion, importe_cent / 100.0) AS x
          FROM lin WHERE tipo = 'D' ORDER BY concepto)
),
doc AS (
    SELECT rec.*, tot.*,
           replace(replace(replace(rec.nombre_empresa, '&', '&amp;'), '<', '&lt;'), '"', '&quot;') AS emisor,
           replace(replace(replace(rec.nombre, '&', '&amp;'), '<', '&lt;'), '"', '&quot;') AS receptor,
           replace(rec.uuid, '-', '') AS huella,
           CASE WHEN rec.nomina = 'ORD' THEN 'O' ELSE 'E' END AS tipo_cfdi,
           CASE WHEN rec.nomina <> 'ORD' THEN '99'
                WHEN rec.tipo_nomina = 1 THEN '02' WHEN rec.tipo_nomina = 2 THEN '10'
                WHEN rec.tipo_nomina = 3 THEN '03' WHEN rec.tipo_nomina = 4 THEN '04'
                WHEN rec.tipo_nomina = 5 THEN '05' ELSE '99' END AS periodicidad,
           CASE rec.estado WHEN 'Guanajuato' THEN 'GUA' WHEN 'Nuevo León' THEN 'NLE'
                WHEN 'Jalisco' THEN 'JAL' ELSE 'CMX' END AS entidad,
           CASE rec.clase_riesgo WHEN 'I' THEN '1' WHEN 'II' THEN '2' WHEN 'III' THEN '3'
                WHEN 'IV' THEN '4' ELSE '5' END AS riesgo,
           CASE rec.horario WHEN 3 THEN '03' WHEN 4 THEN '02' ELSE '01' END AS jornada
    FROM rec, tot
),
xml AS (
    SELECT '<?xml version="1.0" encoding="UTF-8"?>' || char(10) ||
           '<cfdi:Comprobante xmlns:cfdi="http://www.sat.gob.mx/cfd/4" xmlns:nomina12="http://www.sat.gob.mx/nomina12" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.sat.gob.mx/cfd/4 http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd http://www.sat.gob.mx/nomina12 http://www.sat.gob.mx/sitio_internet/cfd/nomina/nomina12.xsd"' ||
           printf(' Version="4.0" Serie="NOM" Folio="%d" Fecha="%sT12:00:00"', folio, fecha_pago) ||
           ' Sello="' || huella || huella || huella || huella || '"' ||
           ' NoCertificado="00001000000509846663" Certificado="MIIFxTCCA62gAwIBAgIUMDAwMDEwMDAwMDA1MDk4NDY2NjMwDQYJKoZIhvcNAQELBQAw"' ||
           printf(' SubTotal="%.2f" Descuento="%.2f" Moneda="MXN" Total="%.2f"', percepciones_cent / 100.0, deducciones_cent / 100.0, neto_cent / 100.0) ||
           printf(' TipoDeComprobante="N" Exportacion="01" MetodoPago="PUE" LugarExpedicion="%s">', codigo_postal) || char(10) ||
           printf('  <cfdi:Emisor Rfc="%s" Nombre="%s" RegimenFiscal="601"/>', rfc_empresa, emisor) || char(10) ||
           printf('  <cfdi:Receptor Rfc="%s" Nombre="%s" DomicilioFiscalReceptor="%s" RegimenFiscalReceptor="605" UsoCFDI="CN01"/>', rfc, receptor, codigo_postal) || char(10) ||
           '  <cfdi:Conceptos>' || char(10) ||
           printf('    <cfdi:Concepto ClaveProdServ="84111505" Cantidad="1" ClaveUnidad="ACT" Descripcion="Pago de nómina" ValorUnitario="%.2f" Importe="%.2f" Descuento="%.2f" ObjetoImp="01"/>', percepciones_cent / 100.0, percepciones_cent / 100.0, deducciones_cent / 100.0) || char(10) ||
           '  </cfdi:Conceptos>' || char(10) ||
           '  <cfdi:Complemento>' || char(10) ||
           printf('    <nomina12:Nomina Version="1.2" TipoNomina="%s" FechaPago="%s" FechaInicialPago="%s" FechaFinalPago="%s" NumDiasPagados="%.3f" TotalPercepciones="%.2f"',
                  tipo_cfdi, fecha_pago, fecha_inicio, fecha_fin, max(dias_pagados, 1), percepciones_cent / 100.0) ||
           CASE WHEN deducciones_cent > 0 THEN printf(' TotalDeducciones="%.2f"', deducciones_cent / 100.0) ELSE '' END || '>' || char(10) ||
           printf('      <nomina12:Emisor RegistroPatronal="%s"/>', registro_patronal) || char(10) ||
           printf('      <nomina12:Receptor Curp="%s" NumSeguridadSocial="%s" FechaInicioRelLaboral="%s" Antigüedad="P%dW" TipoContrato="01" Sindicalizado="%s" TipoJornada="%s" TipoRegimen="02" NumEmpleado="%d" Departamento="%s" Puesto="%s" RiesgoPuesto="%s" PeriodicidadPago="%s" SalarioBaseCotApor="%.2f" SalarioDiarioIntegrado="%.2f" ClaveEntFed="%s"/>',
                  curp, afiliacion, fecha_antiguedad,
                  CAST((julianday(fecha_fin) - julianday(fecha_antiguedad)) / 7 AS INTEGER),
                  CASE WHEN sindicalizado = 1 THEN 'Sí' ELSE 'No' END, jornada, codigo,
                  departamento, puesto, riesgo, periodicidad, sdi_cent / 100.0, sdi_cent / 100.0,
                  entidad) || char(10) ||
           printf('      <nomina12:Percepciones TotalSueldos="%.2f"', sueldos / 100.0) ||
           CASE WHEN separacion > 0 THEN printf(' TotalSeparacionIndemnizacion="%.2f"', separacion / 100.0) ELSE '' END ||
           printf(' TotalGravado="%.2f" TotalExento="%.2f">', gravado / 100.0, exento / 100.0) ||
           (SELECT xml FROM percepciones) || '</nomina12:Percepciones>' || char(10) ||
           CASE WHEN deducciones_cent > 0
                THEN printf('      <nomina12:Deducciones TotalOtrasDeducciones="%.2f"', otras / 100.0) ||
                     CASE WHEN isr > 0 THEN printf(' TotalImpuestosRetenidos="%.2f"', isr / 100.0) ELSE '' END ||
                     '>' || (SELECT xml FROM deducciones) || '</nomina12:Deducciones>' || char(10)
                ELSE '' END ||
           '    </nomina12:Nomina>' || char(10) ||
           printf('    <tfd:TimbreFiscalDigital xmlns:tfd="http://www.sat.gob.mx/TimbreFiscalDigital" Version="1.1" UUID="%s" FechaTimbrado="%s" RfcProvCertif="SAT970701NN3" SelloCFD="%s" NoCertificadoSAT="00001000000705250068" SelloSAT="%s"/>',
                  uuid, replace(fecha_timbrado, ' ', 'T'), huella || huella, huella || huella) || char(10) ||
           '  </cfdi:Complemento>' || char(10) ||
           '</cfdi:Comprobante>' || char(10) AS texto
    FROM doc
),
renglones AS (
    SELECT 1 AS n, 'RECIBO DE NOMINA - CFDI 4.0' AS texto FROM doc
    UNION ALL SELECT 2, nombre_empresa FROM doc
    UNION ALL SELECT 3, 'RFC: ' || rfc_empresa || '   Registro patronal: ' || registro_patronal FROM doc
    UNION ALL SELECT 4, '' FROM doc
    UNION ALL SELECT 5, printf('Empleado: %d %s', codigo, nombre) FROM doc
    UNION ALL SELECT 6, 'RFC: ' || rfc || '   CURP: ' || curp || '   NSS: ' || afiliacion FROM doc
    UNION ALL SELECT 7, printf('Nomina %s, periodo %d de %d, del %s al %s, pagado el %s', nomina, periodo, ayo_operacion, fecha_inicio, fecha_fin, fecha_pago) FROM doc
    UNION ALL SELECT 8, printf('Dias pagados: %.2f   Salario diario: %.2f   SDI: %.2f', dias_pagados, sueldo_diario_cent / 100.0, sdi_cent / 100.0) FROM doc
    UNION ALL SELECT 9, '' FROM doc
    UNION ALL SELECT 10, 'PERCEPCIONES' FROM doc
    UNION ALL SELECT 100 + concepto, printf('%03d %s   %.2f', concepto, descripcion, importe_cent / 100.0) FROM lin WHERE tipo = 'P'
    UNION ALL SELECT 400, printf('Total percepciones: %.2f', percepciones_cent / 100.0) FROM doc
    UNION ALL SELECT 401, 'DEDUCCIONES' FROM doc
    UNION ALL SELECT 500 + concepto, printf('%03d %s   %.2f', concepto, descripcion, importe_cent / 100.0) FROM lin WHERE tipo = 'D'
    UNION ALL SELECT 800, printf('Total deducciones: %.2f', deducciones_cent / 100.0) FROM doc
    UNION ALL SELECT 801, printf('NETO A PAGAR: %.2f', neto_cent / 100.0) FROM doc
    UNION ALL SELECT 802, '' FROM doc
    UNION ALL SELECT 803, 'Folio fiscal (UUID): ' || uuid FROM doc
    UNION ALL SELECT 804, 'Fecha de timbrado: ' || fecha_timbrado FROM doc
),
contenido AS (
    SELECT 'BT /F1 10 Tf 14 TL 50 750 Td ' || group_concat(x, ' ') || ' ET' AS flujo
    FROM (SELECT '(' || replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(t.texto, 'Á', 'A'), 'É', 'E'), 'Í', 'I'), 'Ó', 'O'), 'Ú', 'U'), 'Ü', 'U'), 'Ñ', 'N'), 'á', 'a'), 'é', 'e'), 'í', 'i'), 'ó', 'o'), 'ú', 'u'), 'ü', 'u'), 'ñ', 'n'), '\', '\\'), '(', '\('), ')', '\)') || ') Tj T*' AS x FROM renglones AS t ORDER BY t.n)
),
objetos AS (
    SELECT '%PDF-1.4' || char(10) AS h,
           '1 0 obj' || char(10) || '<< /Type /Catalog /Pages 2 0 R >>' || char(10) || 'endobj' || char(10) AS o1,
           '2 0 obj' || char(10) || '<< /Type /Pages /Kids [3 0 R] /Count 1 >>' || char(10) || 'endobj' || char(10) AS o2,
           '3 0 obj' || char(10) || '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>' || char(10) || 'endobj' || char(10) AS o3,
           '4 0 obj' || char(10) || '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>' || char(10) || 'endobj' || char(10) AS o4,
           '5 0 obj' || char(10) || '<< /Length ' || length(CAST(flujo AS BLOB)) || ' >>' || char(10) || 'stream' || char(10) || flujo || char(10) || 'endstream' || char(10) || 'endobj' || char(10) AS o5
    FROM contenido
),
pdf AS (
    SELECT h || o1 || o2 || o3 || o4 || o5 ||
           'xref' || char(10) || '0 6' || char(10) || '0000000000 65535 f ' || char(10) ||
           printf('%010d 00000 n ', length(h)) || char(10) ||
           printf('%010d 00000 n ', length(h) + length(o1)) || char(10) ||
           printf('%010d 00000 n ', length(h) + length(o1) + length(o2)) || char(10) ||
           printf('%010d 00000 n ', length(h) + length(o1) + length(o2) + length(o3)) || char(10) ||
           printf('%010d 00000 n ', length(h) + length(o1) + length(o2) + length(o3) + length(o4)) || char(10) ||
           'trailer' || char(10) || '<< /Size 6 /Root 1 0 R >>' || char(10) ||
           'startxref' || char(10) ||
           (length(h) + length(o1) + length(o2) + length(o3) + length(o4) + length(CAST(o5 AS BLOB))) || char(10) ||
           '%%EOF' || char(10) AS bytes
    FROM objetos
)
SELECT doc.empresa,
       doc.codigo,
       doc.nomina,
       doc.periodo,
       doc.ayo_operacion,
       doc.uuid,
       doc.fecha_timbrado,
       xml.texto AS xml,
       doc.uuid || '.xml' AS nombre_xml,
       CAST(pdf.bytes AS BLOB) AS pdf,
       doc.uuid || '.pdf' AS nombre_pdf
FROM doc, xml, pdf;
