#pragma once

// What the executive payroll summary prints: the operating period fixed when
// the page opens and the section of a "Ver año" link, or the whole summary of
// the print button. A year or month of 0 stands for the operating month the
// database gives (as the page opens).
struct ParametrosInformeEjecutivoNomina
{
    enum class Seccion { Todo, Mopers, Integracion, PagosYDescuentos, Trabajadores, Variables };

    int year = 0;
    int mes = 0;
    Seccion seccion = Seccion::Todo;

    bool operator==(const ParametrosInformeEjecutivoNomina &) const = default;
};
