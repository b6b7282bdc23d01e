-- PROCEDURE getConfiguraMail
-- The mail settings: one row of thirteen texts, or none when nothing is
-- stored. Flags are "Si" or "No".
--   1 servidor, 2 mail (sender), 3 puerto, 4 con_copia (copy to the sender),
--   5 mail_user, 6 mail_pwd, 7 autenticacion (required), 8 tipo_autenticacion,
--   9 nombre_mail (signature), 10 puesto_mail (signer's position), 11 ssl,
--  12 tls (STARTTLS), 13 mail_rh (the HR contact)
-- COLUMN servidor varchar(80)
-- COLUMN mail varchar(80)
-- COLUMN puerto varchar(6)
-- COLUMN con_copia varchar(2)
-- COLUMN mail_user varchar(80)
-- COLUMN mail_pwd varchar(80)
-- COLUMN autenticacion varchar(2)
-- COLUMN tipo_autenticacion varchar(20)
-- COLUMN nombre_mail varchar(80)
-- COLUMN puesto_mail varchar(80)
-- COLUMN ssl varchar(2)
-- COLUMN tls varchar(2)
-- COLUMN mail_rh varchar(80)
SELECT servidor, mail, puerto, con_copia, mail_user, mail_pwd, autenticacion,
       tipo_autenticacion, nombre_mail, puesto_mail, ssl, tls, mail_rh
FROM configura_mail
LIMIT 1;
