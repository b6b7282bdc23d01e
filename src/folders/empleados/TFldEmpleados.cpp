/*
 * Builds the employees page. On the left is the options list, and on the right is the "Mostrar:"
 * combo above the employee grid. The combo's choice goes through parametros() to Empleados::lista,
 * which refills the grid. Double clicks flip marks in the grid's own rows. "Asignar Password"
 * gathers those marks into m_cCodigos and hands them to the password window. The opener for the
 * CFDI window is one static function shared by every page, and registraCarpetaEmpleados sets it.
 */
#include "folders/empleados/TFldEmpleados.h"

#include "folders/cfdi/frmMovimientosCFDI.h"
#include "app/FolderRegistry.h"
#include "app/frmBitacora.h"
#include "app/frmNuevoPassword.h"
#include "app/frmOtrasOpciones.h"
#include "folders/empleados/Empleados.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>

namespace {

// A function-local static, so it exists on first use and is shared by all pages. It stays empty
// until setAbreMovimientosCfdi runs.
TFldEmpleados::Ventana &abreMovimientosCfdi()
{
    static TFldEmpleados::Ventana abre;
    return abre;
}

ArrayBrowseColumn columna(const QString &header, int width, Qt::Alignment alignment = {},
                          const QString &picture = QString())
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.alignment = alignment;
    c.picture = picture;
    return c;
}

// A window of its own: it outlives a press of the list and goes when closed.
template <typename Window> Window *abre(Window *w)
{
    // Each window passed here is created without a parent, so it shows as its own top-level window
    // and frees itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

} // namespace

TFldEmpleados::TFldEmpleados(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldEmpleados"));
}

void TFldEmpleados::setAbreMovimientosCfdi(Ventana abre)
{
    // Replaces the opener for every page, not just this one.
    abreMovimientosCfdi() = std::move(abre);
}

void TFldEmpleados::CreateForm(bool lCreate)
{
    // Title, font, size and Create run only when lCreate is true. The controls below are built
    // either way.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (602, 161, 664 × 589) only size it before that.
        setWindowTitle(QStringLiteral("FldEmpleados"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(648), FormKit::scaled(551));
        Create(folderControl());
    }

    // The explorer bar's one group, "Opciones:", holding the options list.
    m_oExplorerBar1 = FormKit::groupBox(this, QStringLiteral("oExplorerBar1"),
                                        QStringLiteral("Opciones:"), 0, 0, 200, 551);
    m_oOptionList1 = FormKit::listBox(
        m_oExplorerBar1, QStringLiteral("oOptionList1"), 11, 36, 178, 226,
        {QStringLiteral("Asignar Password"), QStringLiteral("Reporte de Accesos"),
         QStringLiteral("Reporte Movimientos CFDI"), QStringLiteral("Mas opciones")});
    m_oOptionList1->setFont(FormKit::font(QStringLiteral("Arial Narrow"), 12));
    m_oOptionList1->setFrameShape(QFrame::NoFrame);
    m_oOptionList1->setCursor(Qt::PointingHandCursor);
    // A flag-less spacer 6 high after the four options. Its row, 4, lies past the handler table,
    // so a click on it runs nothing.
    auto *separador = new QListWidgetItem(m_oOptionList1);
    separador->setFlags(Qt::NoItemFlags);
    separador->setSizeHint(QSize(0, FormKit::scaled(6)));
    m_oOptionList1->setCurrentRow(-1);

    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QStringLiteral("Empleados Vigentes:"),
                          192, 28, 454, 522);
    m_oArrayBrowse1 = new ArrayBrowse(oGroupBox1);
    m_oArrayBrowse1->setObjectName(QStringLiteral("oArrayBrowse1"));
    FormKit::place(m_oArrayBrowse1, 0, 20, 454, 498);
    m_oArrayBrowse1->setToolTip(
        QStringLiteral("Seleccion de Empleados\nPara seleccionar a los trabajadores, \"Doble "
                       "Click\""));
    m_oArrayBrowse1->setRecordSelector(true);
    m_oArrayBrowse1->setHeaderHeight(36);
    m_oArrayBrowse1->setFilterBarVisible(true);
    // Shows no data of its own, only the icon drawn from the row's hidden mark.
    ArrayBrowseColumn sel = columna(QStringLiteral("Sel."), 37);
    // ArrayBrowse1DrawRow: the picture "ok" on a marked row, none otherwise.
    sel.image = [](int, const Row &values) {
        return Empleados::marcado(values) ? FormKit::icon(QStringLiteral("ok")) : QIcon();
    };
    // Kept hidden but present, because marcado() reads the mark from this position.
    ArrayBrowseColumn marca = columna(QStringLiteral("Column5"), 57);
    marca.hidden = true;
    // Column order must follow Empleados::Columna: Empresa 0, Codigo 1, Nombre 2, Sel 3, mark 4.
    // Reordering would make marcado and alternaMarca read the wrong cell.
    m_oArrayBrowse1->setColumns(
        {columna(QStringLiteral("Empresa"), 57, Qt::AlignRight, QStringLiteral("99999")),
         columna(QStringLiteral("Codigo"), 65, Qt::AlignRight, QStringLiteral("99999999")),
         columna(QStringLiteral("Nombre"), 233), sel, marca});

    FormKit::label(this, QStringLiteral("oLabel1"), QStringLiteral("Mostrar:"), 244, 8, 39, 14);
    m_oCombobox1 = FormKit::comboBox(this, QStringLiteral("oCombobox1"), 296, 4, 100, 21,
                                     Empleados::filtros());

    // User actions only: filling the list or choosing an item from code runs nothing.
    FormKit::bind(m_oCombobox1, this, &TFldEmpleados::Combobox1Change);
    connect(m_oArrayBrowse1, &ArrayBrowse::currentRowChanged, this,
            &TFldEmpleados::ArrayBrowse1Change);
    connect(m_oArrayBrowse1, &ArrayBrowse::rowDoubleClicked, this,
            &TFldEmpleados::ArrayBrowse1DblClick);
    connect(m_oOptionList1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        using Handler = void (TFldEmpleados::*)();
        // Follows the list's item order: row 0 "Asignar Password", 1 "Reporte de Accesos", 2
        // "Reporte Movimientos CFDI" (Item3a), 3 "Mas opciones".
        static const Handler handlers[] = {
            &TFldEmpleados::OptionList1Item1Click, &TFldEmpleados::OptionList1Item2Click,
            &TFldEmpleados::OptionList1Item3aClick, &TFldEmpleados::OptionList1Item3Click};
        const int row = m_oOptionList1->row(item);
        // An option is an action, not a choice that stays.
        m_oOptionList1->setCurrentRow(-1);
        if (row >= 0 && row < int(std::size(handlers)))
            (this->*handlers[row])();
    });
}

void TFldEmpleados::FormInitialize()
{
    // The bound change handler does not run when the combo is filled from code, so the first list
    // is loaded here.
    Combobox1Change();
}

ParametrosEmpleados TFldEmpleados::parametros() const
{
    ParametrosEmpleados p;
    const int index = m_oCombobox1->currentIndex();
    // With no current item (index -1) the default Activos stays. Index 1, "Bajas", becomes Filtro
    // 2.
    if (index >= 0 && index <= 2)
        p.filtro = static_cast<ParametrosEmpleados::Filtro>(index + 1);
    return p;
}

void TFldEmpleados::Combobox1Change()
{
    // Reloading replaces every row and mark, so the selection built from the old rows is dropped
    // too.
    m_cCodigos.clear();
    Carga();
}

void TFldEmpleados::Carga()
{
    // Replaces the rows, and with them every mark.
    m_oArrayBrowse1->setRows(Empleados::lista(parametros()));
}

void TFldEmpleados::ArrayBrowse1DblClick()
{
    // With no current row this is -1, and the double click does nothing.
    const int row = m_oArrayBrowse1->currentRow();
    if (row < 0 || row >= m_oArrayBrowse1->rowCount())
        return;
    // The change is made on a copy and written back only when alternaMarca flipped it, so a row
    // whose mark is neither "S" nor "N" stays as it was.
    Row values = m_oArrayBrowse1->rows().at(row);
    if (Empleados::alternaMarca(values))
        m_oArrayBrowse1->model()->setRow(row, values);
}

void TFldEmpleados::EmpleadosSeleccionados()
{
    // Reads the grid's rows, which hold the marks set by double clicks.
    m_cCodigos = Empleados::codigos(m_oArrayBrowse1->rows());
}

void TFldEmpleados::OptionList1Item1Click()
{
    EmpleadosSeleccionados();
    if (!Empleados::revisaSeleccion(m_cCodigos))
        return;
    auto *w = new frmNuevoPassword();
    // The window gets the joined text, for example "1:105,3:40018".
    w->setCodigos(m_cCodigos);
    abre(w);
}

void TFldEmpleados::OptionList1Item2Click()
{
    abre(new frmBitacora());
}

void TFldEmpleados::OptionList1Item3aClick()
{
    // Calling an empty std::function throws, so the item checks first and does nothing while
    // unset.
    if (abreMovimientosCfdi())
        abreMovimientosCfdi()();
}

void TFldEmpleados::OptionList1Item3Click()
{
    abre(new frmOtrasOpciones());
}

void registraCarpetaEmpleados()
{
    // "Movimientos CFDI" opens the CFDI movements window, which lives on its own.
    TFldEmpleados::setAbreMovimientosCfdi([] { abreMovimientosCFDI(nullptr); });
    // Each call builds a new page.
    FolderRegistry::registra(QStringLiteral("Empleados"), [] { return new TFldEmpleados; });
}
