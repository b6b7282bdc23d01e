-- PROCEDURE QuelvaroKardexGetEmployeeEducationalLevel
-- The schooling of one person (by social security number) employed in a
-- company chosen under the temporary key: the highest levels on file, in the
-- order they were studied. The record card reads the columns by position; the
-- template Kardex.fr3 reads them by name.
--   1 nivel         level: Primaria, Secundaria, Preparatoria, Carrera técnica,
--                   Licenciatura, Maestría
--   2 especialidad  what was studied
--   3 comprobante   the document obtained
--   4 poblacion     town
--   5 ayo_inicial   first year
--   6 ayo_final     last year
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- COLUMN nivel varchar(30)
-- COLUMN especialidad varchar(60)
-- COLUMN comprobante varchar(20)
-- COLUMN poblacion varchar(40)
-- COLUMN ayo_inicial int
-- COLUMN ayo_final int
SELECT s.nivel, s.especialidad, s.comprobante, s.poblacion, s.ayo_inicial, s.ayo_final
FROM rh_escolaridad AS s
WHERE s.afiliacion = trim(@afiliacion)
  AND (EXISTS (SELECT 1 FROM empleados AS e
               INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
               WHERE e.afiliacion = s.afiliacion)
       OR EXISTS (SELECT 1 FROM rh_empleos_anteriores AS x
                  INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
                  WHERE x.afiliacion = s.afiliacion))
ORDER BY s.ayo_inicial, s.rowid;
