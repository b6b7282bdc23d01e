-- PROCEDURE ModificaAdminDrelmoPassword
-- Gives a self-service password to the employees @cCodigos names, among the
-- companies chosen under the temporary key, and clears their selection flag.
-- Employee codes repeat across companies (every company has a 1001), so each
-- employee is named by company and code, "empresa:codigo", both plain
-- integers, joined by commas: "1:1001,1:2231,3:40018". A bare code ("1001")
-- names an employee only while one company is chosen; with several it could be
-- anyone's and changes nobody. @cNewPwd is the new password already scrambled
-- by the program, stored as it comes; the text 'Null' asks for each
-- employee's RFC as password, stored scrambled the same way (the character at
-- 1-based position n shifted by 10 - (n mod 3)), so that no password is ever
-- kept in clear.
-- PARAM @cCodigos varchar(max)
-- PARAM @cNewPwd varchar(30)
-- PARAM @llave int
CREATE TEMP TABLE elegidos AS
SELECT e.empresa, e.codigo, trim(e.rfc) AS rfc
FROM empleados AS e
INNER JOIN tmpAccesoQuelvaro AS a ON a.empresa = e.empresa AND a.llave = @llave
WHERE instr(',' || replace(@cCodigos, ' ', '') || ',',
            ',' || e.empresa || ':' || e.codigo || ',') > 0
   OR (instr(',' || replace(@cCodigos, ' ', '') || ',', ',' || e.codigo || ',') > 0
       AND (SELECT count(DISTINCT empresa) FROM tmpAccesoQuelvaro WHERE llave = @llave) = 1);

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
