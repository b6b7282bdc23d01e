-- PROCEDURE getInformeEjecutivoTop10
-- The ten users of the companies chosen under the temporary key who entered
-- a system most often in the month; with @reporte 'S' in the year up to the
-- month ("listadoInformeEjecutivoTop*.fr3"). The system comes as its code
-- (CA, NO, RH, US) or its name (CAPA, Nomina, RH, Usuarios): its first two
-- letters decide. Counted from the users' entries (accesos_sistemas).
--   1 empresa
--   2 lugar      1 to 10, the most accesses first
--   3 funcion    what the user does
--   4 accesos
--   5 usuario
--   6 sistema    the system's code
-- PARAM @ayo int
-- PARAM @mes int
-- PARAM @sistema varchar(10)
-- PARAM @llave int
-- PARAM @reporte char(1) = 'N'
-- COLUMN empresa int
-- COLUMN lugar int
-- COLUMN funcion varchar(20)
-- COLUMN accesos int
-- COLUMN usuario varchar(20)
-- COLUMN sistema char(2)
WITH usos AS (
    SELECT s.empresa, s.usuario, s.funcion, s.sistema, count(*) AS accesos
    FROM accesos_sistemas AS s
    INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = s.empresa AND a.llave = @llave
    WHERE s.sistema = upper(substr(trim(@sistema), 1, 2))
      AND s.fecha >= printf('%04d-%02d-01', @ayo, CASE WHEN @reporte = 'S' THEN 1 ELSE @mes END)
      AND s.fecha < date(printf('%04d-%02d-01', @ayo, @mes), '+1 month')
    GROUP BY s.empresa, s.usuario, s.funcion, s.sistema
)
SELECT empresa,
       row_number() OVER (ORDER BY accesos DESC, empresa, usuario) AS lugar,
       funcion,
       accesos,
       usuario,
       sistema
FROM usos
ORDER BY lugar
LIMIT 10;
