/*
 * Builds and fills the page of the executive summary of users, HR and training, and turns its
 * links and print button into print requests. CreateForm lays out a users grid, the HR and
 * training figure boxes, four top-10 grids and the button, and collects every link and the button
 * in m_acciones. FormInitialize calls CargaInformacion, which fixes m_periodo from the payroll
 * summary's operating month, enables m_acciones by it and fills the widgets. Each click maps to a
 * Seccion and goes through reporte, which prints only while a period is known.
 */
#include "folders/ejecutivootros/TFldInformeEjecutivoOtros.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using InformeEjecutivoOtros::Seccion;
namespace IEN = InformeEjecutivoNomina;

namespace {

// Header labels sit at top 8 with height 21. valor marks the month and year value labels: it picks
// the font variant passed to FormKit::font and paints the text blue.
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

// Read-only, right-aligned box 20 high that starts at "0" until CargaInformacion writes the
// figure.
QLineEdit *cifra(QWidget *parent, const QString &name, int left, int top, int width)
{
    QLineEdit *e =
        FormKit::edit(parent, name, QStringLiteral("0"), left, top, width, 20, FormKit::ReadOnly);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Headers are centred whatever the cell alignment; picture stays empty unless given.
ArrayBrowseColumn columna(const QString &header, int width, Qt::Alignment alignment,
                          const QString &picture = QString())
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.alignment = alignment;
    c.headerAlignment = Qt::AlignCenter;
    c.picture = picture;
    return c;
}

// Every grid on the page gets the same record selector, grid lines, row highlight and fixed column
// widths. Only name, geometry, header height and columns differ.
ArrayBrowse *rejilla(QWidget *parent, const QString &name, int left, int top, int width, int height,
                     int headerHeight, const QList<ArrayBrowseColumn> &columns)
{
    auto *g = new ArrayBrowse(parent);
    g->setObjectName(name);
    FormKit::place(g, left, top, width, height);
    g->setRecordSelector(true, 15);
    g->setGridLines(true, false);
    g->setRowHighlight(true);
    g->setHeaderHeight(headerHeight);
    g->setColumnsResizable(false);
    g->setColumns(columns);
    return g;
}

// Four columns, matching the four cells cuatroColumnas keeps; the caller can change only the
// Función width, e.g. 57 for the HR list.
QList<ArrayBrowseColumn> columnasTop(int funcion = 50)
{
    return {columna(QStringLiteral("Empresa"), 50, Qt::AlignCenter, QStringLiteral("99999")),
            columna(QStringLiteral("Lugar"), 50, Qt::AlignCenter),
            columna(QStringLiteral("Función"), funcion, Qt::AlignCenter),
            columna(QStringLiteral("Accesos"), 50, Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("99999"))};
}

// Money always shows two decimals, e.g. 1500 gives "1500.00". Other values keep two decimals only
// when they hold a double and otherwise print as integers. The int zeros of Cifras therefore show
// "0", or "0.00" in a money box.
QString texto(const QVariant &v, bool dinero)
{
    return dinero ? QString::number(v.toDouble(), 'f', 2)
                  : (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                     : QString::number(v.toLongLong()));
}

} // namespace

TFldInformeEjecutivoOtros::TFldInformeEjecutivoOtros(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldInformeEjecutivoOtros"));
}

void TFldInformeEjecutivoOtros::CreateForm(bool lCreate)
{
    // Window setup and attachment to the folder control happen only when lCreate is true; the
    // widgets below are built on every call.
    if (lCreate) {
        setWindowTitle(QStringLiteral("Informe Ejecutivo Otros"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        resize(FormKit::scaled(754), FormKit::scaled(541));
        Create(folderControl());
    }

    titulo(this, QStringLiteral("oLabel173"), QStringLiteral("Mes"), 132, 31, false);
    m_lblMes = titulo(this, QStringLiteral("lblMes"), QStringLiteral("Enero"), 164, 50, true);
    titulo(this, QStringLiteral("oLabel174"), QStringLiteral("Year"), 268, 35, false);
    m_lblYear = titulo(this, QStringLiteral("lblYear"), QStringLiteral("2011"), 304, 42, true);

    // Each link goes into m_acciones so that CargaInformacion can disable it when there is no
    // period; its activation calls the given member slot.
    const auto link = [this](QWidget *parent, const QString &name, int left, int top, int width,
                             void (TFldInformeEjecutivoOtros::*handler)()) {
        QLabel *l = FormKit::hyperlink(parent, name, QStringLiteral("Ver año"), QString(), left,
                                       top, width, 14);
        connect(l, &QLabel::linkActivated, this, handler);
        m_acciones.append(l);
    };

    QGroupBox *grpIEUsuarios = FormKit::groupBox(this, QStringLiteral("grpIEUsuarios"),
                                                 QStringLiteral("Usuarios"), 4, 32, 458, 182);
    m_arregloIEUsuarios = rejilla(
        grpIEUsuarios, QStringLiteral("arregloIEUsuarios"), 4, 16, 446, 138, 18,
        {columna(QStringLiteral("Año"), 70, Qt::AlignCenter, QStringLiteral("99999")),
         columna(QStringLiteral("Empresa"), 70, {}), columna(QStringLiteral("Sistema"), 142, {}),
         columna(QStringLiteral("Accesos"), 70, Qt::AlignRight | Qt::AlignVCenter,
                 QStringLiteral("9999999999"))});
    link(grpIEUsuarios, QStringLiteral("hlUsuarios"), 396, 160, 47,
         &TFldInformeEjecutivoOtros::hlUsuariosClick);

    QGroupBox *groIERH = FormKit::groupBox(this, QStringLiteral("groIERH"),
                                           QStringLiteral("Recursos Humanos"), 4, 216, 458, 146);
    const QStringList rhLbl{"oLabel99", "oLabel95",  "oLabel96",
                            "oLabel97", "oLabel158", "oLabel159"};
    const QStringList rhCap{"Solicitudes Registradas",  "Entrevistas del mes",
                            "Examenes médicos del mes", "Material/Equipo en resguardo",
                            "Resguardo Devuelto",       "Resguardo No Devuelto"};
    // Tops of the six captions. The last three rows also carry a money box at left 248, marked by
    // the "$" labels below.
    const int rhLblTop[] = {20, 40, 60, 79, 99, 119};
    for (int i = 0; i < 6; ++i)
        FormKit::label(groIERH, rhLbl[i], rhCap[i], 12, rhLblTop[i], 142, 14);
    // In the order of the row's columns 2 to 10: three counts, then count and money three times.
    const auto rh = [&](const char *name, int left, int top, int width) {
        m_rh.append(cifra(groIERH, QString::fromLatin1(name), left, top, width));
    };
    // These calls must keep this order. m_rh[i] receives c.rh[i], and CargaInformacion formats
    // indices 4, 6 and 8 as money.
    rh("txtSolicitudesRegistradas", 156, 16, 80);
    rh("txtEntrevistas", 156, 36, 80);
    rh("txtExamenesMedicos", 156, 56, 80);
    rh("txtMaterialResguardo", 156, 76, 80);
    rh("txtMatResguardoDinero", 248, 76, 90);
    rh("txtResguardoDevuelto", 156, 96, 80);
    rh("txtResguardoDevueltoDin", 248, 96, 90);
    rh("txtNoDevuelto", 156, 116, 80);
    rh("txtNoDevueltoDin", 248, 116, 90);
    const QStringList pesos{"oLabel161", "oLabel100", "oLabel160"};
    // Three "$" labels at tops 79, 99 and 119, just left of the money boxes.
    for (int i = 0; i < 3; ++i)
        FormKit::label(groIERH, pesos[i], QStringLiteral("$"), 240, 79 + 20 * i, 8, 14);
    link(groIERH, QStringLiteral("hiAcumRH"), 396, 119, 43,
         &TFldInformeEjecutivoOtros::hiAcumRHClick);

    QGroupBox *grpIEHabilidad =
        FormKit::groupBox(this, QStringLiteral("grpIEHabilidad"),
                          QStringLiteral("Habilidad y Adiestramiento"), 4, 364, 458, 122);
    const QStringList capLbl{"oLabel106", "oLabel102", "oLabel101", "oLabel103",
                             "oLabel108", "oLabel104", "oLabel107", "oLabel105"};
    const QStringList capCap{"Instituciones Registradas",
                             "Instructores",
                             "Cursos Registrados",
                             "Cursos Realizadas en el mes",
                             "Empleados Inscritos en el mes",
                             "Empleados que Asistieron",
                             "Horas hombre invertidas mes",
                             "Costo invertido en el mes"};
    const QStringList capTxt{"txtIEInstituciones",  "txtInstructoresIE", "txtCursosIE",
                             "txtProgramacionesIE", "txtEmpleadosIE",    "txtAsistieronIE",
                             "txtHorasHombreIE",    "txtCostoIE"};
    const int capLblTop[] = {19, 39, 60, 79};
    const int capTxtTop[] = {16, 36, 57, 76};
    // The first four figures go in the left column and the next four in the right column at the
    // same tops (i % 4); i = 5, for example, lands at left 383 and top 36.
    for (int i = 0; i < 8; ++i) {
        const bool derecha = i >= 4;
        FormKit::label(grpIEHabilidad, capLbl[i], capCap[i], derecha ? 239 : 12, capLblTop[i % 4],
                       derecha ? 142 : 146, 14);
        // Appended in the order of Cifras::capa; indices 6 and 7, man-hours and cost, are shown
        // with two decimals.
        m_capa.append(cifra(grpIEHabilidad, capTxt[i], derecha ? 383 : 160, capTxtTop[i % 4], 54));
    }
    link(grpIEHabilidad, QStringLiteral("hlCapa"), 400, 100, 47,
         &TFldInformeEjecutivoOtros::hlCapaClick);

    // Each top-10 group is 247 by 126, with its grid at 8,16 and its "Ver año" link. The grid is
    // returned so the caller can keep it in its member.
    const auto grupoTop = [&](const char *grupo, const char *caption, int left, int top,
                              const char *arreglo, int alto, const QList<ArrayBrowseColumn> &cols,
                              const char *hl, int hlLeft, int hlTop,
                              void (TFldInformeEjecutivoOtros::*handler)()) {
        QGroupBox *g = FormKit::groupBox(this, QString::fromLatin1(grupo),
                                         QString::fromUtf8(caption), left, top, 247, 126);
        ArrayBrowse *a = rejilla(g, QString::fromLatin1(arreglo), 8, 16, 234, alto, 20, cols);
        link(g, QString::fromLatin1(hl), hlLeft, hlTop, 47, handler);
        return a;
    };
    m_arrayIETopNomina =
        grupoTop("grpTopnomi", "Top 10 Nomina", 466, 4, "arrayIETopNomina", 86, columnasTop(),
                 "hlTopNomina", 200, 104, &TFldInformeEjecutivoOtros::hlTopNominaClick);
    m_arrayIETopUsuarios = grupoTop("grpTopUsuarios", "Top 10 Usuarios", 468, 136,
                                    "arrayIETopUsuarios", 90, columnasTop(), "hlTopUsuarios", 196,
                                    108, &TFldInformeEjecutivoOtros::hlTopUsuariosClick);
    // The HR list widens Función to 57. Like the training list, it gives Empresa a four-digit
    // picture instead of five.
    QList<ArrayBrowseColumn> rhCols = columnasTop(57);
    rhCols[0].picture = QStringLiteral("9999");
    m_arrayIETopRH =
        grupoTop("grpTopRH", "Top 10 Recursos Humanos", 468, 268, "arrayIETopRH", 90, rhCols,
                 "hlTopRh", 192, 108, &TFldInformeEjecutivoOtros::hlTopRhClick);
    QList<ArrayBrowseColumn> capaCols = columnasTop();
    capaCols[0].picture = QStringLiteral("9999");
    m_arrayIETopCapa =
        grupoTop("grpTopCapa", "Top 10 Habilidad y Adiestramiento", 468, 404, "arrayIETopCapa", 90,
                 capaCols, "hlTopCapa", 192, 108, &TFldInformeEjecutivoOtros::hlTopCapaClick);

    QPushButton *boton = FormKit::bitmapButton(this, QStringLiteral("btnImprimirIEreporte"),
                                               QStringLiteral("Imprimir"),
                                               QStringLiteral("printer1"), 136, 488, 206, 42);
    FormKit::bind(boton, this, &TFldInformeEjecutivoOtros::btnImprimirIEreporteClick);
    // The button joins m_acciones, so it is disabled together with the links when no period is
    // known.
    m_acciones.append(boton);
}

void TFldInformeEjecutivoOtros::FormInitialize()
{
    CargaInformacion();
}

void TFldInformeEjecutivoOtros::CargaInformacion()
{
    // Each call takes the period afresh and resets the enabled state of every link and the button
    // from it.
    m_periodo = IEN::CargaMes();
    for (QWidget *w : std::as_const(m_acciones))
        w->setEnabled(m_periodo.has_value());
    // Without a period the month and year labels are cleared, but the figures and grids keep their
    // text. The message tells why the actions are off.
    if (!m_periodo) {
        m_lblMes->clear();
        m_lblYear->clear();
        MsgStop(IEN::mensajeSinPeriodo(), IEN::tituloAtencion());
        return;
    }
    m_lblYear->setText(QString::number(m_periodo->year));
    m_lblMes->setText(IEN::ObtenNombreMes(m_periodo->mes));
    const InformeEjecutivoOtros::Cifras c = InformeEjecutivoOtros::CargaInformacion(*m_periodo);
    // A list without rows keeps what it shows.
    const auto carga = [](ArrayBrowse *a, const RowSet &rows) {
        if (!rows.isEmpty())
            a->setRows(rows);
    };
    carga(m_arregloIEUsuarios, c.usuarios);
    // For rh, indices 4, 6 and 8 are the money of equipment lent, returned and not returned. For
    // capa, indices 6 and 7 are man-hours and cost.
    for (int i = 0; i < 9; ++i)
        m_rh[i]->setText(texto(c.rh[i], i == 4 || i == 6 || i == 8));
    for (int i = 0; i < 8; ++i)
        m_capa[i]->setText(texto(c.capa[i], i >= 6));
    carga(m_arrayIETopUsuarios, c.topUsuarios);
    carga(m_arrayIETopRH, c.topRH);
    carga(m_arrayIETopCapa, c.topCapa);
    carga(m_arrayIETopNomina, c.topNomina);
}

ParametrosInformeEjecutivoOtros TFldInformeEjecutivoOtros::parametros(Seccion seccion) const
{
    ParametrosInformeEjecutivoOtros p;
    // Without a period, year and month stay 0; reporte never prints in that case.
    if (m_periodo) {
        p.year = m_periodo->year;
        p.mes = m_periodo->mes;
    }
    p.seccion = seccion;
    return p;
}

void TFldInformeEjecutivoOtros::reporte(Seccion seccion)
{
    // Nothing happens without a period, although the links and button are disabled then anyway.
    // The result of imprime is not used here.
    if (m_periodo)
        InformeEjecutivoOtros::imprime(parametros(seccion));
}

void TFldInformeEjecutivoOtros::hlUsuariosClick()
{
    reporte(Seccion::Usuarios);
}

void TFldInformeEjecutivoOtros::hiAcumRHClick()
{
    reporte(Seccion::RH);
}

void TFldInformeEjecutivoOtros::hlCapaClick()
{
    reporte(Seccion::Capa);
}

void TFldInformeEjecutivoOtros::hlTopNominaClick()
{
    reporte(Seccion::TopNomina);
}

void TFldInformeEjecutivoOtros::hlTopUsuariosClick()
{
    reporte(Seccion::TopUsuarios);
}

void TFldInformeEjecutivoOtros::hlTopRhClick()
{
    reporte(Seccion::TopRH);
}

void TFldInformeEjecutivoOtros::hlTopCapaClick()
{
    reporte(Seccion::TopCapa);
}

void TFldInformeEjecutivoOtros::btnImprimirIEreporteClick()
{
    reporte(Seccion::Todo);
}

void registraCarpetaInformeEjecutivoOtros()
{
    // Registered under the key "InformeEjecutivoOtros"; the lambda builds a new page on each call.
    FolderRegistry::registra(QStringLiteral("InformeEjecutivoOtros"),
                             [] { return new TFldInformeEjecutivoOtros; });
}
