#pragma once

// What the executive summary of users, HR and training prints: the operating
// period fixed when the page opens (0: the one the database gives) and the
// section of a "Ver año" link, or the whole summary of the print button.
struct ParametrosInformeEjecutivoOtros
{
    enum class Seccion { Todo, Usuarios, RH, Capa, TopNomina, TopUsuarios, TopRH, TopCapa };

    int year = 0;
    int mes = 0;
    Seccion seccion = Seccion::Todo;

    bool operator==(const ParametrosInformeEjecutivoOtros &) const = default;
};
