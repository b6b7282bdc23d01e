-- PROCEDURE ModificaAdminDrelmoPassword
-- Gives a self-service password to the employees whose codes @cCodigos lists
-- (plain integers joined by commas, "1001,2231,40018"), in every company
-- chosen under the temporary key, and clears their selection flag. Codes
-- repeat across companies (every company has a 1001), so a caller that means
-- one company's employees passes a key that names that company alone.
-- @cNewPwd is the new password already scrambled by the program, stored as it
-- comes; the text 'Null' asks for each employee's RFC as password, stored
-- scrambled the same way (the character at 1-based position n shifted by
-- 10 - (n mod 3)), so that no password is ever kept in clear. Returns no rows;
-- the server's count of rows changed is the employees given the password.
-- PARAM @cCodigos varchar(max)
-- PARAM @cNewPwd varchar(30)
-- PARAM @llave int
CREATE TEMP TABLE elegidos AS
SELECT e.empresa, e.codigo, trim(e.rfc) AS rfc
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
WHERE instr(',' || replace(@cCodigos, ' ', '') || ',', ',' || e.codigo || ',') > 0;

CREATE TEMP TABLE claves AS
WITH RECURSIVE letras(empresa, codigo, n, clave) AS (
    SELECT empresa, codigo, 0, '' FROM elegidos
    UNION ALL
    SELECT l.empresa, l.codigo, l.n + 1,
           l.clave || char((unicode(substr(x.rfc, l.n + 1, 1)) + 10 - (l.n + 1) % 3) % 256)
    FROM letras AS l
    INNER JOIN elegidos AS x ON x.empresa = l.empresa AND x.codigo = l.codigo
    WHERE l.n < length(x.rfc)
)
SELECT l.empresa, l.codigo,
       CASE WHEN upper(@cNewPwd) = 'NULL' THEN l.clave ELSE @cNewPwd END AS clave
FROM letras AS l
INNER JOIN elegidos AS x ON x.empresa = l.empresa AND x.codigo = l.codigo
WHERE l.n = length(x.rfc);

INSERT OR REPLACE INTO drelmo_empleados (empresa, codigo, password, fecha_password, seleccionado)
SELECT empresa, codigo, clave, datetime('now', 'localtime'), 'N'
FROM claves;
