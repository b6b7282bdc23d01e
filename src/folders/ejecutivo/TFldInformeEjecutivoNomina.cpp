/*
 * A folder page that shows the executive payroll summary for the operating month and prints its
 * reports. CreateForm lays out the controls and collects the figure fields into m_mopers, m_pagos,
 * m_trabajadores and m_variables in the order of the Cifras arrays, because muestra fills them by
 * position. FormInitialize calls CargaInformacion, which reads the operating month into m_periodo,
 * enables or disables every link and the print button by it, and shows the figures. Each link and
 * the print button pass their section to reporte, which builds the parameters from m_periodo and
 * calls InformeEjecutivoNomina::imprime.
 */
#include "folders/ejecutivo/TFldInformeEjecutivoNomina.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using InformeEjecutivoNomina::Seccion;

namespace {

// A heading label at the fixed top 8 and height 21. valor marks the labels that show the month and
// the year, which are also drawn in blue.
QLabel *titulo(QWidget *parent, const QString &name, const QString &caption, int left, int width,
               bool valor)
{
    QLabel *l = FormKit::label(parent, name, caption, left, 8, width, 21);
    l->setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 12, valor));
    if (valor) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(pal);
    }
    return l;
}

// A read-only figure, right-aligned.
QLineEdit *cifra(QWidget *parent, const QString &name, const QString &text, int left, int top,
                 int width = 90)
{
    // Every figure gets height 20 and is read-only; the default width of 90 holds the two-decimal
    // amounts.
    QLineEdit *e = FormKit::edit(parent, name, text, left, top, width, 20, FormKit::ReadOnly);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Counts come whole, however many digits (a field of three would cut 1,000).
QString cuenta(const QVariant &v)
{
    return QString::number(v.toLongLong());
}

QString decimales(const QVariant &v)
{
    // Always two decimals: 1234.5 becomes "1234.50", and a null value gives "0.00".
    return QString::number(v.toDouble(), 'f', 2);
}

ArrayBrowseColumn columna(const QString &header, int width, bool hidden = false,
                          const QString &picture = QString())
{
    // Fills a column description from the arguments; picture stays empty unless given.
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.hidden = hidden;
    c.picture = picture;
    return c;
}

} // namespace

TFldInformeEjecutivoNomina::TFldInformeEjecutivoNomina(QWidget *parent) : TFormFolder(parent)
{
    // Only the name is set here; the controls are built later by CreateForm.
    setObjectName(QStringLiteral("TFldInformeEjecutivoNomina"));
}

void TFldInformeEjecutivoNomina::CreateForm(bool lCreate)
{
    // The window settings and Create run only when lCreate is true; the controls below are built
    // on every call.
    if (lCreate) {
        setWindowTitle(QStringLiteral("Informe Ejecutivo Nómina"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(717), FormKit::scaled(544));
        Create(folderControl());
    }

    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 4, 706, 534);
    titulo(oGroupBox1, QStringLiteral("oLabel173"), QStringLiteral("Mes"), 232, 31, false);
    // CargaInformacion overwrites this text with the operating month's name, or clears it when
    // there is no month.
    m_lblMes = titulo(oGroupBox1, QStringLiteral("lblMes"), QStringLiteral("Enero"), 268, 50, true);
    titulo(oGroupBox1, QStringLiteral("oLabel174"), QStringLiteral("Año"), 368, 30, false);
    m_lblYear =
        titulo(oGroupBox1, QStringLiteral("lblYear"), QStringLiteral("2011"), 408, 42, true);

    // Every link reads "Ver año" and is kept in m_links, so CargaInformacion can enable or disable
    // all of them together.
    const auto link = [this](QWidget *parent, const QString &name, int left, int top, int width,
                             void (TFldInformeEjecutivoNomina::*handler)()) {
        QLabel *l = FormKit::hyperlink(parent, name, QStringLiteral("Ver año"), QString(), left,
                                       top, width, 14);
        // linkActivated passes the link text, which the handlers ignore because they take no
        // arguments.
        connect(l, &QLabel::linkActivated, this, handler);
        m_links.append(l);
        return l;
    };

    QGroupBox *grupoMopers =
        FormKit::groupBox(oGroupBox1, QStringLiteral("grupoMopers"),
                          QStringLiteral("MOVIMIENTOS DE PERSONAL  -   MOPERS"), 4, 28, 434, 114);
    const QStringList mopersIzq{QStringLiteral("Asegurados"), QStringLiteral("Altas"),
                                QStringLiteral("Bajas"), QStringLiteral("Vigentes")};
    const QStringList mopersIzqLbl{QStringLiteral("oLabel144"), QStringLiteral("oLabel137"),
                                   QStringLiteral("oLabel138"), QStringLiteral("oLabel145")};
    const QStringList mopersIzqTxt{QStringLiteral("txtIEAsegurados"), QStringLiteral("txtIEAltas"),
                                   QStringLiteral("txtIEBajas"), QStringLiteral("txtIEVigentes")};
    const int mopersTop[] = {18, 39, 59, 79};
    // The edits sit at tops 16, 36, 56 and 76, a few pixels above their labels at 18, 39, 59 and
    // 79.
    for (int i = 0; i < 4; ++i) {
        FormKit::label(grupoMopers, mopersIzqLbl[i], mopersIzq[i], 64, mopersTop[i], 58, 14);
        m_mopers.append(FormKit::maskedEdit(grupoMopers, mopersIzqTxt[i], QStringLiteral("9999999"),
                                            QStringLiteral("0"), 124, 16 + 20 * i, 66, 20));
    }
    FormKit::label(grupoMopers, QStringLiteral("oLabel140"), QStringLiteral("Mod. Salario"), 224,
                   18, 78, 14);
    FormKit::label(grupoMopers, QStringLiteral("oLabel141"), QStringLiteral("Avisos Var. Bim."),
                   224, 39, 78, 14);
    // The right column is appended after the four left edits. m_mopers thus holds insured,
    // hirings, leavings, current, salary changes and bimonthly notices, matching indices 0 to 5 of
    // Cifras::mopers.
    m_mopers.append(FormKit::maskedEdit(grupoMopers, QStringLiteral("txtIEModSalario"),
                                        QStringLiteral("9999999"), QStringLiteral("0"), 304, 16, 66,
                                        20));
    m_mopers.append(FormKit::maskedEdit(grupoMopers, QStringLiteral("txtIEAvisosVar"),
                                        QStringLiteral("9999999"), QStringLiteral("0"), 304, 36, 66,
                                        20));
    // The masked edits are set read-only and right-aligned here so they match the fields built by
    // cifra.
    for (QLineEdit *e : std::as_const(m_mopers)) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    link(grupoMopers, QStringLiteral("hlMopers"), 384, 92, 46,
         &TFldInformeEjecutivoNomina::hlMopersClick);

    QGroupBox *grupoIntegracion =
        FormKit::groupBox(oGroupBox1, QStringLiteral("grupoIntegracion"),
                          QStringLiteral("INFORME DE INTEGRACION DE SALARIOS"), 4, 148, 434, 246);
    m_arrayIEClases = new ArrayBrowse(grupoIntegracion);
    m_arrayIEClases->setObjectName(QStringLiteral("arrayIEClases"));
    FormKit::place(m_arrayIEClases, 8, 16, 422, 198);
    m_arrayIEClases->setRecordSelector(true, 15);
    m_arrayIEClases->setGridLines(true, false);
    m_arrayIEClases->setRowHighlight(true);
    m_arrayIEClases->setHeaderHeight(18);
    // Six columns for the six columns CargaInformacion keeps of each integration row; year and
    // month are the hidden ones.
    m_arrayIEClases->setColumns(
        {columna(QStringLiteral("Año"), 32, true), columna(QStringLiteral("Mes"), 43, true),
         columna(QStringLiteral("Empresa"), 59, false, QStringLiteral("99999")),
         columna(QStringLiteral("Clase"), 40), columna(QStringLiteral("Errores"), 65),
         columna(QStringLiteral("Nombre Empresa"), 149)});
    link(grupoIntegracion, QStringLiteral("hlIESalarios"), 384, 220, 47,
         &TFldInformeEjecutivoNomina::hlIESalariosClick);

    QGroupBox *grupoPagos =
        FormKit::groupBox(oGroupBox1, QStringLiteral("grupoPagosyDescuentos"),
                          QStringLiteral("PAGOS Y DESCUENTOS"), 4, 400, 434, 110);
    FormKit::label(grupoPagos, QStringLiteral("oLabel166"), QStringLiteral("Mes"), 57, 16, 21, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel168"), QStringLiteral("Percepciones"), 88, 16,
                   80, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel165"), QStringLiteral("Deducciones"), 180, 16,
                   80, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel164"), QStringLiteral("Provisiones"), 272, 16,
                   80, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel169"), QStringLiteral("-2"), 57, 36, 28, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel167"), QStringLiteral("-1"), 57, 60, 28, 14);
    FormKit::label(grupoPagos, QStringLiteral("oLabel170"), QStringLiteral("Actual"), 48, 84, 36,
                   14);
    const QStringList sufijos{QString(), QStringLiteral("1"), QStringLiteral("2")};
    const QStringList conceptos{QStringLiteral("Percepciones"), QStringLiteral("Deducciones"),
                                QStringLiteral("Provisiones")};
    // atras 0 is the current month at top 80, beside "Actual"; atras 1 is at 56 beside "-1"; atras
    // 2 is at 32 beside "-2". Lefts 88, 180 and 272 put the fields under the earnings, deductions
    // and provisions headers.
    for (int atras = 0; atras < 3; ++atras) {
        for (int i = 0; i < 3; ++i) {
            // The design spells the earnings of two months before "txtIEPErcepciones2".
            QString name = QStringLiteral("txtIE") + conceptos[i] + sufijos[atras];
            if (atras == 2 && i == 0)
                name = QStringLiteral("txtIEPErcepciones2");
            // Fields are appended at index atras * 3 + i, the index muestra uses. For example,
            // deductions of the month before land at 1 * 3 + 1 = 4.
            m_pagos.append(
                cifra(grupoPagos, name, QStringLiteral("0.00"), 88 + 92 * i, 80 - 24 * atras));
        }
    }
    link(grupoPagos, QStringLiteral("hlPagos"), 387, 84, 43,
         &TFldInformeEjecutivoNomina::hlPagosClick);

    QGroupBox *grupoTrabajadores =
        FormKit::groupBox(oGroupBox1, QStringLiteral("grupoTrabajadores"),
                          QStringLiteral("TRABAJADORES"), 448, 32, 246, 110);
    const QStringList trabLbl{QStringLiteral("oLabel123"), QStringLiteral("oLabel124"),
                              QStringLiteral("oLabel125")};
    const QStringList trabCap{QStringLiteral("No pagan nomina"), QStringLiteral("No pagan IMSS"),
                              QStringLiteral("Con crédito Infonavit")};
    const QStringList trabTxt{QStringLiteral("txtIENoNomina"), QStringLiteral("txtIENoImss"),
                              QStringLiteral("txtIECreditoInfo")};
    // Edits at tops 16, 40 and 64, in the order of Cifras::trabajadores.
    for (int i = 0; i < 3; ++i) {
        FormKit::label(grupoTrabajadores, trabLbl[i], trabCap[i], 12, 20 + 24 * i, 112, 14);
        m_trabajadores.append(
            cifra(grupoTrabajadores, trabTxt[i], QStringLiteral("0"), 128, 16 + 24 * i));
    }
    link(grupoTrabajadores, QStringLiteral("hlIETrabajadores"), 12, 88, 47,
         &TFldInformeEjecutivoNomina::hlIETrabajadoresClick);

    QGroupBox *oGroupBox57 =
        FormKit::groupBox(oGroupBox1, QStringLiteral("oGroupBox57"),
                          QStringLiteral("Incidencias del Mes"), 448, 148, 246, 122);
    const QStringList incLbl{QStringLiteral("oLabel157"), QStringLiteral("oLabel156"),
                             QStringLiteral("oLabel155"), QStringLiteral("oLabel146")};
    const QStringList incCap{QStringLiteral("Riesgo Trabajo"), QStringLiteral("Maternidad"),
                             QStringLiteral("Enfermedad General"), QStringLiteral("Faltas")};
    const QStringList incTxt{QStringLiteral("txtIERT"), QStringLiteral("txtIEMaternidad"),
                             QStringLiteral("txtIEEG"), QStringLiteral("txtIEFAltas")};
    const int incLblTop[] = {24, 47, 71, 95};
    const int incTxtTop[] = {20, 44, 68, 90};
    // These four go into m_variables first, at indices 0 to 3, which muestra shows as whole
    // counts.
    for (int i = 0; i < 4; ++i) {
        FormKit::label(oGroupBox57, incLbl[i], incCap[i], 16, incLblTop[i], 108, 14);
        m_variables.append(cifra(oGroupBox57, incTxt[i], QStringLiteral("0"), 128, incTxtTop[i]));
    }

    QGroupBox *grupoVariables =
        FormKit::groupBox(oGroupBox1, QStringLiteral("grupoVariables"),
                          QStringLiteral("Tiempo Extra"), 448, 272, 246, 138);
    const QStringList teLbl{QStringLiteral("oLabel151"), QStringLiteral("oLabel147"),
                            QStringLiteral("oLabel148"), QStringLiteral("oLabel149")};
    const QStringList teCap{QStringLiteral("Lab. en dia Descanso"), QStringLiteral("Tiempo Extra"),
                            QStringLiteral("Tiempo Extra Doble"),
                            QStringLiteral("Tiempo Extra Triple")};
    const QStringList teTxt{QStringLiteral("txtIELAbDD"), QStringLiteral("txtIETE"),
                            QStringLiteral("txtIETED"), QStringLiteral("txtIETET")};
    const int teLblTop[] = {16, 40, 66, 92};
    const int teTxtTop[] = {16, 39, 63, 85};
    // The overtime fields follow at indices 4 to 7, which muestra shows with two decimals.
    for (int i = 0; i < 4; ++i) {
        FormKit::label(grupoVariables, teLbl[i], teCap[i], 16, teLblTop[i], 112, 14);
        m_variables.append(
            cifra(grupoVariables, teTxt[i], QStringLiteral("0.0"), 132, teTxtTop[i]));
    }
    // The only link for the Incidencias and Tiempo Extra groups; it prints the Variables section,
    // whose figures fill both groups.
    link(grupoVariables, QStringLiteral("hlIEvariables"), 16, 112, 47,
         &TFldInformeEjecutivoNomina::hlIEvariablesClick);

    m_btnImprimirIEreporte = FormKit::bitmapButton(
        oGroupBox1, QStringLiteral("btnImprimirIEreporte"), QStringLiteral("Imprimir"),
        QStringLiteral("printer1"), 468, 432, 206, 42);
    FormKit::bind(m_btnImprimirIEreporte, this,
                  &TFldInformeEjecutivoNomina::btnImprimirIEreporteClick);
}

void TFldInformeEjecutivoNomina::FormInitialize()
{
    CargaInformacion();
}

void TFldInformeEjecutivoNomina::CargaInformacion()
{
    // The month is read again on every call, so calling this again picks up a changed operating
    // month.
    m_periodo = InformeEjecutivoNomina::CargaMes();
    // The links and the print button work only with a known month, so the reports are never asked
    // for without one.
    for (QLabel *l : std::as_const(m_links))
        l->setEnabled(m_periodo.has_value());
    m_btnImprimirIEreporte->setEnabled(m_periodo.has_value());
    if (!m_periodo) {
        // Without a month nothing can be asked; the page says so instead of showing zeros.
        m_lblMes->clear();
        m_lblYear->clear();
        MsgStop(InformeEjecutivoNomina::mensajeSinPeriodo(),
                InformeEjecutivoNomina::tituloAtencion());
        return;
    }
    m_lblYear->setText(QString::number(m_periodo->year));
    // The month cannot be outside 1 to 12 here, because CargaMes rejects such months.
    m_lblMes->setText(InformeEjecutivoNomina::ObtenNombreMes(m_periodo->mes));
    muestra(InformeEjecutivoNomina::CargaInformacion(*m_periodo));
}

void TFldInformeEjecutivoNomina::muestra(const InformeEjecutivoNomina::Cifras &c)
{
    // The indices follow CreateForm's append order, so muestra relies on all 6 + 9 + 3 + 8 fields
    // having been built.
    for (int i = 0; i < 6; ++i)
        m_mopers[i]->setText(cuenta(c.mopers[i]));
    // With no rows the grid keeps what it shows.
    if (!c.integracion.isEmpty())
        m_arrayIEClases->setRows(c.integracion);
    // Same atras * 3 + i layout as CreateForm: indices 0 to 2 are the current month, 6 to 8 two
    // months before.
    for (int atras = 0; atras < 3; ++atras)
        for (int i = 0; i < 3; ++i)
            m_pagos[atras * 3 + i]->setText(decimales(c.pagos[atras][i]));
    for (int i = 0; i < 3; ++i)
        m_trabajadores[i]->setText(cuenta(c.trabajadores[i]));
    // Incidences are shown as whole counts, overtime as two-decimal amounts.
    for (int i = 0; i < 4; ++i)
        m_variables[i]->setText(cuenta(c.variables[i]));
    for (int i = 4; i < 8; ++i)
        m_variables[i]->setText(decimales(c.variables[i]));
}

ParametrosInformeEjecutivoNomina TFldInformeEjecutivoNomina::parametros(Seccion seccion) const
{
    ParametrosInformeEjecutivoNomina p;
    // Without a month, year and mes stay 0, which imprime would resolve to the operating month;
    // reporte calls this only when a month is known.
    if (m_periodo) {
        p.year = m_periodo->year;
        p.mes = m_periodo->mes;
    }
    p.seccion = seccion;
    return p;
}

void TFldInformeEjecutivoNomina::reporte(Seccion seccion)
{
    // The return value is ignored; imprime shows any message itself.
    if (m_periodo)
        InformeEjecutivoNomina::imprime(parametros(seccion));
}

void TFldInformeEjecutivoNomina::hlMopersClick()
{
    // Each link handler only names its section; the printing goes through reporte.
    reporte(Seccion::Mopers);
}

void TFldInformeEjecutivoNomina::hlIESalariosClick()
{
    reporte(Seccion::Integracion);
}

void TFldInformeEjecutivoNomina::hlPagosClick()
{
    reporte(Seccion::PagosYDescuentos);
}

void TFldInformeEjecutivoNomina::hlIEvariablesClick()
{
    reporte(Seccion::Variables);
}

void TFldInformeEjecutivoNomina::hlIETrabajadoresClick()
{
    reporte(Seccion::Trabajadores);
}

void TFldInformeEjecutivoNomina::btnImprimirIEreporteClick()
{
    reporte(Seccion::Todo);
}

void registraCarpetaInformeEjecutivoNomina()
{
    // Each request for this folder name creates a new page with no parent.
    FolderRegistry::registra(QStringLiteral("InformeEjecutivoNomina"),
                             [] { return new TFldInformeEjecutivoNomina; });
}
