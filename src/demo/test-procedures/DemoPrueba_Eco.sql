-- PROCEDURE DemoPrueba_Eco
-- For the tests of the demo backend: hands its arguments back as one row,
-- typed by the header, so that binding by position and by name, defaults,
-- dates, logical values, decimals and fixed-width text can be checked.
-- PARAM @numero int
-- PARAM @texto varchar(20)
-- PARAM @fecha datetime = '20240131'
-- PARAM @bandera bit = 1
-- PARAM @importe decimal(12,2) = NULL
-- PARAM @clave char(5) = 'AB'
-- COLUMN numero int
-- COLUMN texto varchar(20)
-- COLUMN fecha datetime
-- COLUMN dia date
-- COLUMN bandera bit
-- COLUMN importe decimal(12,2)
-- COLUMN clave char(5)
SELECT @numero AS numero,
       @texto AS texto,
       @fecha AS fecha,
       date(@fecha) AS dia,
       @bandera AS bandera,
       @importe AS importe,
       @clave AS clave;
