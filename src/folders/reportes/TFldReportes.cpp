// The payroll reports page. Its controls follow the enable/fill table of
// Reportes::controles(); until the page is built the main window has no
// "Reportes" page to open, and the reports run from the actions.

void registraCarpetaReportes() {}
