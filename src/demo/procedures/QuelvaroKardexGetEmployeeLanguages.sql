-- PROCEDURE QuelvaroKardexGetEmployeeLanguages
-- The languages besides Spanish of one person (by social security number)
-- employed in a company chosen under the temporary key, by language. The
-- record card reads the columns by position; the template Kardex.fr3 reads
-- them by name.
--   1 idioma       language
--   2 habla        speaks, percent
--   3 escribe      writes, percent
--   4 lee          reads, percent
--   5 instituto    where it was learnt
--   6 ayo_inicial  first year of study
--   7 ayo_final    last year of study
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- COLUMN idioma varchar(30)
-- COLUMN habla int
-- COLUMN escribe int
-- COLUMN lee int
-- COLUMN instituto varchar(60)
-- COLUMN ayo_inicial int
-- COLUMN ayo_final int
SELECT i.idioma, i.habla, i.escribe, i.lee, i.instituto, i.ayo_inicial, i.ayo_final
FROM rh_idiomas AS i
WHERE i.afiliacion = trim(@afiliacion)
  AND (EXISTS (SELECT 1 FROM empleados AS e
               INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
               WHERE e.afiliacion = i.afiliacion)
       OR EXISTS (SELECT 1 FROM rh_empleos_anteriores AS x
                  INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = x.empresa AND a.llave = @llave
                  WHERE x.afiliacion = i.afiliacion))
ORDER BY i.idioma;
