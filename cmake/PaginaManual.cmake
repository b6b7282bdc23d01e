# Writes the manual page of quelvaro-cli from its own --help, so that the two
# never disagree.  cmake -DCLI=... -DOUT=quelvaro-cli.1 -DVERSION=... -P PaginaManual.cmake
execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc
                ENCODING UTF-8)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "quelvaro-cli --help failed (${rc})")
endif()
# troff: a backslash is written \e; a line may not start with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE "${OUT}" ".TH QUELVARO-CLI 1 \"\" \"Quelvaro ${VERSION}\" \"Quelvaro\"
.SH NOMBRE
quelvaro-cli \\- los reportes, hojas y correos de Quelvaro desde la línea de órdenes
.SH SINOPSIS
.B quelvaro-cli
[\\fIopciones\\fR] \\fIORDEN\\fR [\\fIargumentos\\fR]
.SH DESCRIPCIÓN
Cada botón de las carpetas de Quelvaro tiene aquí su orden: entra con el usuario de
\\fB\\-\\-usuario\\fR (la contraseña se lee de la variable QUELVARO_PASSWORD), revisa el
permiso del botón y escribe los reportes, hojas y archivos que se le piden. El estado de
salida es 0 sólo cuando todo se hizo; 1 cuando algo falló; 2 ante un uso incorrecto.
.SH AYUDA
.nf
${help}.fi
.SH ARCHIVOS
.TP
.I config.ini
en la carpeta de trabajo (\\fB\\-\\-dir\\fR): el servidor y la base de datos.
.TP
.I /usr/share/quelvaro
plantillas de reportes (FReports), scripts de actualización (ActualDB) y la
configuración de la base de demostración.
")
