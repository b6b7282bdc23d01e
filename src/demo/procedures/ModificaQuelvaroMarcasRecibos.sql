-- PROCEDURE ModificaQuelvaroMarcasRecibos
-- Sets one mark of a receipt's CFDI: "xmlDescargado" (its XML was shown),
-- "descargado" (its PDF was opened), "impreso" or "enviado". Another name
-- changes nothing.
-- PARAM @empresa int
-- PARAM @codigo int
-- PARAM @nomina varchar(3)
-- PARAM @periodo int
-- PARAM @ayo int
-- PARAM @columna varchar(20)
UPDATE recibos_cfdi
SET xmlDescargado = CASE WHEN @columna = 'xmlDescargado' THEN 1 ELSE xmlDescargado END,
    descargado = CASE WHEN @columna = 'descargado' THEN 1 ELSE descargado END,
    impreso = CASE WHEN @columna = 'impreso' THEN 1 ELSE impreso END,
    enviado = CASE WHEN @columna = 'enviado' THEN 1 ELSE enviado END
WHERE empresa = @empresa
  AND codigo = @codigo
  AND nomina = trim(@nomina)
  AND periodo = @periodo
  AND ayo_operacion = @ayo
  AND @columna IN ('xmlDescargado', 'descargado', 'impreso', 'enviado');
