-- Tables of the demo database: session area.
--
-- The accounts, permissions and password policy that the payroll database
-- keeps for the programs of its maker, the companies each user may see, the
-- report header of the corporation, the activity log, and the options and
-- access log of the employees' self-service site.
--
-- Passwords are stored scrambled, exactly as the program scrambles them
-- before it sends them; user names compare without regard to case, as the
-- server's default collation compares them.

CREATE TABLE usuarios (
    usuario        varchar(30) NOT NULL PRIMARY KEY COLLATE NOCASE,
    descripcion    varchar(60) NOT NULL,
    password       varchar(30) NOT NULL, -- scrambled
    perfil         varchar(20) NOT NULL,
    email          varchar(80) NOT NULL,
    fecha_password datetime    NOT NULL, -- when the password was last set
    activo         bit         NOT NULL
);

-- The programs each user may log in to, by system code ("QV" is this one).
CREATE TABLE usuarios_sistemas (
    usuario varchar(30) NOT NULL COLLATE NOCASE,
    sistema char(2)     NOT NULL,
    PRIMARY KEY (usuario, sistema)
);

-- One row per granted permission: system code, block letter, option code.
CREATE TABLE usuarios_permisos (
    sistema char(2)     NOT NULL,
    usuario varchar(30) NOT NULL COLLATE NOCASE,
    bloque  char(1)     NOT NULL,
    opcion  varchar(5)  NOT NULL,
    PRIMARY KEY (sistema, usuario, bloque, opcion)
);

-- The companies each user may see.
CREATE TABLE usuarios_empresas (
    usuario varchar(30) NOT NULL COLLATE NOCASE,
    empresa int         NOT NULL,
    PRIMARY KEY (usuario, empresa)
);

-- The password policy: one row.
CREATE TABLE politica_passwords (
    longitud_minima    int NOT NULL, -- characters
    rotacion           int NOT NULL, -- how many earlier passwords are barred
    numeros_requeridos int NOT NULL, -- digits a password must hold
    dias_vigencia      int NOT NULL  -- days a new password is valid
);

-- Every password a user was given, scrambled, the latest last.
CREATE TABLE historial_passwords (
    usuario  varchar(30) NOT NULL COLLATE NOCASE,
    password varchar(30) NOT NULL,
    fecha    datetime    NOT NULL
);

-- Activity log of the maker's programs.
CREATE TABLE bitacora (
    empresa  int         NOT NULL,
    fecha    datetime    NOT NULL,
    hora     varchar(8)  NOT NULL,
    funcion  varchar(10) NOT NULL,
    opcion   varchar(10) NOT NULL,
    usuario  varchar(30) NOT NULL,
    clave    varchar(20) NOT NULL,
    regpat   varchar(15) NOT NULL,
    sistema  char(2)     NOT NULL
);

-- The report header printed when several companies are chosen; record 1.
CREATE TABLE encabezados_reportes (
    encabezado        int         NOT NULL PRIMARY KEY,
    nombre_empresa    varchar(70) NOT NULL,
    rfc               varchar(15) NOT NULL,
    registro_patronal varchar(15) NOT NULL
);

-- Options of the employees' self-service site: one row.
CREATE TABLE drelmo_opciones (
    todas_empresas char(1) NOT NULL, -- S: information of every company, N: of the active one
    autoriza       char(1) NOT NULL  -- A: vacations through the payroll system, O: another module
);

-- Accesses of the employees to the self-service site.
CREATE TABLE drelmo_accesos (
    empresa      int         NOT NULL,
    codigo       int         NOT NULL,
    fecha        datetime    NOT NULL,
    accion       varchar(40) NOT NULL,
    direccion_ip varchar(15) NOT NULL
);
CREATE INDEX drelmo_accesos_fecha ON drelmo_accesos (fecha);
