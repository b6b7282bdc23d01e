-- PROCEDURE QuelvaroGetCompanyList
-- The companies the user may see, by number: an empty mark (the company form
-- toggles it), number, name, employer registration and RFC.
-- PARAM @usuario varchar(30)
-- COLUMN marca varchar(1)
-- COLUMN empresa int
-- COLUMN nombre_empresa varchar(60)
-- COLUMN registro_patronal char(11)
-- COLUMN rfc_empresa char(12)
SELECT '' AS marca, e.empresa, e.nombre_empresa, e.registro_patronal, e.rfc_empresa
FROM usuarios_empresas AS ue
INNER JOIN empresas AS e ON e.empresa = ue.empresa
INNER JOIN usuarios AS u ON u.usuario = ue.usuario AND u.activo = 1
WHERE ue.usuario = rtrim(@usuario)
ORDER BY e.empresa;
