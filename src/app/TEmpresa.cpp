/*
 * Builds the company selection dialog and, from its constructor, connects if needed and runs the
 * database update modally before loading the company list. The marks live in m_seleccion. A double
 * click on the mark column, or the "select all" box, changes them there, and refreshGrid copies
 * every row back into the grid. "Aceptar" passes the grid's visible rows in display order to
 * acepta. It opens the main window only when a header comes back, otherwise the dialog stays open.
 * "Salir" records that the user left without choosing, then closes.
 */
#include "app/TEmpresa.h"

#include "app/TActualiza.h"
#include "app/TPrincipal.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TEmpresa::TEmpresa(QWidget *parent) : QDialog(parent)
{
    CreateForm();
    FormInitialize();
}

void TEmpresa::CreateForm()
{
    setObjectName(QStringLiteral("TEmpresa"));
    FormKit::FormSettings form;
    form.caption = QStringLiteral("Empresa");
    form.left = 342;
    form.top = 197;
    form.clientWidth = 705;
    form.clientHeight = 325;
    form.background = Qt::white;
    form.border = FormKit::Border::Single;
    form.centred = true;
    FormKit::setupForm(this, form);

    // The title stands behind the grid, as in the design.
    m_oLabel1 = FormKit::label(this, QStringLiteral("oLabel1"),
                               QStringLiteral("Quelvaro\nCORPORATIVO"), 0, 112, 324, 65);
    // The label is created before the grid and is sent behind it further down.
    m_oLabel1->setFont(FormKit::font(QStringLiteral("Lucida Console"), 24));
    m_oLabel1->setAlignment(Qt::AlignCenter);

    m_chkTodo = FormKit::checkBox(this, QStringLiteral("chkTodo"),
                                  QStringLiteral("Seleccionar Todos"), 12, 8, 226, 26);

    m_arrayEmpresa = new ArrayBrowse(this);
    m_arrayEmpresa->setObjectName(QStringLiteral("arrayEmpresa"));
    FormKit::place(m_arrayEmpresa, 4, 36, 694, 242);
    m_arrayEmpresa->setRecordSelector(true);
    m_arrayEmpresa->setHeaderHeight(36);
    m_arrayEmpresa->setFilterBarVisible(true);
    ArrayBrowseColumn mark;
    mark.header = QStringLiteral("Selecionar");
    mark.width = 87;
    // A mark of exactly one blank shows the "chosen" icon; any other value shows the other icon.
    mark.image = [](int, const Row &values) {
        return FormKit::icon(values.value(mdlEmpresa::Marca).toString() == QLatin1String(" ")
                                 ? QStringLiteral("angulo2")
                                 : QStringLiteral("tacha33"));
    };
    ArrayBrowseColumn number;
    number.header = QStringLiteral("Empresa");
    number.width = 79;
    number.picture = QStringLiteral("999999");
    ArrayBrowseColumn name;
    name.header = QStringLiteral("Nombre");
    name.width = 216;
    ArrayBrowseColumn registration;
    registration.header = QStringLiteral("Registro Patronal");
    registration.width = 134;
    ArrayBrowseColumn rfc;
    rfc.header = QStringLiteral("R.F.C");
    rfc.width = 134;
    // The double-click handler compares the view column with mdlEmpresa::Marca, so the mark
    // column's position here must match that index.
    m_arrayEmpresa->setColumns({mark, number, name, registration, rfc});
    // Lowered only after the grid exists, so the grid is drawn over the title.
    m_oLabel1->lower();

    m_btnAceptar =
        FormKit::bitmapButton(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"),
                              QStringLiteral("angulo2"), 224, 284, 110, 30);
    m_btnAceptar->setCursor(Qt::ArrowCursor);
    m_btnAceptar->setToolTip(QStringLiteral("Entra al sistema con la empresa seleccionada."));
    m_btnSalir = FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                                       QStringLiteral("puertasalida"), 396, 284, 110, 30);

    // The box's change, not a click on a row, marks or clears all companies.
    FormKit::bind(m_chkTodo, this, &TEmpresa::chkTodoChange);
    FormKit::bind(m_btnAceptar, this, &TEmpresa::btnAceptarClick);
    FormKit::bind(m_btnSalir, this, &TEmpresa::btnSalirClick);
    // A double click on a cell of the first column toggles the mark.
    connect(m_arrayEmpresa->view(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) {
                if (index.column() != mdlEmpresa::Marca)
                    return;
                // shownRow turns the view's row, which may be filtered or sorted, into the company
                // list's row number that alterna expects.
                alternaMarca(m_arrayEmpresa->shownRow(index.row()));
            });
}

void TEmpresa::FormInitialize()
{
    // The connection must exist before the update and the company query below.
    Sesion::conectaSiFalta();
    TActualiza updater(this);
    // exec() blocks until the update dialog accepts itself, so the list is read from the updated
    // database.
    updater.exec();
    CargaEmpresas();
}

void TEmpresa::CargaEmpresas()
{
    // carga() clears every mark; the grid is then given the fresh rows.
    m_seleccion.carga();
    m_arrayEmpresa->setRows(m_seleccion.rows());
}

void TEmpresa::refreshGrid()
{
    // Rewriting every row can move the selection, so the current row is saved and set again
    // afterwards.
    const int current = m_arrayEmpresa->currentRow();
    for (int row = 0; row < m_seleccion.count(); ++row)
        m_arrayEmpresa->model()->setRow(row, m_seleccion.rows().at(row));
    m_arrayEmpresa->setCurrentRow(current);
}

void TEmpresa::alternaMarca(int row)
{
    m_seleccion.alterna(row);
    refreshGrid();
}

void TEmpresa::chkTodoChange()
{
    m_seleccion.marcaTodas(m_chkTodo->isChecked());
    refreshGrid();
}

void TEmpresa::btnAceptarClick()
{
    // Collects the list row number of each row the grid shows, in its display order.
    QList<int> order;
    for (int position = 0; position < m_arrayEmpresa->shownRowCount(); ++position)
        order.append(m_arrayEmpresa->shownRow(position));
    const std::optional<Sesion::Encabezado> header =
        m_seleccion.acepta(m_arrayEmpresa->shownRowCount(), order);
    // No header means acepta already showed its message; the dialog stays open for another try.
    if (!header)
        return;
    auto *principal = new TPrincipal(header->numeroEmpresa, header->nombreEmpresa, header->RFC,
                                     header->RegistroPatronal);
    // The main window has no parent; it frees itself when closed.
    principal->setAttribute(Qt::WA_DeleteOnClose);
    principal->show();
    close();
}

void TEmpresa::btnSalirClick()
{
    // Records the exit first, so the main window of this run knows no company was chosen.
    m_seleccion.sale();
    close();
}
