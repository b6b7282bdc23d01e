-- PROCEDURE QuelvaroKardexGetEmployeeCoursesTaken
-- The courses one person (by social security number) took in the employments
-- of the companies chosen under the temporary key, by date. The record card
-- reads the columns by position; the template Kardex.fr3 reads them by name.
--   1 empresa       company number
--   2 codigo        employee code
--   3 curso         the course
--   4 calificacion  the grade, 0 to 100
--   5 fecha         when it was taken
-- PARAM @llave int
-- PARAM @afiliacion varchar(11)
-- COLUMN empresa int
-- COLUMN codigo int
-- COLUMN curso varchar(60)
-- COLUMN calificacion decimal(5,2)
-- COLUMN fecha date
SELECT c.empresa, c.codigo, c.curso, c.calificacion, c.fecha
FROM rh_cursos AS c
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = c.empresa AND a.llave = @llave
INNER JOIN empleados AS e ON e.empresa = c.empresa AND e.codigo = c.codigo
WHERE e.afiliacion = trim(@afiliacion)
ORDER BY c.fecha, c.curso;
