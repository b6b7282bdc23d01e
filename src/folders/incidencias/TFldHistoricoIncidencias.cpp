/*
 * Builds the incident history page and links its two buttons to the Incidencias functions.
 * FormInitialize fills the concept and year lists once. Each button press reads the controls
 * afresh through parametros(). "Consultar Datos" replaces the grid's rows, while "Imprimir
 * Reporte" leaves the grid untouched.
 */
#include "folders/incidencias/TFldHistoricoIncidencias.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/incidencias/Incidencias.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>

namespace {

ArrayBrowseColumn columna(const QString &header, int width, Qt::Alignment alignment,
                          const QString &picture = QString())
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.alignment = alignment;
    c.picture = picture;
    return c;
}

QList<ArrayBrowseColumn> columnas()
{
    const QStringList h = Incidencias::encabezados();
    // The eleven columns follow encabezados() and the Columna order by position, so a change to
    // the incident row layout must move headings and columns together. Only numeric columns carry
    // a picture.
    return {columna(h[0], 53, Qt::AlignRight, QStringLiteral("999")),
            columna(h[1], 149, {}),
            columna(h[2], 67, Qt::AlignRight, QStringLiteral("999999999999")),
            columna(h[3], 189, Qt::AlignLeft),
            columna(h[4], 57, Qt::AlignLeft),
            columna(h[5], 58, Qt::AlignRight, QStringLiteral("99999")),
            columna(h[6], 89, Qt::AlignRight),
            columna(h[7], 85, Qt::AlignRight),
            columna(h[8], 64, Qt::AlignRight, QStringLiteral("9999")),
            columna(h[9], 136, Qt::AlignLeft),
            columna(h[10], 90, Qt::AlignLeft)};
}

void llena(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

} // namespace

TFldHistoricoIncidencias::TFldHistoricoIncidencias(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldHistoricoIncidencias"));
}

void TFldHistoricoIncidencias::CreateForm(bool lCreate)
{
    // Only the window setup depends on lCreate; the controls below are built on every call.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (444, 134, 770 × 582) only size it before that.
        setWindowTitle(QStringLiteral("Historico de Incidencias\r\n"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(754), FormKit::scaled(544));
        Create(folderControl());
    }

    // Both the geometry numbers and the widget object names are passed to FormKit as given.
    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 4, 742, 58);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel37"), QStringLiteral("Concepto"), 116, 36, 47,
                   14);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel38"), QStringLiteral("Año"), 116, 13, 20, 14);
    m_cmbYearIncidencias =
        FormKit::comboBox(oGroupBox1, QStringLiteral("cmbYearIncidencias"), 176, 8, 102, 21);
    m_chkTodosYears = FormKit::checkBox(oGroupBox1, QStringLiteral("chkTodosYears"),
                                        QStringLiteral("Todos los años"), 296, 12, 130, 18);
    m_cmbConcIncidencias =
        FormKit::comboBox(oGroupBox1, QStringLiteral("cmbConcIncidencias"), 176, 32, 102, 21);
    m_chkTodosConceptos =
        FormKit::checkBox(oGroupBox1, QStringLiteral("chkTodosConceptos"),
                          QStringLiteral("Todas las Incidencias"), 296, 36, 202, 18);
    m_btnFiltrarInc = FormKit::bitmapButton(oGroupBox1, QStringLiteral("btnFiltrarInc"),
                                            QStringLiteral("Consultar Datos"),
                                            QStringLiteral("buscar2"), 548, 12, 138, 41);

    QGroupBox *oGroupBox2 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"), QString(), 4, 64, 742, 434);
    m_arrayIncidencias = new ArrayBrowse(oGroupBox2);
    m_arrayIncidencias->setObjectName(QStringLiteral("arrayIncidencias"));
    FormKit::place(m_arrayIncidencias, 8, 8, 722, 418);
    // The grid shows a record selector, grid lines, row highlighting, a taller header and a filter
    // bar.
    m_arrayIncidencias->setRecordSelector(true, 15);
    m_arrayIncidencias->setGridLines(true, true);
    m_arrayIncidencias->setRowHighlight(true);
    m_arrayIncidencias->setHeaderHeight(36);
    m_arrayIncidencias->setFilterBarVisible(true);
    m_arrayIncidencias->setColumns(columnas());
    // The list keeps the database's order: no sorting by a heading here.
    m_arrayIncidencias->view()->setSortingEnabled(false);

    m_btnImprimir = FormKit::bitmapButton(this, QStringLiteral("btnImprimir"),
                                          QStringLiteral("Imprimir Reporte"),
                                          QStringLiteral("printer1"), 308, 504, 154, 33);

    FormKit::bind(m_btnFiltrarInc, this, &TFldHistoricoIncidencias::btnFiltrarIncClick);
    FormKit::bind(m_btnImprimir, this, &TFldHistoricoIncidencias::btnImprimirClick);
}

void TFldHistoricoIncidencias::FormInitialize()
{
    // Concepts are loaded before years; each list starts on its first item, or on none if the list
    // is empty.
    CargaConceptosIncidencias();
    CargaOperationYears();
}

void TFldHistoricoIncidencias::CargaConceptosIncidencias()
{
    llena(m_cmbConcIncidencias, Incidencias::itemsConceptos());
}

void TFldHistoricoIncidencias::CargaOperationYears()
{
    llena(m_cmbYearIncidencias, Incidencias::itemsAyos());
}

ParametrosIncidencias TFldHistoricoIncidencias::parametros() const
{
    ParametrosIncidencias p;
    // The item text is taken with its padding, such as " 2024", which is the form argumentos
    // passes on.
    p.ayo = m_cmbYearIncidencias->currentText();
    p.todosAyos = m_chkTodosYears->isChecked();
    p.concepto = m_cmbConcIncidencias->currentText();
    p.todosConceptos = m_chkTodosConceptos->isChecked();
    return p;
}

void TFldHistoricoIncidencias::btnFiltrarIncClick()
{
    const Incidencias::Consulta c = Incidencias::CargaIncidencias(parametros());
    // The rows are set even when the query was refused or failed; those cases carry no rows, so
    // the grid is emptied.
    m_arrayIncidencias->setRows(c.filas);
    if (c.realizada)
        MsgInfo(Incidencias::mensajeConsultaTerminada());
}

void TFldHistoricoIncidencias::btnImprimirClick()
{
    // The result is ignored here, because imprimeReporte shows its own refusal and no-data
    // messages.
    Incidencias::imprimeReporte(parametros());
}

void registraCarpetaHistoricoIncidencias()
{
    // The factory creates a new page with no parent each time the registry calls it.
    FolderRegistry::registra(QStringLiteral("HistoricoIncidencias"),
                             [] { return new TFldHistoricoIncidencias; });
}
