-- PROCEDURE getInformeEjecutivoAccesos
-- How often the users of each company chosen under the temporary key
-- entered each system in the month; with @reporte 'S' the months of the year
-- up to it, month by month ("listadoInformeEjecutivoAccesos.fr3"). Counted
-- from the users' entries (accesos_sistemas).
--   1 ayo, 2 empresa
--   3 sistema         the system's name: Capacitación, Nómina, Recursos Humanos, Usuarios
--   4 accesos         accesses of all its users
--   5 mes
--   6 clave_sistema   CA, NO, RH, US
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN ayo int
-- COLUMN empresa int
-- COLUMN sistema varchar(20)
-- COLUMN accesos int
-- COLUMN mes int
-- COLUMN clave_sistema char(2)
WITH entradas AS MATERIALIZED (
    SELECT s.empresa, s.sistema,
           CAST(strftime('%Y', s.fecha) AS INTEGER) AS ayo,
           CAST(strftime('%m', s.fecha) AS INTEGER) AS mes
    FROM accesos_sistemas AS s
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = s.empresa AND a.llave = @llave
    WHERE s.fecha >= printf('%04d-%02d-01', @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END)
      AND s.fecha < date(printf('%04d-%02d-01', @ayo, @mes), '+1 month')
)
SELECT e.ayo,
       e.empresa,
       CASE e.sistema WHEN 'CA' THEN 'Capacitación' WHEN 'NO' THEN 'Nómina'
            WHEN 'RH' THEN 'Recursos Humanos' ELSE 'Usuarios' END AS sistema,
       count(*) AS accesos,
       e.mes,
       e.sistema AS clave_sistema
FROM entradas AS e
GROUP BY e.ayo, e.mes, e.empresa, e.sistema
ORDER BY e.mes, e.empresa, e.sistema;
