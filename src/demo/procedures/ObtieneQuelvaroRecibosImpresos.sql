-- PROCEDURE ObtieneQuelvaroRecibosImpresos
-- The receipts of one payroll type, payroll kind, year and period issued
-- (stamped as CFDI) in the companies chosen under the temporary key, with
-- their marks, for the CFDI movements report.
-- @nReporte: 1 every receipt; 2 and 3 by the printed mark, 4 and 5 by the
-- downloaded marks (the PDF or the XML), 6 and 7 by the sent mark; with
-- @cTodos 'S' the receipts that carry the mark, 'N' those that do not.
-- @nGrupo: 1 by department, 2 by position, 3 by supervisor; the rows come by
-- group, company and code. The templates recibosCFDITodos.fr3,
-- recibosCFDIImpresos.fr3, recibosCFDIDescargados.fr3 and
-- recibosCFDIEnviados.fr3 read the columns by name:
--   grupo           the department, position or supervisor's name
--   empresa, nombre_empresa, codigo, nombre, departamento, puesto, supervisor
--   tipo_nomina, ayo_operacion, periodo, nomina, fecha_pago
--   neto            net pay of the receipt
--   uuid, fecha_timbrado
--   impreso, descargado, xml_descargado, enviado   the marks, "Si" or "No"
-- PARAM @nTipoNom int
-- PARAM @cNomina varchar(3)
-- PARAM @nAyo int
-- PARAM @nPeriodo int
-- PARAM @nGrupo int
-- PARAM @nReporte int
-- PARAM @cTodos char(1)
-- PARAM @llave int
-- COLUMN grupo varchar(100)
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN departamento varchar(40)
-- COLUMN puesto varchar(40)
-- COLUMN supervisor varchar(100)
-- COLUMN tipo_nomina int
-- COLUMN ayo_operacion int
-- COLUMN periodo int
-- COLUMN nomina char(3)
-- COLUMN fecha_pago date
-- COLUMN neto decimal(14,2)
-- COLUMN uuid char(36)
-- COLUMN fecha_timbrado datetime
-- COLUMN impreso varchar(2)
-- COLUMN descargado varchar(2)
-- COLUMN xml_descargado varchar(2)
-- COLUMN enviado varchar(2)
WITH recibos_elegidos AS (
SELECT c.empresa, c.codigo, c.tipo_nomina, c.ayo_operacion, c.periodo, c.nomina, c.uuid,
       c.fecha_timbrado, c.impreso, c.descargado, c.xmlDescargado, c.enviado,
       r.fecha_pago, r.neto_cent,
       e.nombre, e.puesto, coalesce(d.descripcion, '') AS departamento,
       coalesce(s.nombre, 'Sin supervisor') AS supervisor, m.nombre_empresa
FROM recibos_cfdi AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
INNER JOIN recibos AS r ON r.empresa = c.empresa AND r.tipo_nomina = c.tipo_nomina
       AND r.ayo_operacion = c.ayo_operacion AND r.periodo = c.periodo
       AND r.nomina = c.nomina AND r.codigo = c.codigo
INNER JOIN empleados AS e ON e.empresa = c.empresa AND e.codigo = c.codigo
INNER JOIN empresas AS m ON m.empresa = c.empresa
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
LEFT JOIN empleados AS s ON s.empresa = e.empresa AND s.codigo = e.supervisor
WHERE c.tipo_nomina = @nTipoNom
  AND c.nomina = trim(@cNomina)
  AND c.ayo_operacion = @nAyo
  AND c.periodo = @nPeriodo
  AND (@nReporte NOT BETWEEN 2 AND 7
       OR (CASE WHEN @nReporte IN (2, 3) THEN c.impreso
                WHEN @nReporte IN (4, 5) THEN c.descargado OR c.xmlDescargado
                ELSE c.enviado END) = (upper(@cTodos) = 'S'))
)
SELECT CASE @nGrupo WHEN 2 THEN puesto WHEN 3 THEN supervisor ELSE departamento END AS grupo,
       empresa, nombre_empresa, codigo, nombre, departamento, puesto, supervisor, tipo_nomina,
       ayo_operacion, periodo, nomina, fecha_pago, neto_cent / 100.0 AS neto, uuid,
       fecha_timbrado,
       CASE WHEN impreso THEN 'Si' ELSE 'No' END AS impreso,
       CASE WHEN descargado THEN 'Si' ELSE 'No' END AS descargado,
       CASE WHEN xmlDescargado THEN 'Si' ELSE 'No' END AS xml_descargado,
       CASE WHEN enviado THEN 'Si' ELSE 'No' END AS enviado
FROM recibos_elegidos
ORDER BY grupo, empresa, codigo;
