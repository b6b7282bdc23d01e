-- PROCEDURE updateConfiguraMail
-- Stores the mail settings, replacing those stored: the thirteen texts in
-- the order getConfiguraMail returns them.
-- PARAM @servidor varchar(80)
-- PARAM @mail varchar(80)
-- PARAM @puerto varchar(6)
-- PARAM @conCopiaPara varchar(2)
-- PARAM @mailUser varchar(80)
-- PARAM @mailPwd varchar(80)
-- PARAM @autenticacion varchar(2)
-- PARAM @tipoAutenticacion varchar(20)
-- PARAM @nombreMail varchar(80)
-- PARAM @puestoMail varchar(80)
-- PARAM @ssl varchar(2)
-- PARAM @tls varchar(2)
-- PARAM @mailRH varchar(80)
DELETE FROM configura_mail;
INSERT INTO configura_mail (servidor, mail, puerto, con_copia, mail_user, mail_pwd,
                            autenticacion, tipo_autenticacion, nombre_mail, puesto_mail, ssl,
                            tls, mail_rh)
VALUES (coalesce(@servidor, ''), coalesce(@mail, ''), coalesce(@puerto, ''),
        coalesce(@conCopiaPara, ''), coalesce(@mailUser, ''), coalesce(@mailPwd, ''),
        coalesce(@autenticacion, ''), coalesce(@tipoAutenticacion, ''),
        coalesce(@nombreMail, ''), coalesce(@puestoMail, ''), coalesce(@ssl, ''),
        coalesce(@tls, ''), coalesce(@mailRH, ''));
