-- PROCEDURE getInformeEjecutivoAccesos
-- How often the users of each company chosen under the temporary key
-- entered each system in the month; with @reporte 'S' the months of the year
-- up to it, month by month ("listadoInformeEjecutivoAccesos.fr3").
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
SELECT i.ayo,
       i.empresa,
       CASE i.sistema WHEN 'CA' THEN 'Capacitación' WHEN 'NO' THEN 'Nómina'
            WHEN 'RH' THEN 'Recursos Humanos' ELSE 'Usuarios' END AS sistema,
       sum(i.accesos) AS accesos,
       i.mes,
       i.sistema AS clave_sistema
FROM ie_accesos AS i
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = i.empresa AND a.llave = @llave
WHERE i.ayo = @ayo
  AND (i.mes = @mes OR (@reporte = 'S' AND i.mes < @mes))
GROUP BY i.ayo, i.mes, i.empresa, i.sistema
ORDER BY i.mes, i.empresa, i.sistema;
