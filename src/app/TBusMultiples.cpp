/*
 * Lists the companies chosen under the session's key as one of three grids. All three grids are
 * built in the same rectangle, then FormInitialize shows only the one that matches tipo and fills
 * it from mdlEmpresa::obtenEmpresasDeConsulta(tipo). For any tipo other than "Empresa", "RP" or
 * "RFC", every grid stays hidden and no query runs. The caption follows the same tipo. "Salir" is
 * the only way out, because the system menu and close button are removed.
 */
#include "app/TBusMultiples.h"

#include "app/mdlEmpresa.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QPushButton>

namespace {

// Builds a grid column; an empty picture is passed through unchanged when none is given.
ArrayBrowseColumn column(const QString &header, int width, const QString &picture = QString())
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    return c;
}

// Every grid gets the same position and size (8, 4, 430 by 182), so the form relies on showing
// only one at a time.
ArrayBrowse *grid(QWidget *parent, const QString &name, const QList<ArrayBrowseColumn> &columns)
{
    auto *g = new ArrayBrowse(parent);
    g->setObjectName(name);
    FormKit::place(g, 8, 4, 430, 182);
    g->setRecordSelector(true);
    g->setGridLines(true, true);
    g->setHeaderHeight(36);
    g->setFilterBarVisible(true);
    g->setColumns(columns);
    return g;
}

// What the window lists, in the words of its user.
QString caption(const QString &tipo)
{
    // Only "RP" and "RFC" have their own wording; "Empresa" and any other value get the general
    // caption.
    if (tipo == QLatin1String("RP"))
        return QStringLiteral("Registros patronales de las empresas seleccionadas");
    if (tipo == QLatin1String("RFC"))
        return QStringLiteral("RFC de las empresas seleccionadas");
    return QStringLiteral("Empresas seleccionadas");
}

} // namespace

// m_tipo is set in the initialiser list because CreateForm already needs it for the caption.
TBusMultiples::TBusMultiples(const QString &tipo, QWidget *parent) : QDialog(parent), m_tipo(tipo)
{
    CreateForm();
    FormInitialize();
}

void TBusMultiples::CreateForm()
{
    setObjectName(QStringLiteral("TBusMultiples"));
    setModal(true);
    FormKit::FormSettings form;
    form.caption = caption(m_tipo);
    form.left = 423;
    form.top = 143;
    form.clientWidth = 455;
    form.clientHeight = 232;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);
    // No system menu: "Salir" closes it.
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    const QString number = QStringLiteral("Empresa");
    // The list holds number, the value asked for and a reference: each grid shows
    // what its kind needs.
    m_arrayEmpresa =
        grid(this, QStringLiteral("arrayEmpresa"),
             {column(number, 85, QStringLiteral("99999")), column(QStringLiteral("Nombre"), 195),
              column(QStringLiteral("Referencia"), 111)});
    m_arrayRP = grid(this, QStringLiteral("arrayRP"),
                     {column(number, 82, QStringLiteral("99999")),
                      column(QStringLiteral("Registro Patronal"), 177)});
    m_arrayRFC =
        grid(this, QStringLiteral("arrayRFC"),
             {column(number, 84, QStringLiteral("99999")), column(QStringLiteral("RFC"), 171)});

    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 332, 192, 100, 30);
    m_btnSalir->setCursor(Qt::ArrowCursor);
    FormKit::bind(m_btnSalir, this, &TBusMultiples::btnSalirClick);
}

void TBusMultiples::FormInitialize()
{
    // Used only for the single query below.
    const mdlEmpresa empresas;
    // Picks the grid for tipo; an unknown tipo gives null.
    ArrayBrowse *shown = m_tipo == QLatin1String("Empresa") ? m_arrayEmpresa
                         : m_tipo == QLatin1String("RP")    ? m_arrayRP
                         : m_tipo == QLatin1String("RFC")   ? m_arrayRFC
                                                            : nullptr;
    // Hides the two other grids, which would otherwise sit on top of the shown one in the shared
    // rectangle.
    for (ArrayBrowse *g : {m_arrayEmpresa, m_arrayRP, m_arrayRFC})
        g->setVisible(g == shown);
    // With a null grid nothing is queried, leaving an empty window with the general caption.
    if (shown)
        shown->setRows(empresas.obtenEmpresasDeConsulta(m_tipo));
}

void TBusMultiples::btnSalirClick()
{
    close();
}
