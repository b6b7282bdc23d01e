/*
 * Builds the salary audit page's controls, fills its year and payroll-type lists from Auditoria,
 * and turns its buttons into calls of Auditoria's actions. CreateForm lays out the controls and
 * binds the handlers. FormInitialize fills the year list and then the types of the year now
 * selected, so the type list always follows the year list's current item. Each handler takes a
 * fresh snapshot of the controls through parametros() and passes that value on. Only the query
 * button writes the grid, replacing its rows with those of the query; registraCarpetaAuditoria
 * lets the folder registry build the page by name.
 */
#include "folders/auditoria/TFldAuditoria.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "folders/auditoria/Auditoria.h"
#include "ui/ArrayBrowse.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds one grid column from its heading, width and alignment; by default it has no picture and
// stays visible.
ArrayBrowseColumn columna(const QString &header, int width, Qt::Alignment alignment,
                          const QString &picture = QString(), bool hidden = false)
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.alignment = alignment;
    c.picture = picture;
    c.hidden = hidden;
    return c;
}

// The eight grid columns, paired by index with Auditoria::encabezados(), which must hold at least
// eight headings because h[0] to h[7] are read without a check. The sixth column carries the
// amount picture but is hidden; the eighth shows amounts. The second column passes an empty
// alignment.
QList<ArrayBrowseColumn> columnas()
{
    const QStringList h = Auditoria::encabezados();
    const QString importe = QStringLiteral("9,999,999.00");
    return {columna(h[0], 57, Qt::AlignRight, QStringLiteral("9999")),
            columna(h[1], 150, {}),
            columna(h[2], 103, Qt::AlignRight, QStringLiteral("9999999999")),
            columna(h[3], 183, Qt::AlignLeft),
            columna(h[4], 88, Qt::AlignLeft),
            columna(h[5], 88, Qt::AlignRight, importe, true),
            columna(h[6], 113, Qt::AlignRight),
            columna(h[7], 120, Qt::AlignRight, importe)};
}

// Replaces the list's items and selects the first, or nothing (-1) when there are none;
// currentText() is then an empty string, and that is what the handlers pass on.
void llena(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

} // namespace

// Only names the page; the controls are built later, in CreateForm.
TFldAuditoria::TFldAuditoria(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldAuditoria"));
}

void TFldAuditoria::CreateForm(bool lCreate)
{
    // Title, font, size and Create(folderControl()) happen only when lCreate is true; the controls
    // below are built either way.
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (222, 103, 762 × 585) only size it before that.
        setWindowTitle(QStringLiteral(" Auditoría de Sueldos"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(746), FormKit::scaled(547));
        Create(folderControl());
    }

    QGroupBox *oGroupBox24 = FormKit::groupBox(this, QStringLiteral("oGroupBox24"),
                                               QStringLiteral("Variación de:"), 4, 4, 178, 98);
    m_optSueldo = FormKit::radio(oGroupBox24, QStringLiteral("optSueldo"), QStringLiteral("Sueldo"),
                                 16, 32, 58, 18);
    // Radios that share a group box exclude each other. Checking Sueldo here matches
    // Variacion::Sueldo, the struct's default.
    m_optSueldo->setChecked(true);
    m_optSDI = FormKit::radio(oGroupBox24, QStringLiteral("optSDI"),
                              QStringLiteral("SDI (Salario Diario Integrado)"), 12, 64, 162, 18);

    QGroupBox *grpYears =
        FormKit::groupBox(this, QStringLiteral("grpYears"), QStringLiteral("Año"), 184, 4, 122, 50);
    m_cmbYear = FormKit::comboBox(grpYears, QStringLiteral("cmbYear"), 8, 20, 106, 21);

    QGroupBox *oGroupBox28 = FormKit::groupBox(this, QStringLiteral("oGroupBox28"),
                                               QStringLiteral("Tipo de Nomina"), 184, 56, 122, 46);
    m_cmbTipoNomina1 =
        FormKit::comboBox(oGroupBox28, QStringLiteral("cmbTipoNomina1"), 8, 16, 106, 21);

    QGroupBox *oGroupBox25 = FormKit::groupBox(this, QStringLiteral("oGroupBox25"),
                                               QStringLiteral("Fechas"), 308, 8, 126, 94);
    FormKit::label(oGroupBox25, QStringLiteral("oLabel45"), QStringLiteral("De"), 12, 32, 15, 14);
    FormKit::label(oGroupBox25, QStringLiteral("oLabel42"), QStringLiteral("a"), 16, 60, 7, 14);
    // The default ParametrosAuditoria gives the pickers their starting dates, so the page's
    // defaults and the struct's stay the same: both pickers open on 4 July 2012.
    const ParametrosAuditoria inicial;
    m_dtpSueldosDe =
        FormKit::datePicker(oGroupBox25, QStringLiteral("dtpSueldosDe"), 32, 28, 90, 20);
    m_dtpSueldosDe->setDate(inicial.de);
    m_dtpSueldosA = FormKit::datePicker(oGroupBox25, QStringLiteral("dtpSueldosA"), 32, 56, 90, 20);
    m_dtpSueldosA->setDate(inicial.a);

    QGroupBox *oGroupBox26 = FormKit::groupBox(this, QStringLiteral("oGroupBox26"),
                                               QStringLiteral("Trabajador"), 436, 8, 78, 94);
    m_optActivo = FormKit::radio(oGroupBox26, QStringLiteral("optActivo"), QStringLiteral("Activo"),
                                 16, 20, 90, 18);
    m_optBaja = FormKit::radio(oGroupBox26, QStringLiteral("optBaja"), QStringLiteral("Baja"), 16,
                               44, 54, 18);
    m_optTodos = FormKit::radio(oGroupBox26, QStringLiteral("optTodos"), QStringLiteral("Todos"),
                                16, 68, 90, 18);
    m_optTodos->setChecked(true);

    QGroupBox *oGroupBox27 = FormKit::groupBox(this, QStringLiteral("oGroupBox27"),
                                               QStringLiteral("Tipo Trabajador"), 516, 8, 94, 94);
    m_optSindicalizado = FormKit::radio(oGroupBox27, QStringLiteral("optSindicalizado"),
                                        QStringLiteral("Sindicalizado"), 4, 20, 90, 18);
    m_optConfianza = FormKit::radio(oGroupBox27, QStringLiteral("optConfianza"),
                                    QStringLiteral("Confianza"), 4, 44, 90, 18);
    m_optTodosSind = FormKit::radio(oGroupBox27, QStringLiteral("optTodosSind"),
                                    QStringLiteral("Todos"), 4, 68, 90, 18);
    m_optTodosSind->setChecked(true);

    m_btnCargaAuditoria =
        FormKit::bitmapButton(this, QStringLiteral("btnCargaAuditoria"),
                              QStringLiteral("Consultar Datos"), QString(), 620, 20, 106, 62);

    QGroupBox *grpAuditoria =
        FormKit::groupBox(this, QStringLiteral("grpAuditoria"), QString(), 4, 104, 726, 438);
    m_arregloAuditoria = new ArrayBrowse(grpAuditoria);
    m_arregloAuditoria->setObjectName(QStringLiteral("arregloAuditoria"));
    FormKit::place(m_arregloAuditoria, 4, 4, 714, 386);
    m_arregloAuditoria->setRecordSelector(true, 15);
    m_arregloAuditoria->setGridLines(true, true);
    m_arregloAuditoria->setRowHighlight(true);
    m_arregloAuditoria->setHeaderHeight(36);
    m_arregloAuditoria->setFilterBarVisible(true);
    // The columns are set before any rows arrive; the rows come only from btnCargaAuditoriaClick.
    m_arregloAuditoria->setColumns(columnas());
    m_btnImprimir = FormKit::bitmapButton(grpAuditoria, QStringLiteral("btnImprimir"),
                                          QStringLiteral("Imprimir Reporte"),
                                          QStringLiteral("printer1"), 176, 396, 154, 38);
    m_btnExcell = FormKit::bitmapButton(grpAuditoria, QStringLiteral("btnExcell"),
                                        QStringLiteral("Generar en XLS"),
                                        QStringLiteral("printer1"), 392, 396, 154, 38);

    // User actions only: choosing an item or a radio from code runs no handler.
    FormKit::bind(m_cmbYear, this, &TFldAuditoria::cmbYearChange);
    FormKit::bind(m_btnCargaAuditoria, this, &TFldAuditoria::btnCargaAuditoriaClick);
    FormKit::bind(m_btnImprimir, this, &TFldAuditoria::btnImprimirClick);
    FormKit::bind(m_btnExcell, this, &TFldAuditoria::btnExcellClick);
}

// The years must come first, because LlenaTipoNomina reads the year list's current text; filling
// the types first would key them to a stale or empty year.
void TFldAuditoria::FormInitialize()
{
    m_cmbTipoNomina1->clear();
    comboAyos();
    LlenaTipoNomina();
}

void TFldAuditoria::comboAyos()
{
    llena(m_cmbYear, Auditoria::itemsAyos());
}

void TFldAuditoria::LlenaTipoNomina()
{
    // The types of the year now shown. With no years the key is an empty string; whatever
    // Auditoria returns for it fills the list.
    llena(m_cmbTipoNomina1, Auditoria::itemsTiposNomina(m_cmbYear->currentText()));
}

// Reads every control at the moment of the call. Nothing is cached, so each button acts on what is
// on screen.
ParametrosAuditoria TFldAuditoria::parametros() const
{
    using P = ParametrosAuditoria;
    P p;
    p.variacion = m_optSDI->isChecked() ? P::Variacion::SDI : P::Variacion::Sueldo;
    p.ayo = m_cmbYear->currentText();
    p.tipoNomina = m_cmbTipoNomina1->currentText();
    p.de = m_dtpSueldosDe->date();
    p.a = m_dtpSueldosA->date();
    p.trabajador = m_optActivo->isChecked() ? P::Trabajador::Activo
                   : m_optBaja->isChecked() ? P::Trabajador::Baja
                                            : P::Trabajador::Todos;
    p.tipo = m_optSindicalizado->isChecked() ? P::Tipo::Sindicalizado
             : m_optConfianza->isChecked()   ? P::Tipo::Confianza
                                             : P::Tipo::Todos;
    return p;
}

// Refills the types for the newly chosen year, and the type selection goes back to its first item.
void TFldAuditoria::cmbYearChange()
{
    LlenaTipoNomina();
}

// Runs the query with the current controls and shows its rows.
void TFldAuditoria::btnCargaAuditoriaClick()
{
    const Auditoria::Consulta c = Auditoria::cargaAuditoriaSueldos(parametros());
    // The rows are replaced whether or not the query ran (realizada); only the completion message
    // depends on it.
    m_arregloAuditoria->setRows(c.filas);
    if (c.realizada)
        MsgInfo(Auditoria::mensajeConsultaTerminada());
}

// Passes parameters, not the grid's rows, so printing does not depend on an earlier "Consultar
// Datos".
void TFldAuditoria::btnImprimirClick()
{
    Auditoria::imprimeReporte(parametros());
}

// Also passes only the current parameters to Auditoria, so the grid on screen plays no part.
void TFldAuditoria::btnExcellClick()
{
    Auditoria::imprimeExcel(parametros());
}

// The factory builds a new page with no parent each time the registry calls it.
void registraCarpetaAuditoria()
{
    FolderRegistry::registra(QStringLiteral("Auditoria"), [] { return new TFldAuditoria; });
}
