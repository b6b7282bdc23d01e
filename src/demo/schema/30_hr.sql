-- Tables of the demo database: hr area.
--
-- What human resources keeps beyond the payroll: the personal data of each
-- person (by social security number), the salary type and Infonavit credit
-- terms of each employment, a few earlier employments in another of the
-- companies, languages, schooling and courses, the training catalogue, job
-- applications and equipment in custody, the chart kind of the
-- indicators, and the employees' accounts of the self-service site.
--
-- The indicators themselves are not stored: the procedures compute them from
-- the IMSS movements, incidents and payroll lines of the payroll area.

-- One row per person of empleados (and of rh_empleos_anteriores).
CREATE TABLE rh_personas (
    afiliacion        char(11)    NOT NULL PRIMARY KEY,
    domicilio         varchar(60) NOT NULL, -- street and number
    colonia           varchar(40) NOT NULL,
    poblacion         varchar(40) NOT NULL,
    codigo_postal     int         NOT NULL,
    telefono          varchar(15) NOT NULL,
    estado_nacimiento varchar(30) NOT NULL, -- from the CURP
    padre             varchar(80) NOT NULL,
    madre             varchar(80) NOT NULL
);

-- One row per employee of empleados. Infonavit columns are NULL without a
-- credit (empleados.credito_infonavit); the payroll's discount, concept 203,
-- is the percentage of the integrated wage, its first one infonavit_inicio
-- (or the credit is older than the payroll kept here).
CREATE TABLE rh_empleados (
    empresa                 int          NOT NULL,
    codigo                  int          NOT NULL,
    tipo_salario            varchar(10)  NOT NULL, -- Fijo, or Mixto when overtime is paid
    infonavit_tipo          varchar(15),           -- Porcentaje
    infonavit_porcentaje    decimal(5,2),
    infonavit_otorgamiento  date,
    infonavit_inicio        date,                  -- first discount
    infonavit_amortizacion_cent integer,           -- monthly, at the current integrated wage
    PRIMARY KEY (empresa, codigo)
);

-- Employments of a few people in another company, ended before the payroll
-- years (no receipts or IMSS movements of the payroll area belong to them).
-- Codes from 9001 on, apart from the codes of empleados.
CREATE TABLE rh_empleos_anteriores (
    empresa            int          NOT NULL,
    codigo             int          NOT NULL,
    afiliacion         char(11)     NOT NULL, -- the person's number in empleados
    tipo_nomina        int          NOT NULL,
    centro             int          NOT NULL,
    departamento       int          NOT NULL,
    horario            int          NOT NULL,
    puesto             varchar(40)  NOT NULL,
    sindicalizado      bit          NOT NULL,
    tipo_salario       varchar(10)  NOT NULL,
    fecha_ingreso      date         NOT NULL,
    fecha_baja         date         NOT NULL,
    fecha_aviso_alta   date         NOT NULL, -- when IMSS was told
    fecha_aviso_baja   date         NOT NULL,
    motivo_baja        char(1)      NOT NULL, -- motivos_baja
    sueldo_diario_cent integer      NOT NULL,
    sdi_cent           integer      NOT NULL,
    PRIMARY KEY (empresa, codigo)
);
CREATE INDEX rh_empleos_anteriores_afiliacion ON rh_empleos_anteriores (afiliacion);

-- Languages besides Spanish; habla, escribe, lee in percent.
CREATE TABLE rh_idiomas (
    afiliacion  char(11)    NOT NULL,
    idioma      varchar(30) NOT NULL,
    habla       int         NOT NULL,
    escribe     int         NOT NULL,
    lee         int         NOT NULL,
    instituto   varchar(60) NOT NULL,
    ayo_inicial int         NOT NULL,
    ayo_final   int         NOT NULL
);
CREATE INDEX rh_idiomas_afiliacion ON rh_idiomas (afiliacion);

CREATE TABLE rh_escolaridad (
    afiliacion   char(11)    NOT NULL,
    nivel        varchar(30) NOT NULL,
    especialidad varchar(60) NOT NULL,
    comprobante  varchar(20) NOT NULL,
    poblacion    varchar(40) NOT NULL,
    ayo_inicial  int         NOT NULL,
    ayo_final    int         NOT NULL
);
CREATE INDEX rh_escolaridad_afiliacion ON rh_escolaridad (afiliacion);

-- Courses taken during an employment.
CREATE TABLE rh_cursos (
    empresa      int          NOT NULL,
    codigo       int          NOT NULL,
    curso        varchar(60)  NOT NULL,
    calificacion decimal(5,2) NOT NULL,
    fecha        date         NOT NULL
);
CREATE INDEX rh_cursos_empleado ON rh_cursos (empresa, codigo);

-- The training catalogue of each company: the institutions and instructors it
-- registered and its courses, each given by an instructor, of so many hours a
-- person, at a cost for each day it is given. A course of rh_cursos is one of
-- its company's catalogue, registered before anyone took it.
CREATE TABLE capacitacion_instituciones (
    empresa        int         NOT NULL,
    institucion    int         NOT NULL,
    nombre         varchar(60) NOT NULL,
    fecha_registro date        NOT NULL,
    PRIMARY KEY (empresa, institucion)
);
CREATE TABLE capacitacion_instructores (
    empresa        int         NOT NULL,
    instructor     int         NOT NULL,
    nombre         varchar(60) NOT NULL,
    institucion    int         NOT NULL,
    fecha_registro date        NOT NULL,
    PRIMARY KEY (empresa, instructor)
);
CREATE TABLE capacitacion_cursos (
    empresa        int         NOT NULL,
    curso          varchar(60) NOT NULL,
    instructor     int         NOT NULL,
    horas          int         NOT NULL,
    costo_cent     integer     NOT NULL,
    fecha_registro date        NOT NULL,
    PRIMARY KEY (empresa, curso)
);

-- Job applications: registered on fecha; the applicant interviewed and
-- medically examined on those dates (NULL: never), in the month he applied.
CREATE TABLE rh_solicitudes (
    empresa          int          NOT NULL,
    solicitud        int          NOT NULL,
    nombre           varchar(100) NOT NULL,
    puesto           varchar(40)  NOT NULL,
    fecha            date         NOT NULL,
    fecha_entrevista date,
    fecha_examen     date,
    PRIMARY KEY (empresa, solicitud)
);

-- Equipment and material lent to an employee in custody, with its value;
-- fecha_devolucion NULL while it has not come back.
CREATE TABLE rh_resguardos (
    empresa          int         NOT NULL,
    resguardo        int         NOT NULL,
    codigo           int         NOT NULL,
    descripcion      varchar(60) NOT NULL,
    importe_cent     integer     NOT NULL,
    fecha_entrega    date        NOT NULL,
    fecha_devolucion date,
    PRIMARY KEY (empresa, resguardo)
);

-- The chart kind of the indicator chart per company (0: several companies
-- chosen): 1 pie, 2 lines, 3 bars, 4 points.
CREATE TABLE rhindicacng (
    empresa     int NOT NULL PRIMARY KEY,
    tipografica int NOT NULL
);

-- The employees' accounts of the self-service site: the password scrambled
-- as the program scrambles passwords (NULL: none assigned yet), and the
-- selection flag the employees page starts from: S to be given a password,
-- N not.
CREATE TABLE drelmo_empleados (
    empresa        int         NOT NULL,
    codigo         int         NOT NULL,
    password       varchar(30),
    fecha_password datetime,
    seleccionado   char(1)     NOT NULL,
    PRIMARY KEY (empresa, codigo)
);
