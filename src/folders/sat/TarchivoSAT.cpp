/*
 * Builds the SAT listing dialog in code and connects its three buttons to the Sat module.
 * CreateForm lays out the parameter group, the browse grid and the buttons at fixed coordinates,
 * then binds each button to its slot. parametros() turns the combo's current index into a
 * ParametrosSat, and both Cargar and Generar Archivo use it, so the combo's item order and the
 * index test must stay in step. The grid takes its columns from columnas(), which lists them in
 * the order of the listing row.
 */
#include "folders/sat/TarchivoSAT.h"

#include "core/Platform.h"
#include "folders/sat/Sat.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Sets only header, width and hidden; every other field keeps ArrayBrowseColumn's default, and
// callers set picture or alignment on the returned copy.
ArrayBrowseColumn columna(const QString &header, int width, bool hidden = false)
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.hidden = hidden;
    return c;
}

// The columns of the listing row, in its order.
QList<ArrayBrowseColumn> columnas()
{
    // The code column is built apart because columna() sets neither a picture nor an alignment; it
    // gets both here and is right-aligned.
    ArrayBrowseColumn codigo = columna(QStringLiteral("Codigo"), 87);
    codigo.picture = QStringLiteral("99999999");
    codigo.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The income column's header is the literal caption shown over it, and the column is centred.
    ArrayBrowseColumn ingreso = columna(QStringLiteral("+ 400,000.00"), 83);
    ingreso.alignment = Qt::AlignCenter;
    // Hidden columns still hold their place, so removing or moving any entry shifts every later
    // column against the row data; there are thirteen entries in all.
    return {
        columna(QStringLiteral("empresa"), 26, true),
        codigo,
        columna(QStringLiteral("Nombre"), 265),
        columna(QStringLiteral("CURP"), 121),
        columna(QStringLiteral("Alta"), 95),
        columna(QStringLiteral("saldiaint"), 57, true),
        columna(QStringLiteral("RFC Emp."), 151),
        columna(QStringLiteral("paterno"), 57, true),
        columna(QStringLiteral("materno"), 57, true),
        columna(QStringLiteral("nombre"), 63, true),
        ingreso,
        columna(QStringLiteral("Incluir"), 49, true),
        columna(QStringLiteral("Column13"), 63, true),
    };
}

} // namespace

TarchivoSAT::TarchivoSAT(QWidget *parent) : QDialog(parent)
{
    CreateForm();
}

void TarchivoSAT::CreateForm()
{
    setObjectName(QStringLiteral("TarchivoSAT"));
    // Non-modal, so abreArchivoSAT can show it and return at once while the rest of the
    // application stays usable.
    setModal(false);
    FormKit::FormSettings form;
    form.caption = QStringLiteral("archivoSAT");
    form.left = 288;
    form.top = 29;
    form.clientWidth = 764;
    form.clientHeight = 734;
    form.border = FormKit::Border::Dialog;
    // Applies the caption, position, client size and dialog border gathered above in one call.
    FormKit::setupForm(this, form);

    QGroupBox *oGroupBox1 = FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                                              QStringLiteral("Parametros:"), 0, 0, 762, 94);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel37"), QStringLiteral("Movimiento"), 12, 40, 54,
                   15);
    m_oCombobox1 =
        FormKit::comboBox(oGroupBox1, QStringLiteral("oCombobox1"), 72, 36, 202, 22,
                          {QStringLiteral("ALTAS DEL MES"), QStringLiteral("EMPLEADOS ACTIVOS")});
    // The list is fixed and starts on ALTAS DEL MES; parametros() relies on index 1 being
    // EMPLEADOS ACTIVOS.
    m_oCombobox1->setEditable(false);
    m_oCombobox1->setCurrentIndex(0);
    m_oButton1 = FormKit::pushButton(oGroupBox1, QStringLiteral("oButton1"),
                                     QStringLiteral("Cargar"), 284, 28, 166, 38);

    QGroupBox *oGroupBox2 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"),
                          QStringLiteral("Empleados a considerar:"), 0, 92, 762, 562);
    // A child of the second group box, so Qt deletes it together with the dialog.
    m_oArrayBrowse1 = new ArrayBrowse(oGroupBox2);
    m_oArrayBrowse1->setObjectName(QStringLiteral("oArrayBrowse1"));
    FormKit::place(m_oArrayBrowse1, 0, 16, 762, 546);
    m_oArrayBrowse1->setRecordSelector(true, 15);
    m_oArrayBrowse1->setColumns(columnas());

    m_oButton2 = FormKit::pushButton(this, QStringLiteral("oButton2"),
                                     QStringLiteral("Generar Archivo"), 76, 672, 290, 46);
    m_oButton3 = FormKit::pushButton(this, QStringLiteral("oButton3"), QStringLiteral("Salir"), 408,
                                     672, 290, 46);

    FormKit::bind(m_oButton1, this, &TarchivoSAT::Button1Click);
    FormKit::bind(m_oButton2, this, &TarchivoSAT::Button2Click);
    FormKit::bind(m_oButton3, this, &TarchivoSAT::Button3Click);
}

ParametrosSat TarchivoSAT::parametros() const
{
    ParametrosSat p;
    // Index 1 gives EmpleadosActivos; every other index, including -1 for a combo with no
    // selection, gives AltasDelMes.
    p.movimiento = m_oCombobox1->currentIndex() == 1 ? ParametrosSat::Movimiento::EmpleadosActivos
                                                     : ParametrosSat::Movimiento::AltasDelMes;
    return p;
}

void TarchivoSAT::Button1Click()
{
    // Fills the grid with the rows that Sat::carga returns for the combo's current choice.
    m_oArrayBrowse1->setRows(Sat::carga(parametros()));
}

void TarchivoSAT::Button2Click()
{
    // Reads the combo again rather than the grid, so the files follow the current choice even if
    // Cargar was never pressed or the choice changed after it; the date passed is today's.
    Sat::generaArchivos(parametros(), Platform::today());
}

void TarchivoSAT::Button3Click()
{
    // When the window was opened through abreArchivoSAT, closing it also deletes it because of
    // WA_DeleteOnClose.
    close();
}

TarchivoSAT *abreArchivoSAT(QWidget *parent)
{
    auto *window = new TarchivoSAT(parent);
    // Qt deletes the window once it is closed, so the returned pointer must not be used after the
    // user closes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
