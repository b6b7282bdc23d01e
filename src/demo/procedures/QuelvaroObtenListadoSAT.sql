-- PROCEDURE QuelvaroObtenListadoSAT
-- The employees to report to the tax authority (SAT) of the companies chosen
-- under the temporary key, or of the one whose RFC is @rfc (blank: all):
-- @tipo 1 those hired or re-entered in the company's operating month, 2
-- every employee employed today in payroll terms, the last day of the
-- operating month. By company and code ("ListadoSatPP.fr3").
--   1 empresa, 2 codigo, 3 nombre, 4 curp
--   5 fecha_alta          the hiring date as dd/mm/yyyy
--   6 sdi                 integrated daily salary
--   7 rfc_empresa
--   8 paterno, 9 materno, 10 nombres
--  11 ingreso_400mil      'X' when the SDI times 365 reaches 400,000.00
--  12 incluir             'S'
--  13 rfc                 the employee's RFC
-- PARAM @tipo int = 1
-- PARAM @rfc varchar(13) = ''
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN curp char(18)
-- COLUMN fecha_alta varchar(10)
-- COLUMN sdi decimal(12,2)
-- COLUMN rfc_empresa char(12)
-- COLUMN paterno varchar(30)
-- COLUMN materno varchar(30)
-- COLUMN nombres varchar(40)
-- COLUMN ingreso_400mil varchar(1)
-- COLUMN incluir char(1)
-- COLUMN rfc char(13)
WITH operacion AS MATERIALIZED (
    SELECT c.empresa, c.rfc_empresa,
           printf('%04d-%02d-01', c.ayo_operacion, c.mes_operacion) AS desde,
           date(printf('%04d-%02d-01', c.ayo_operacion, c.mes_operacion), '+1 month', '-1 day') AS hasta
    FROM empresas AS c
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
    WHERE trim(coalesce(@rfc, '')) = '' OR trim(c.rfc_empresa) = trim(@rfc)
)
SELECT e.empresa,
       e.codigo,
       e.nombre,
       e.curp,
       strftime('%d/%m/%Y', e.fecha_ingreso) AS fecha_alta,
       e.sdi_cent / 100.0 AS sdi,
       c.rfc_empresa,
       e.apellido_paterno AS paterno,
       e.apellido_materno AS materno,
       e.nombres,
       CASE WHEN e.sdi_cent * 365 >= 40000000 THEN 'X' ELSE '' END AS ingreso_400mil,
       'S' AS incluir,
       e.rfc
FROM empleados AS e
INNER JOIN operacion AS o ON o.empresa = e.empresa
INNER JOIN empresas AS c ON c.empresa = e.empresa
WHERE e.fecha_ingreso <= o.hasta
  AND (e.fecha_baja IS NULL OR e.fecha_baja > o.hasta)
  AND (coalesce(@tipo, 1) = 2 OR e.fecha_ingreso >= o.desde)
ORDER BY e.empresa, e.codigo;
