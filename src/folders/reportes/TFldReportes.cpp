/*
 * The reports page: a list of the twelve reports beside the filter controls, set up from the
 * shared Reportes table each time a report becomes current. CreateForm builds and wires the
 * widgets; a change of list row runs ParamsReports, which resets every control, applies the
 * report's row and fills its lists in the row's order, then stores the report number in m_nReport.
 * Changes of year or payroll type refill the lists that depend on them. The print button reads the
 * controls through parametros() and hands them to Reportes::imprime, with a progress window for
 * the report 6 workbook.
 */
#include "folders/reportes/TFldReportes.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/reportes/Reportes.h"
#include "ui/DatePicker.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Reportes::Estado;

// Shows or hides the group and enables or disables the control; Igual leaves both exactly as the
// previous report set them.
void aplica(QWidget *group, QWidget *control, Estado estado)
{
    switch (estado) {
    case Estado::Habilitado:
        group->setVisible(true);
        control->setEnabled(true);
        break;
    case Estado::Deshabilitado:
        group->setVisible(true);
        control->setEnabled(false);
        break;
    case Estado::Oculto:
        group->setVisible(false);
        control->setEnabled(false);
        break;
    case Estado::Igual:
        break;
    }
}

// Selecting the first item makes its text the current one, which the next list's fill reads
// (payroll types read the year, periods read the payroll type).
void llena(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

} // namespace

// Only names the page; its controls are built in CreateForm.
TFldReportes::TFldReportes(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldReportes"));
}

// With lCreate true the window gets its title, font and size and is created in the folder control;
// the controls are built in either case.
void TFldReportes::CreateForm(bool lCreate)
{
    if (lCreate) {
        setWindowTitle(QStringLiteral("Reportes"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(753), FormKit::scaled(496));
        Create(folderControl());
    }

    QGroupBox *oGroupBox2 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox2"), QStringLiteral("Reporte a imprimir:"),
                          32, 24, 258, 314);
    // Row r of this list is report r + 1.
    m_oListbox1 = FormKit::listBox(oGroupBox2, QStringLiteral("oListbox1"), 0, 16, 254, 290,
                                   Reportes::nombresReportes());

    m_grpTipoNomina = FormKit::groupBox(this, QStringLiteral("grpTipoNomina"),
                                        QStringLiteral("Tipo de Nómina"), 292, 28, 254, 50);
    m_cmbTipoNomina1 =
        FormKit::comboBox(m_grpTipoNomina, QStringLiteral("cmbTipoNomina1"), 28, 24, 142, 21);
    m_grpYears = FormKit::groupBox(this, QStringLiteral("grpYears"), QStringLiteral("Año"), 292, 80,
                                   250, 50);
    m_cmbYear = FormKit::comboBox(m_grpYears, QStringLiteral("cmbYear"), 28, 20, 142, 21);
    m_grpMes = FormKit::groupBox(this, QStringLiteral("grpMes"), QStringLiteral("Mes"), 292, 132,
                                 250, 118);
    m_optTodosMeses = FormKit::radio(m_grpMes, QStringLiteral("optTodosMeses"),
                                     QStringLiteral("Solo periodo"), 32, 28, 130, 18);
    m_optTodosMeses->setChecked(true);
    m_optPorMesOp = FormKit::radio(m_grpMes, QStringLiteral("optPorMesOp"),
                                   QStringLiteral("Por mes"), 32, 48, 90, 18);
    // Enabled only while "Por mes" is checked (ptTodosMesesChange).
    m_cmbMesRep = FormKit::comboBox(m_grpMes, QStringLiteral("cmbMesRep"), 32, 72, 110, 21);
    m_cmbMesRep->setEnabled(false);
    m_grpPeriodo = FormKit::groupBox(this, QStringLiteral("grpPeriodo"), QStringLiteral("Periodo"),
                                     292, 248, 250, 86);
    m_optMesT = FormKit::radio(m_grpPeriodo, QStringLiteral("optMesT"),
                               QStringLiteral("Todos los periodos"), 36, 16, 102, 18);
    m_optMesT->setChecked(true);
    m_optPeriodo = FormKit::radio(m_grpPeriodo, QStringLiteral("optPeriodo"),
                                  QStringLiteral("Periodo"), 36, 36, 90, 18);
    m_cmbPeriodo = FormKit::comboBox(m_grpPeriodo, QStringLiteral("cmbPeriodo"), 96, 36, 54, 21);
    m_cmbPeriodo->setEnabled(false);
    // The second period list gets the same items as cmbPeriodo and is shown only for reports whose
    // row sets segundoPeriodo.
    m_oCombobox1 = FormKit::comboBox(m_grpPeriodo, QStringLiteral("oCombobox1"), 160, 36, 54, 21);
    m_oCombobox1->setEnabled(false);
    m_oLabel4 = FormKit::label(m_grpPeriodo, QStringLiteral("oLabel4"), QStringLiteral("Activo:"),
                               60, 64, 34, 14);
    // parametros() turns index 0 to 2 into the Activo values 1 to 3.
    m_oCombobox3 = FormKit::comboBox(m_grpPeriodo, QStringLiteral("oCombobox3"), 96, 60, 118, 21,
                                     {QStringLiteral("No considerar"),
                                      QStringLiteral("Solo el periodo activo"),
                                      QStringLiteral("Agregar periodo a la selección")});
    m_oCombobox3->setCurrentIndex(0);

    m_grpFechas = FormKit::groupBox(this, QStringLiteral("grpFechas"), QStringLiteral("Fechas:"),
                                    304, 152, 166, 110);
    FormKit::label(m_grpFechas, QStringLiteral("oLabel1"), QStringLiteral("Del:"), 24, 28, 20, 14);
    m_oDatePicker1 =
        FormKit::datePicker(m_grpFechas, QStringLiteral("oDatePicker1"), 52, 20, 110, 26);
    m_oDatePicker1->setDate(ParametrosReportes().del);
    FormKit::label(m_grpFechas, QStringLiteral("oLabel2"), QStringLiteral("Al:"), 24, 56, 13, 14);
    m_oDatePicker2 =
        FormKit::datePicker(m_grpFechas, QStringLiteral("oDatePicker2"), 52, 52, 110, 26);
    m_oDatePicker2->setDate(ParametrosReportes().al);

    m_oGroupBox3 = FormKit::groupBox(this, QStringLiteral("oGroupBox3"),
                                     QStringLiteral("Nominas a Incluir:"), 544, 28, 206, 222);
    // Stays disabled until a report's row enables it.
    m_oGroupBox3->setEnabled(false);
    const char *captions[] = {"Todas",      "Nómina Ordinaria",  "Finiquitos",
                              "Vacaciones", "Vales de Despensa", "PTU",
                              "Aguinaldo",  "Otra Nómina"};
    const int widths[] = {90, 90, 90, 126, 138, 90, 90, 90};
    // Box 0 is "Todas"; boxes 1 to 7 are the payroll kinds that parametros() reads as nominas[i]
    // from box i + 1, so P::kNominas may not exceed 7.
    for (int i = 0; i < 8; ++i)
        m_checks.at(static_cast<size_t>(i)) =
            FormKit::checkBox(m_oGroupBox3, QStringLiteral("oCheckbox%1").arg(i + 1),
                              QString::fromUtf8(captions[i]), 52, 24 + 24 * i, widths[i], 18);
    m_checks.at(0)->setChecked(true);

    m_oGroupBox4 = FormKit::groupBox(this, QStringLiteral("oGroupBox4"),
                                     QStringLiteral("Tipo de Reporte"), 544, 248, 206, 86);
    m_oCombobox2 =
        FormKit::comboBox(m_oGroupBox4, QStringLiteral("oCombobox2"), 24, 32, 150, 21,
                          {QStringLiteral("General"), QStringLiteral("Por Departamentos")});
    m_oCombobox2->setCurrentIndex(0);
    m_oCheckbox9 = FormKit::checkBox(m_oGroupBox4, QStringLiteral("oCheckbox9"),
                                     QStringLiteral("Detalle por periodo"), 24, 56, 118, 18);

    m_btnReportesGenerales =
        FormKit::bitmapButton(this, QStringLiteral("btnReportesGenerales"),
                              QStringLiteral("Imprimir Reporte"), QString(), 285, 348, 182, 41);
    m_oLabel3 = FormKit::label(this, QStringLiteral("oLabel3"), QString(), 124, 420, 534, 30);
    m_oLabel3->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 18, true));
    m_oLabel3->setStyleSheet(QStringLiteral("color: blue"));
    m_oLabel3->setAlignment(Qt::AlignCenter);

    // A report is set up when it becomes the current one, by the mouse or the arrow keys:
    // the button prints the report the list shows chosen.
    connect(m_oListbox1, &QListWidget::currentRowChanged, this, [this] { Listbox1Change(); });
    FormKit::bind(m_cmbYear, this, &TFldReportes::cmbYearChange);
    FormKit::bind(m_cmbTipoNomina1, this, &TFldReportes::cmbTipoNominaChange);
    FormKit::bind(m_optPeriodo, this, &TFldReportes::ptMesChange);
    FormKit::bind(m_optMesT, this, &TFldReportes::ptMesTChange);
    FormKit::bind(m_optTodosMeses, this, &TFldReportes::ptTodosMesesChange);
    // Both month radios run one handler, since it reads only whether "Por mes" is checked.
    FormKit::bind(m_optPorMesOp, this, &TFldReportes::ptTodosMesesChange);
    FormKit::bind(m_btnReportesGenerales, this, &TFldReportes::btnReportesGeneralesClick);
}

// Sets the controls up for report 1 before any row of the list is chosen.
void TFldReportes::FormInitialize()
{
    ParamsReports(1);
}

void TFldReportes::comboAyos()
{
    llena(m_cmbYear, Reportes::itemsAyos());
}

void TFldReportes::comboTiposnom()
{
    // During ParamsReports m_nReport is still 0, so the gateway is asked with report 0.
    llena(m_cmbTipoNomina1,
          Reportes::itemsTiposNomina(m_cmbYear->currentText().toInt(), m_nReport));
}

void TFldReportes::comboPeriodos()
{
    // numeroLista turns a payroll-type item such as "03 Quincenal" into 3.
    const QStringList items =
        Reportes::itemsPeriodos(Reportes::numeroLista(m_cmbTipoNomina1->currentText()),
                                m_cmbYear->currentText().toInt(), m_nReport);
    llena(m_cmbPeriodo, items);
    llena(m_oCombobox1, items);
}

void TFldReportes::comboMeses()
{
    llena(m_cmbMesRep, Reportes::itemsMeses(m_cmbYear->currentText().toInt()));
}

// Resets the controls to a common baseline, then applies report n's row; an n outside 1 to 12 (0
// when the list has no current row) leaves the baseline with m_nReport 0.
void TFldReportes::ParamsReports(int n)
{
    // Cleared first so the fills below ask with 0, and a rejected n leaves no report chosen.
    m_nReport = 0;
    for (QComboBox *combo : {m_cmbYear, m_cmbTipoNomina1, m_cmbPeriodo, m_cmbMesRep, m_oCombobox1})
        combo->clear();
    m_grpYears->setVisible(true);
    m_grpPeriodo->setVisible(true);
    m_grpMes->setVisible(true);
    m_grpTipoNomina->setVisible(true);
    m_grpFechas->setVisible(false);
    m_optMesT->setChecked(true);
    m_optMesT->setEnabled(true);
    m_oCheckbox9->setVisible(false);
    m_oCheckbox9->setChecked(false);
    m_oCombobox1->setVisible(false);
    m_oLabel4->setVisible(false);
    m_oCombobox3->setVisible(false);
    if (!Reportes::reporteValido(n))
        return;

    const Reportes::Controles &c = Reportes::controles(n);
    // Ninguno leaves "Tipo de Reporte" on whatever choice it had.
    if (c.fija == Reportes::TipoReporteFijo::General)
        m_oCombobox2->setCurrentIndex(0);
    else if (c.fija == Reportes::TipoReporteFijo::PorDepartamentos)
        m_oCombobox2->setCurrentIndex(1);
    aplica(m_oGroupBox4, m_oCombobox2, c.tipoReporte);
    aplica(m_grpYears, m_cmbYear, c.ayo);
    aplica(m_grpTipoNomina, m_cmbTipoNomina1, c.tipoNomina);
    // The group is passed as its own control, so disabling it disables its radios and lists
    // together.
    aplica(m_grpPeriodo, m_grpPeriodo, c.periodo);
    aplica(m_grpMes, m_grpMes, c.mes);
    // Igual keeps the payroll-kinds box enabled or disabled as the previous report left it.
    if (c.nominas != Estado::Igual)
        m_oGroupBox3->setEnabled(c.nominas == Estado::Habilitado);
    m_grpFechas->setVisible(c.fechas);
    m_oCheckbox9->setVisible(c.detallePeriodo);
    m_oCombobox1->setVisible(c.segundoPeriodo);
    m_oLabel4->setVisible(c.activo);
    m_oCombobox3->setVisible(c.activo);
    // When ambosPeriodos is false the period lists keep their current enabled state; they are not
    // disabled here.
    if (c.ambosPeriodos) {
        m_cmbPeriodo->setEnabled(true);
        m_oCombobox1->setEnabled(true);
    }
    // Order matters: each fill reads the current text of lists filled before it.
    for (const Reportes::Lista lista : c.listas) {
        switch (lista) {
        case Reportes::Lista::Ayos:
            comboAyos();
            break;
        case Reportes::Lista::TiposNomina:
            comboTiposnom();
            break;
        case Reportes::Lista::Periodos:
            comboPeriodos();
            break;
        case Reportes::Lista::Meses:
            comboMeses();
            break;
        }
    }
    // Set up under the number 0, as the server's procedures have always been
    // asked while a report's lists are filled; a later change of year or
    // payroll type asks with the report's own number.
    m_nReport = n;
}

void TFldReportes::Listbox1Change()
{
    // Row 0 gives report 1; no current row (-1) gives 0, which ParamsReports treats as no report.
    ParamsReports(m_oListbox1->currentRow() + 1);
}

// Reports 4 and 8 refill nothing from the first branch; reports 2, 5, 6, 7, 11 and 12 then also
// refill months and fill periods a second time, e.g. report 5 runs types, periods, months,
// periods.
void TFldReportes::cmbYearChange()
{
    if (m_nReport != 4 && m_nReport != 8) {
        comboTiposnom();
        comboPeriodos();
    }
    if (QList<int>{2, 5, 6, 7, 11, 12}.contains(m_nReport)) {
        comboMeses();
        comboPeriodos();
    }
}

void TFldReportes::cmbTipoNominaChange()
{
    // Reads the list row rather than m_nReport, so during setup of report 9 or 10 the periods are
    // not refilled either.
    const int posicion = m_oListbox1->currentRow() + 1;
    if (posicion != 9 && posicion != 10)
        comboPeriodos();
}

void TFldReportes::ptMesChange()
{
    m_cmbPeriodo->setEnabled(true);
    m_oCombobox1->setEnabled(true);
}

void TFldReportes::ptMesTChange()
{
    m_cmbPeriodo->setEnabled(false);
    m_oCombobox1->setEnabled(false);
}

void TFldReportes::ptTodosMesesChange()
{
    m_cmbMesRep->setEnabled(m_optPorMesOp->isChecked());
}

ParametrosReportes TFldReportes::parametros() const
{
    using P = ParametrosReportes;
    P p;
    p.reporte = m_nReport;
    p.ayo = m_cmbYear->currentText().trimmed().toInt();
    p.tipoNomina = Reportes::numeroLista(m_cmbTipoNomina1->currentText());
    const bool rango = m_nReport == 11;
    // Report 11's period items begin with a longer number such as "115 …", so the whole leading
    // number is read; other reports take the first two characters.
    p.periodo = rango ? Reportes::numeroInicial(m_cmbPeriodo->currentText())
                      : Reportes::numeroLista(m_cmbPeriodo->currentText());
    p.periodo2 = rango ? Reportes::numeroInicial(m_oCombobox1->currentText())
                       : Reportes::numeroLista(m_oCombobox1->currentText());
    p.mes = m_cmbMesRep->currentText();
    p.porMes = m_optPorMesOp->isChecked() ? P::Mes::PorMes : P::Mes::SoloPeriodo;
    p.periodos = m_optMesT->isChecked() ? P::Periodos::Todos : P::Periodos::Uno;
    // Relies on the combo order matching Activo values 1 to 3.
    p.activo = static_cast<P::Activo>(m_oCombobox3->currentIndex() + 1);
    p.del = m_oDatePicker1->date();
    p.al = m_oDatePicker2->date();
    // The boxes are read as they stand; which kinds reach the gateway when "Todas" and another are
    // both checked is decided by Reportes::nominas.
    p.todas = m_checks.at(0)->isChecked();
    for (int i = 0; i < P::kNominas; ++i)
        p.nominas.at(static_cast<size_t>(i)) = m_checks.at(static_cast<size_t>(i + 1))->isChecked();
    p.tipoReporte = m_oCombobox2->currentIndex() == 1 ? P::TipoReporte::PorDepartamentos
                                                      : P::TipoReporte::General;
    p.detallePorPeriodo = m_oCheckbox9->isChecked();
    return p;
}

void TFldReportes::btnReportesGeneralesClick()
{
    // Repainted at once because the report runs without returning to the event loop, which would
    // otherwise draw the notice only after it is done.
    m_oLabel3->setText(Reportes::mensajeCargando());
    m_oLabel3->repaint();
    const ParametrosReportes p = parametros();
    // Printing unchecks "Todas" when another kind is checked, as the boxes show.
    m_checks.at(0)->setChecked(Reportes::CheckBoxes(p).todas);
    if (p.reporte == 6) {
        // The workbook is written row by row; its window shows how far it got.
        QProgressDialog progreso(QStringLiteral("Generando Archivo Excel"), QString(), 0, 0, this);
        progreso.setWindowTitle(QStringLiteral("Generando Archivo Excel"));
        progreso.setCancelButton(nullptr);
        progreso.setMinimumDuration(0);
        progreso.setWindowModality(Qt::WindowModal);
        int pasos = 0;
        // Each call adds the rows just written to a running count; the window appears on the first
        // call, and events are processed without user input so the label repaints and no click
        // reaches the page.
        const bool escrito = Reportes::imprime(p, QString(), [&](int n) {
            pasos += n;
            if (!progreso.isVisible())
                progreso.show();
            progreso.setLabelText(QStringLiteral("Generando Archivo Excel (%1)").arg(pasos));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        progreso.close();
        // When false, imprime has already shown its refusal, "no rows", cancelled or failure
        // message; the path shown is the workbook's own name in the working folder because no
        // cArchivo was given.
        if (escrito)
            MsgInfo(Reportes::mensajeLibroEscrito(
                        QDir(Paths::workDir()).filePath(Reportes::archivoSabana())),
                    Reportes::tituloAtencion());
    } else {
        // The result is not needed here: imprime shows every refusal and "no rows" message itself.
        Reportes::imprime(p);
    }
    m_oLabel3->clear();
    m_oLabel3->repaint();
}

void registraCarpetaReportes()
{
    // Registers a factory under "Reportes"; each call builds a new page with no parent.
    FolderRegistry::registra(QStringLiteral("Reportes"), [] { return new TFldReportes; });
}
