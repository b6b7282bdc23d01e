-- The demo payroll database, in SQLite, with the tables and column names of
-- the payroll database that the program reads.
--
-- Column types are written as the payroll database declares them: the demo
-- backend turns a declared type into the type letter and size of the column
-- descriptor and into the value type (char(n) padded to n, bit as a logical,
-- date and datetime as dates).
--
-- Money is stored as whole centavos in integer columns whose names end in
-- "_cent", so that every sum is exact; procedures divide by 100.0 only when
-- they hand an amount out, declared decimal(p,2) in their headers.
--
-- Dates are ISO text: date "yyyy-MM-dd", datetime "yyyy-MM-dd HH:mm:ss".

CREATE TABLE empresas (
    empresa           int          NOT NULL PRIMARY KEY,
    nombre_empresa    varchar(60)  NOT NULL,
    rfc_empresa       char(12)     NOT NULL,
    registro_patronal char(11)     NOT NULL,
    ayo_operacion     int          NOT NULL, -- current operating year
    mes_operacion     int          NOT NULL, -- current operating month
    domicilio         varchar(80)  NOT NULL,
    ciudad            varchar(40)  NOT NULL,
    estado            varchar(30)  NOT NULL,
    codigo_postal     char(5)      NOT NULL
);

-- The companies a session chose, under its temporary key.
CREATE TABLE tmpAccesoQuelvaro (
    llave   int NOT NULL,
    empresa int NOT NULL,
    PRIMARY KEY (llave, empresa)
);

CREATE TABLE tipos_nomina (
    tipo_nomina  int         NOT NULL PRIMARY KEY,
    descripcion  varchar(20) NOT NULL,
    dias_periodo int         NOT NULL -- 0 for the special payrolls
);

CREATE TABLE centros_costo (
    empresa     int         NOT NULL,
    centro      int         NOT NULL,
    descripcion varchar(40) NOT NULL,
    PRIMARY KEY (empresa, centro)
);

-- Payroll periods of each company and payroll type; the last period of the
-- current operating month is the open one.
CREATE TABLE periodos (
    empresa       int  NOT NULL,
    tipo_nomina   int  NOT NULL,
    ayo_operacion int  NOT NULL,
    periodo       int  NOT NULL,
    mes_operacion int  NOT NULL,
    fecha_inicio  date NOT NULL,
    fecha_fin     date NOT NULL,
    fecha_pago    date NOT NULL,
    cerrado       bit  NOT NULL,
    PRIMARY KEY (empresa, tipo_nomina, ayo_operacion, periodo)
);

CREATE TABLE empleados (
    empresa            int          NOT NULL,
    codigo             int          NOT NULL,
    nombres            varchar(40)  NOT NULL,
    apellido_paterno   varchar(30)  NOT NULL,
    apellido_materno   varchar(30)  NOT NULL,
    nombre             varchar(100) NOT NULL, -- "PATERNO MATERNO NOMBRES"
    sexo               char(1)      NOT NULL, -- H or M
    fecha_nacimiento   date         NOT NULL,
    rfc                char(13)     NOT NULL,
    curp               char(18)     NOT NULL,
    afiliacion         char(11)     NOT NULL, -- social security number
    tipo_nomina        int          NOT NULL,
    centro             int          NOT NULL,
    puesto             varchar(40)  NOT NULL,
    sindicalizado      bit          NOT NULL,
    fecha_ingreso      date         NOT NULL,
    fecha_baja         date,
    activo             bit          NOT NULL,
    sueldo_diario_cent integer      NOT NULL,
    sdi_cent           integer      NOT NULL, -- integrated daily wage
    email              varchar(80)  NOT NULL,
    PRIMARY KEY (empresa, codigo)
);
CREATE INDEX empleados_tipo ON empleados (empresa, tipo_nomina);
