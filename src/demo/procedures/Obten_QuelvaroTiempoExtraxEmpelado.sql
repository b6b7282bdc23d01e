-- PROCEDURE Obten_QuelvaroTiempoExtraxEmpelado
-- Overtime, rest days worked and Sunday premium per employee, over the
-- receipts of one payroll type in a year, of one month (@mes, a month
-- number; blank: not by month) or one period (@periodo; 0: every period), in
-- the companies chosen under the temporary key; only employees with any of
-- them. @tipoReporte 2 orders by department, 1 by company and code
-- ("quelvaroTiempoExtraEmpleado.fr3").
--   empresa, nombre_empresa, departamento, descripcion_departamento,
--   codigo, nombre, puesto, sueldo_diario,
--   horas_dobles, importe_dobles           concept 5
--   horas_triples, importe_triples         concept 6
--   dias_descanso, importe_descanso        concept 8
--   domingos, importe_prima_dominical      concept 7
--   total                                  the four amounts
-- PARAM @tipoNomina int
-- PARAM @periodo int = 0
-- PARAM @ayo int
-- PARAM @mes varchar(10) = ''
-- PARAM @tipoReporte int = 1
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN departamento int
-- COLUMN descripcion_departamento varchar(40)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN puesto varchar(40)
-- COLUMN sueldo_diario decimal(12,2)
-- COLUMN horas_dobles decimal(9,2)
-- COLUMN importe_dobles decimal(14,2)
-- COLUMN horas_triples decimal(9,2)
-- COLUMN importe_triples decimal(14,2)
-- COLUMN dias_descanso decimal(9,2)
-- COLUMN importe_descanso decimal(14,2)
-- COLUMN domingos decimal(9,2)
-- COLUMN importe_prima_dominical decimal(14,2)
-- COLUMN total decimal(14,2)
WITH seleccion AS MATERIALIZED (
    SELECT r.empresa, r.tipo_nomina, r.ayo_operacion, r.periodo, r.nomina, r.codigo
    FROM recibos AS r
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = r.empresa AND a.llave = @llave
    WHERE r.tipo_nomina = @tipoNomina
      AND r.ayo_operacion = @ayo
      AND (trim(coalesce(@mes, '')) = '' OR r.mes_operacion = CAST(trim(@mes) AS INTEGER))
      AND (trim(coalesce(@mes, '')) <> '' OR coalesce(@periodo, 0) = 0 OR r.periodo = @periodo)
),
extra AS MATERIALIZED (
    SELECT s.empresa, s.codigo,
           sum(CASE WHEN l.concepto = 5 THEN l.unidades ELSE 0 END) AS h5,
           sum(CASE WHEN l.concepto = 5 THEN l.importe_cent ELSE 0 END) AS i5,
           sum(CASE WHEN l.concepto = 6 THEN l.unidades ELSE 0 END) AS h6,
           sum(CASE WHEN l.concepto = 6 THEN l.importe_cent ELSE 0 END) AS i6,
           sum(CASE WHEN l.concepto = 8 THEN l.unidades ELSE 0 END) AS d8,
           sum(CASE WHEN l.concepto = 8 THEN l.importe_cent ELSE 0 END) AS i8,
           sum(CASE WHEN l.concepto = 7 THEN l.unidades ELSE 0 END) AS d7,
           sum(CASE WHEN l.concepto = 7 THEN l.importe_cent ELSE 0 END) AS i7
    FROM seleccion AS s
    CROSS JOIN nomina_lineas AS l
        ON l.empresa = s.empresa AND l.tipo_nomina = s.tipo_nomina
       AND l.ayo_operacion = s.ayo_operacion AND l.periodo = s.periodo
       AND l.nomina = s.nomina AND l.codigo = s.codigo
    WHERE l.concepto IN (5, 6, 7, 8)
    GROUP BY s.empresa, s.codigo
)
SELECT e.empresa,
       c.nombre_empresa,
       e.departamento,
       coalesce(d.descripcion, '') AS descripcion_departamento,
       e.codigo,
       e.nombre,
       e.puesto,
       e.sueldo_diario_cent / 100.0 AS sueldo_diario,
       x.h5 + 0.0 AS horas_dobles,
       x.i5 / 100.0 AS importe_dobles,
       x.h6 + 0.0 AS horas_triples,
       x.i6 / 100.0 AS importe_triples,
       x.d8 + 0.0 AS dias_descanso,
       x.i8 / 100.0 AS importe_descanso,
       x.d7 + 0.0 AS domingos,
       x.i7 / 100.0 AS importe_prima_dominical,
       (x.i5 + x.i6 + x.i7 + x.i8) / 100.0 AS total
FROM extra AS x
INNER JOIN empleados AS e ON e.empresa = x.empresa AND e.codigo = x.codigo
INNER JOIN empresas AS c ON c.empresa = e.empresa
LEFT JOIN departamentos AS d ON d.empresa = e.empresa AND d.departamento = e.departamento
ORDER BY e.empresa,
         CASE WHEN @tipoReporte = 2 THEN e.departamento ELSE 0 END,
         e.codigo;
