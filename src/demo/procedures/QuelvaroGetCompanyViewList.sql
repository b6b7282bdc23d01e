-- PROCEDURE QuelvaroGetCompanyViewList
-- The companies chosen under the temporary key, by number, as the viewer of
-- several companies lists them: the number; what the kind asks for
-- ('Empresa' the company name, 'RP' the employer registration, 'RFC' the
-- RFC); and a reference, the city of the company.
-- PARAM @llave int
-- PARAM @tipo varchar(10)
-- COLUMN empresa int
-- COLUMN dato varchar(60)
-- COLUMN referencia varchar(40)
SELECT e.empresa,
       CASE upper(@tipo)
           WHEN 'RP' THEN e.registro_patronal
           WHEN 'RFC' THEN e.rfc_empresa
           ELSE e.nombre_empresa
       END AS dato,
       e.ciudad AS referencia
FROM tmpAccesoQuelvaro AS a
INNER JOIN empresas AS e ON e.empresa = a.empresa
WHERE a.llave = @llave
ORDER BY e.empresa;
