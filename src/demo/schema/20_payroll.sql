-- Tables of the demo database: payroll area.
--
-- What the payroll system has computed and paid: the concept catalogue, the
-- receipts of every closed period with their lines by concept, the incidents,
-- the IMSS movements (the salary history), the monthly IMSS settlement, the
-- CFDI of the receipts and their marks, the users' entries into the maker's
-- systems and the mail settings. Money in centavos, as in schema.sql.
--
-- Payroll kinds (the "nomina" of a receipt): ORD ordinary payroll, FIN
-- settlement of a leaver, VAC vacations paid apart, VAL grocery vouchers, PTU
-- profit sharing, AGI year-end bonus, FDO savings fund, OTR other payrolls.
-- AGI and FDO are paid in the special payroll type 6; the others in the
-- employee's own payroll type.

-- What the payroll system keeps of each employee beyond the base columns.
ALTER TABLE empleados ADD COLUMN departamento int;          -- departamentos.departamento
ALTER TABLE empleados ADD COLUMN horario int;               -- horarios.horario
ALTER TABLE empleados ADD COLUMN supervisor int;            -- code of the supervisor; NULL for the director
ALTER TABLE empleados ADD COLUMN fecha_antiguedad date;     -- seniority recognised from
ALTER TABLE empleados ADD COLUMN email_recibos varchar(80); -- where receipts are mailed: NULL or '' for some
ALTER TABLE empleados ADD COLUMN credito_infonavit varchar(10); -- NULL without a housing credit
ALTER TABLE empleados ADD COLUMN cotiza_imss bit;           -- 0: paid without IMSS registration
ALTER TABLE empleados ADD COLUMN en_nomina bit;             -- 0: not paid through this payroll
ALTER TABLE empleados ADD COLUMN mano_obra char(1);         -- D direct, I indirect labour
ALTER TABLE empleados ADD COLUMN vales_cent integer;        -- monthly grocery vouchers

ALTER TABLE empresas ADD COLUMN tasa_isn decimal(5,2);      -- state payroll tax, percent
ALTER TABLE empresas ADD COLUMN clase_riesgo varchar(3);    -- IMSS work-risk class, I to V

CREATE TABLE departamentos (
    empresa      int         NOT NULL,
    departamento int         NOT NULL,
    descripcion  varchar(40) NOT NULL,
    centro       int         NOT NULL,
    PRIMARY KEY (empresa, departamento)
);

CREATE TABLE horarios (
    empresa     int          NOT NULL,
    horario     int          NOT NULL,
    descripcion varchar(40)  NOT NULL,
    entrada     varchar(5)   NOT NULL,
    salida      varchar(5)   NOT NULL,
    horas_dia   decimal(4,2) NOT NULL,
    PRIMARY KEY (empresa, horario)
);

-- Payroll concepts. tipo: P earning, D deduction, O employer provision, I
-- incident (days not paid, informative). clave_sat: the CFDI payroll
-- complement's TipoPercepcion / TipoDeduccion.
CREATE TABLE conceptos (
    concepto           int         NOT NULL PRIMARY KEY,
    descripcion        varchar(40) NOT NULL,
    tipo               char(1)     NOT NULL,
    clave_sat          char(3)     NOT NULL,
    cuenta             varchar(12) NOT NULL, -- account of the voucher: expense or liability
    descripcion_cuenta varchar(50) NOT NULL,
    cuenta_pasivo      varchar(12) NOT NULL  -- provisions: the liability credited; '' otherwise
);

-- Minimum wage and UMA of each year, daily, in centavos.
CREATE TABLE salarios_minimos (
    ayo                 int     NOT NULL PRIMARY KEY,
    salario_minimo_cent integer NOT NULL,
    uma_cent            integer NOT NULL
);

CREATE TABLE motivos_baja (
    motivo      char(1)     NOT NULL PRIMARY KEY,
    descripcion varchar(40) NOT NULL
);

-- One receipt: one employee in one period of one payroll kind. Totals are the
-- sums of its lines: percepciones of tipo P, deducciones of tipo D,
-- provisiones of tipo O; neto = percepciones - deducciones.
CREATE TABLE recibos (
    empresa            int          NOT NULL,
    tipo_nomina        int          NOT NULL,
    ayo_operacion      int          NOT NULL,
    periodo            int          NOT NULL,
    nomina             char(3)      NOT NULL,
    codigo             int          NOT NULL,
    mes_operacion      int          NOT NULL,
    fecha_inicio       date         NOT NULL,
    fecha_fin          date         NOT NULL,
    fecha_pago         date         NOT NULL,
    dias_pagados       decimal(5,2) NOT NULL,
    sueldo_diario_cent integer      NOT NULL, -- in effect in the period
    sdi_cent           integer      NOT NULL,
    sueldo_cent        integer      NOT NULL, -- concept 1
    percepciones_cent  integer      NOT NULL,
    deducciones_cent   integer      NOT NULL,
    isr_cent           integer      NOT NULL, -- concept 201
    imss_cent          integer      NOT NULL, -- concept 202
    provisiones_cent   integer      NOT NULL,
    neto_cent          integer      NOT NULL,
    PRIMARY KEY (empresa, tipo_nomina, ayo_operacion, periodo, nomina, codigo)
);
CREATE INDEX recibos_empleado ON recibos (empresa, codigo);

-- The lines of the receipts by concept. unidades: days or hours.
-- gravado_cent: the taxable part of an earning (the rest is exempt).
CREATE TABLE nomina_lineas (
    empresa       int          NOT NULL,
    tipo_nomina   int          NOT NULL,
    ayo_operacion int          NOT NULL,
    periodo       int          NOT NULL,
    nomina        char(3)      NOT NULL,
    codigo        int          NOT NULL,
    concepto      int          NOT NULL,
    unidades      decimal(7,2) NOT NULL,
    importe_cent  integer      NOT NULL,
    gravado_cent  integer      NOT NULL,
    PRIMARY KEY (empresa, tipo_nomina, ayo_operacion, periodo, nomina, codigo, concepto)
);

-- Incidents, one row per period they fall in. concepto: 30 vacations, 108
-- absence, 109 general illness, 110 work risk, 111 maternity.
CREATE TABLE incidencias (
    empresa       int         NOT NULL,
    codigo        int         NOT NULL,
    concepto      int         NOT NULL,
    fecha_inicio  date        NOT NULL,
    dias          int         NOT NULL,
    tipo_nomina   int         NOT NULL,
    ayo_operacion int         NOT NULL,
    periodo       int         NOT NULL,
    mes_operacion int         NOT NULL,
    justificacion varchar(60) NOT NULL
);
CREATE INDEX incidencias_empleado ON incidencias (empresa, codigo);

-- IMSS movements: A hire, B leaving, MS salary change, RI re-entry. The
-- salary history of every employee; the latest movement holds the base
-- table's current wage. cambia_sueldo 0: an SDI correction that leaves the
-- wage as it was. fecha_aviso: when IMSS was told.
CREATE TABLE movimientos_imss (
    empresa               int        NOT NULL,
    codigo                int        NOT NULL,
    fecha                 date       NOT NULL,
    movimiento            varchar(2) NOT NULL,
    sueldo_diario_cent    integer    NOT NULL,
    sdi_cent              integer    NOT NULL,
    sueldo_anterior_cent  integer    NOT NULL, -- 0 for a hire
    sdi_anterior_cent     integer    NOT NULL,
    cambia_sueldo         bit        NOT NULL,
    motivo_baja           char(1),             -- motivos_baja, for B
    fecha_aviso           date       NOT NULL
);
CREATE INDEX movimientos_imss_empleado ON movimientos_imss (empresa, codigo, fecha);

-- The monthly IMSS settlement: days contributed and the SDI it used.
CREATE TABLE liquidacion_imss (
    empresa         int     NOT NULL,
    ayo             int     NOT NULL,
    mes             int     NOT NULL,
    codigo          int     NOT NULL,
    dias_cotizados  int     NOT NULL,
    ausencias       int     NOT NULL,
    incapacidades   int     NOT NULL,
    sueldo_diario_cent integer NOT NULL, -- the wage in effect at the end of the month
    sdi_cent        integer NOT NULL,        -- the SDI the settlement used, up to 25 UMA
    PRIMARY KEY (empresa, ayo, mes, codigo)
);

-- The CFDI of a receipt (its XML and PDF are built from the receipt when
-- asked for) and its marks.
CREATE TABLE recibos_cfdi (
    empresa        int      NOT NULL,
    tipo_nomina    int      NOT NULL,
    ayo_operacion  int      NOT NULL,
    periodo        int      NOT NULL,
    nomina         char(3)  NOT NULL,
    codigo         int      NOT NULL,
    uuid           char(36) NOT NULL,
    fecha_timbrado datetime NOT NULL,
    impreso        bit      NOT NULL,
    descargado     bit      NOT NULL,
    xmlDescargado  bit      NOT NULL,
    enviado        bit      NOT NULL,
    PRIMARY KEY (empresa, tipo_nomina, ayo_operacion, periodo, nomina, codigo)
);
CREATE INDEX recibos_cfdi_empleado ON recibos_cfdi (empresa, codigo, ayo_operacion, periodo);

-- The entries of the users into the maker's systems, one row each (sistema
-- CA training, NO payroll, RH human resources, US users); funcion: what the
-- user does. The executive summary counts them by month.
CREATE TABLE accesos_sistemas (
    empresa int         NOT NULL,
    usuario varchar(20) NOT NULL,
    funcion varchar(20) NOT NULL,
    sistema char(2)     NOT NULL,
    fecha   datetime    NOT NULL
);
CREATE INDEX accesos_sistemas_fecha ON accesos_sistemas (empresa, fecha);

-- The mail settings: one row, texts as the mail settings form stores them.
CREATE TABLE configura_mail (
    servidor          varchar(80) NOT NULL,
    mail              varchar(80) NOT NULL,
    puerto            varchar(6)  NOT NULL,
    con_copia         varchar(2)  NOT NULL, -- Si / No
    mail_user         varchar(80) NOT NULL,
    mail_pwd          varchar(80) NOT NULL,
    autenticacion     varchar(2)  NOT NULL, -- Si / No
    tipo_autenticacion varchar(20) NOT NULL,
    nombre_mail       varchar(80) NOT NULL,
    puesto_mail       varchar(80) NOT NULL,
    ssl               varchar(2)  NOT NULL, -- Si / No
    tls               varchar(2)  NOT NULL, -- Si / No
    mail_rh           varchar(80) NOT NULL
);
