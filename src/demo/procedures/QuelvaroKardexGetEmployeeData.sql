-- PROCEDURE QuelvaroKardexGetEmployeeData
-- The record card's data of one person (by social security number): one row
-- per employment of the person in the companies chosen under the temporary
-- key, the latest first; a few people have an earlier employment in another
-- of the companies. The personal columns are the same in every row. The
-- record card reads columns 1 to 41 by position; the template Kardex.fr3
-- reads them by name.
--    1 estatus                 "Activo" or "Baja"
--    2 empresa                 company number
--    3 codigo                  employee code
--    4 fecha_ingreso           hiring date
--    5 fecha_antiguedad        seniority recognised from
--    6 tipo_nomina_nombre      "Semanal", "Quincenal", ...
--    7 tipo_salario            "Fijo", or "Mixto" when overtime is paid
--    8 tipo_empleado           "Sindicalizado" or "Confianza"
--    9 puesto                  position
--   10 horario                 timetable
--   11 departamento            department
--   12 afiliacion_numero       social security number, its first ten digits
--   13 afiliacion_digito       and its check digit
--   14 rfc_letras              RFC: the four letters
--   15 rfc_fecha               the six date digits, as a number (10203 for 010203)
--   16 rfc_homoclave           the three check characters
--   17 fecha_nacimiento        birth date
--   18 estado_nacimiento       state of birth
--   19 sexo                    "Masculino" or "Femenino"
--   20 curp
--   21 domicilio               street and number
--   22 colonia                 neighbourhood
--   23 poblacion               town
--   24 codigo_postal           postal code, a number
--   25 telefono
--   26 tipo_nomina             payroll type number
--   27 antiguedad              whole years from 5 to the leaving or to the end of the
--                              company's operating month
--   28 sueldo_diario           daily wage
--   29 salario_integrado       integrated daily wage
--   30 centro                  cost centre number
--   31 centro_nombre           cost centre
--   32 fecha_baja              leaving date, NULL while employed
--   33 motivo_baja             reason for leaving, '' while employed
--   34 credito_infonavit       Infonavit credit number, NULL without a credit
--   35 infonavit_tipo          discount type, NULL without a credit
--   36 infonavit_porcentaje    percent of the integrated wage discounted
--   37 infonavit_otorgamiento  grant date
--   38 infonavit_inicio        first discount
--   39 infonavit_amortizacion  monthly amortisation
--   40 padre                   father's name
--   41 madre                   mother's name
--   42 nombre                  the person's name, "PATERNO MATERNO NOMBRES"
--   43 afiliacion              social security number
--   44 rfc
--   45 nombre_empresa          company name
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- COLUMN estatus varchar(10)
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN fecha_ingreso date
-- COLUMN fecha_antiguedad date
-- COLUMN tipo_nomina_nombre varchar(20)
-- COLUMN tipo_salario varchar(10)
-- COLUMN tipo_empleado varchar(15)
-- COLUMN puesto varchar(40)
-- COLUMN horario varchar(40)
-- COLUMN departamento varchar(40)
-- COLUMN afiliacion_numero char(10)
-- COLUMN afiliacion_digito char(1)
-- COLUMN rfc_letras char(4)
-- COLUMN rfc_fecha int
-- COLUMN rfc_homoclave char(3)
-- COLUMN fecha_nacimiento date
-- COLUMN estado_nacimiento varchar(30)
-- COLUMN sexo varchar(10)
-- COLUMN curp char(18)
-- COLUMN domicilio varchar(60)
-- COLUMN colonia varchar(40)
-- COLUMN poblacion varchar(40)
-- COLUMN codigo_postal int
-- COLUMN telefono varchar(15)
-- COLUMN tipo_nomina int
-- COLUMN antiguedad int
-- COLUMN sueldo_diario decimal(10,2)
-- COLUMN salario_integrado decimal(10,2)
-- COLUMN centro int
-- COLUMN centro_nombre varchar(40)
-- COLUMN fecha_baja date
-- COLUMN motivo_baja varchar(40)
-- COLUMN credito_infonavit varchar(10)
-- COLUMN infonavit_tipo varchar(15)
-- COLUMN infonavit_porcentaje decimal(5,2)
-- COLUMN infonavit_otorgamiento date
-- COLUMN infonavit_inicio date
-- COLUMN infonavit_amortizacion decimal(12,2)
-- COLUMN padre varchar(80)
-- COLUMN madre varchar(80)
-- COLUMN nombre varchar(100)
-- COLUMN afiliacion char(11)
-- COLUMN rfc char(13)
-- COLUMN nombre_empresa varchar(60)
-- Every employment of the person in the chosen companies, in one shape; dia is
-- the day seniority is counted to. Declared, so that the columns keep their types.
CREATE TEMP TABLE empleos (
    empresa int, codigo int, activo bit, fecha_ingreso date, fecha_antiguedad date,
    tipo_nomina int, tipo_salario varchar(10), sindicalizado bit, puesto varchar(40),
    horario int, departamento int, centro int, fecha_baja date, motivo_baja char(1),
    sueldo_diario_cent integer, sdi_cent integer, credito_infonavit varchar(10),
    infonavit_tipo varchar(15), infonavit_porcentaje decimal(5,2), infonavit_otorgamiento date,
    infonavit_inicio date, infonavit_amortizacion_cent integer, dia date
);

INSERT INTO empleos
SELECT e.empresa, e.codigo, e.activo, e.fecha_ingreso,
       coalesce(e.fecha_antiguedad, e.fecha_ingreso) AS fecha_antiguedad, e.tipo_nomina,
       r.tipo_salario, e.sindicalizado, e.puesto, e.horario, e.departamento, e.centro,
       e.fecha_baja,
       (SELECT m.motivo_baja FROM movimientos_imss AS m
        WHERE m.empresa = e.empresa AND m.codigo = e.codigo AND m.movimiento = 'B'
          AND m.fecha = e.fecha_baja) AS motivo_baja,
       e.sueldo_diario_cent, e.sdi_cent, e.credito_infonavit, r.infonavit_tipo,
       r.infonavit_porcentaje, r.infonavit_otorgamiento, r.infonavit_inicio,
       r.infonavit_amortizacion_cent,
       coalesce(e.fecha_baja, (SELECT date(printf('%04d-%02d-01', o.ayo_operacion,
                                                  o.mes_operacion), '+1 month', '-1 day')
                               FROM empresas AS o WHERE o.empresa = e.empresa)) AS dia
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
LEFT JOIN rh_empleados AS r ON r.empresa = e.empresa AND r.codigo = e.codigo
WHERE e.afiliacion = trim(@afiliacion)
UNION ALL
SELECT x.empresa, x.codigo, 0, x.fecha_ingreso, x.fecha_ingreso, x.tipo_nomina,
       x.tipo_salario, x.sindicalizado, x.puesto, x.horario, x.departamento, x.centro,
       x.fecha_baja, x.motivo_baja, x.sueldo_diario_cent, x.sdi_cent, NULL, NULL, NULL, NULL,
       NULL, NULL, x.fecha_baja
FROM rh_empleos_anteriores AS x
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
WHERE x.afiliacion = trim(@afiliacion);

SELECT CASE WHEN j.activo = 1 THEN 'Activo' ELSE 'Baja' END AS estatus,
       j.empresa,
       j.codigo,
       j.fecha_ingreso,
       j.fecha_antiguedad,
       t.descripcion AS tipo_nomina_nombre,
       j.tipo_salario,
       CASE WHEN j.sindicalizado = 1 THEN 'Sindicalizado' ELSE 'Confianza' END AS tipo_empleado,
       j.puesto,
       h.descripcion AS horario,
       d.descripcion AS departamento,
       substr(p.afiliacion, 1, 10) AS afiliacion_numero,
       substr(p.afiliacion, 11, 1) AS afiliacion_digito,
       substr(p.rfc, 1, 4) AS rfc_letras,
       CAST(substr(p.rfc, 5, 6) AS INTEGER) AS rfc_fecha,
       substr(p.rfc, 11, 3) AS rfc_homoclave,
       p.fecha_nacimiento,
       g.estado_nacimiento,
       CASE WHEN p.sexo = 'H' THEN 'Masculino' ELSE 'Femenino' END AS sexo,
       p.curp,
       g.domicilio,
       g.colonia,
       g.poblacion,
       g.codigo_postal,
       g.telefono,
       j.tipo_nomina,
       CAST(strftime('%Y', j.dia) AS INTEGER) - CAST(strftime('%Y', j.fecha_antiguedad) AS INTEGER)
           - (strftime('%m-%d', j.dia) < strftime('%m-%d', j.fecha_antiguedad)) AS antiguedad,
       j.sueldo_diario_cent / 100.0 AS sueldo_diario,
       j.sdi_cent / 100.0 AS salario_integrado,
       j.centro,
       cc.descripcion AS centro_nombre,
       j.fecha_baja,
       coalesce(mb.descripcion, '') AS motivo_baja,
       j.credito_infonavit,
       j.infonavit_tipo,
       j.infonavit_porcentaje,
       j.infonavit_otorgamiento,
       j.infonavit_inicio,
       j.infonavit_amortizacion_cent / 100.0 AS infonavit_amortizacion,
       g.padre,
       g.madre,
       p.nombre,
       p.afiliacion,
       p.rfc,
       em.nombre_empresa
FROM empleos AS j
INNER JOIN empleados AS p
        ON p.rowid = (SELECT min(rowid) FROM empleados WHERE afiliacion = trim(@afiliacion))
INNER JOIN empresas AS em ON em.empresa = j.empresa
LEFT JOIN rh_personas AS g ON g.afiliacion = p.afiliacion
LEFT JOIN tipos_nomina AS t ON t.tipo_nomina = j.tipo_nomina
LEFT JOIN horarios AS h ON h.empresa = j.empresa AND h.horario = j.horario
LEFT JOIN departamentos AS d ON d.empresa = j.empresa AND d.departamento = j.departamento
LEFT JOIN centros_costo AS cc ON cc.empresa = j.empresa AND cc.centro = j.centro
LEFT JOIN motivos_baja AS mb ON mb.motivo = j.motivo_baja
ORDER BY j.fecha_ingreso DESC, j.empresa, j.codigo;
