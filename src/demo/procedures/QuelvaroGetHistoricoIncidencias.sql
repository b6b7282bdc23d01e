-- PROCEDURE QuelvaroGetHistoricoIncidencias
-- The incidents of the employees of the companies chosen under the temporary
-- key, of one concept (0: all) in one operating year (0: all), by company,
-- employee and date ("listadoIncidencias.fr3").
--   1 empresa, 2 nombre_empresa, 3 codigo, 4 nombre
--   5 mes            the name of the period's operating month
--   6 periodo, 7 ayo_operacion
--   8 fecha_inicio   the first day of the incident
--   9 concepto, 10 descripcion
--  11 justificacion
--  12 dias           days of the incident within the period
--  13 tipo_nomina
-- PARAM @concepto int = 0
-- PARAM @ayo int = 0
-- PARAM @llave int
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN codigo int
-- COLUMN nombre varchar(100)
-- COLUMN mes varchar(10)
-- COLUMN periodo int
-- COLUMN ayo_operacion int
-- COLUMN fecha_inicio date
-- COLUMN concepto int
-- COLUMN descripcion varchar(40)
-- COLUMN justificacion varchar(60)
-- COLUMN dias int
-- COLUMN tipo_nomina int
SELECT i.empresa,
       c.nombre_empresa,
       i.codigo,
       e.nombre,
       CASE i.mes_operacion WHEN 1 THEN 'Enero' WHEN 2 THEN 'Febrero' WHEN 3 THEN 'Marzo'
            WHEN 4 THEN 'Abril' WHEN 5 THEN 'Mayo' WHEN 6 THEN 'Junio' WHEN 7 THEN 'Julio'
            WHEN 8 THEN 'Agosto' WHEN 9 THEN 'Septiembre' WHEN 10 THEN 'Octubre'
            WHEN 11 THEN 'Noviembre' ELSE 'Diciembre' END AS mes,
       i.periodo,
       i.ayo_operacion,
       i.fecha_inicio,
       i.concepto,
       k.descripcion,
       i.justificacion,
       i.dias,
       i.tipo_nomina
FROM incidencias AS i
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave
INNER JOIN empresas AS c ON c.empresa = i.empresa
INNER JOIN empleados AS e ON e.empresa = i.empresa AND e.codigo = i.codigo
INNER JOIN conceptos AS k ON k.concepto = i.concepto
WHERE (coalesce(@concepto, 0) = 0 OR i.concepto = @concepto)
  AND (coalesce(@ayo, 0) = 0 OR i.ayo_operacion = @ayo)
ORDER BY i.empresa, i.codigo, i.fecha_inicio, i.concepto;
