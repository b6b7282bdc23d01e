/*
 * Builds the indicator list dialogs and the chart-kind dialog. TIndicadorLista takes its whole
 * layout from the kFormas row indexed by its Dialogo and its columns from columnas(). Its
 * constructor only places controls, so FormInitialize must be called before exec to fill the title
 * and rows through Indices::titulo and Indices::filas. Its print button hands the current column's
 * tag to Indices::imprime. TITipoGrafica shows four radio buttons, each with a preview chart from
 * muestra, and stores the checked option's number through Indices::guardaTipoGrafica.
 */
#include "folders/indices/TIndicadores.h"

#include "output/report/ReportChart.h"
#include "ui/ArrayBrowse.h"
#include "ui/ChartView.h"
#include "ui/FormKit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using Indices::Dialogo;

namespace {

// Window caption, position and client size, the object names and rectangles of the title label and
// browse, and the two buttons' left edges and shared top.
struct Forma
{
    const char *clase;
    const char *caption;
    int left, top, clientWidth, clientHeight;
    const char *label;
    int lx, ly, lw, lh;
    const char *array;
    int ax, ay, aw, ah;
    int imprimirLeft, salirLeft, botonesTop;
};

// The design of each list dialog, in the order of Indices::Dialogo.
const Forma kFormas[] = {
    {"TIOcupacion", "Indicadores por ocupación", 413, 146, 438, 470, "lblMes", 8, 8, 426, 22,
     "arrayOcupacion", 8, 36, 430, 390, 60, 264, 428},
    {"TIPorEdades", "Indicadores por Edades", 661, 173, 439, 479, "oLabel1", 4, 8, 168, 21,
     "arrayEdades", 8, 40, 430, 382, 56, 252, 428},
    {"TICentros", "Indicadores por ocupacion anual", 829, 174, 780, 475, "lblMes", 24, 12, 738, 21,
     "arrayCentro", 8, 44, 762, 382, 156, 444, 428},
    {"TINivelSalarial", "Nivel Salarial", 769, 153, 434, 498, "lblMes", 20, 8, 394, 21,
     "arrayNivel", 16, 44, 410, 414, 60, 256, 460},
    {"TIMotivos", "Motivos de Baja", 541, 191, 411, 265, "lblMes", 20, 4, 402, 26, "arrayMotivos",
     16, 32, 406, 218, 76, 264, 252},
};

// Cell alignment stays at its default unless derecha is set, which right-aligns cells and centres
// the header. A tag of 0 makes btnImprimirClick send 1.
ArrayBrowseColumn columna(const QString &header, int width, const QString &picture = QString(),
                          bool derecha = false, int tag = 0)
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    c.tag = tag;
    if (derecha) {
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.headerAlignment = Qt::AlignCenter;
    }
    return c;
}

QList<ArrayBrowseColumn> columnas(Dialogo d)
{
    // Four dialogs return fixed lists with tag 0. Cost centres leave the switch for the 23-column
    // table below.
    switch (d) {
    case Dialogo::Ocupacion:
        return {columna(QStringLiteral("Ocupación"), 269),
                columna(QStringLiteral("Empleados"), 108, QStringLiteral("999,999.99"), true)};
    case Dialogo::Edades:
        return {columna(QStringLiteral("Edades"), 90, {}, true),
                columna(QStringLiteral("Empleados"), 90, {}, true),
                columna(QStringLiteral("Hombres"), 90, {}, true),
                columna(QStringLiteral("Mujeres"), 90, {}, true)};
    case Dialogo::NivelSalarial:
        return {columna(QStringLiteral("Nivel"), 156, {}, true),
                columna(QStringLiteral("Empleados"), 146, {}, true)};
    case Dialogo::Motivos:
        return {columna(QStringLiteral("Clave "), 58),
                columna(QStringLiteral("Motivo de la baja"), 242),
                columna(QStringLiteral("Número de bajas"), 98)};
    case Dialogo::Centros:
        break;
    }
    static const char *const centro[][2] = {{"Centro", ""},
                                            {"Empleados IM", "999,999"},
                                            {"Empleados Activos", "999,999"},
                                            {"Empleados Totales", "999,999"},
                                            {"Altas", "999,999"},
                                            {"Bajas", "999,999"},
                                            {"Rotacion 1", "9,999.9999"},
                                            {"Rotacion 2", "9,999.9999"},
                                            {"Mod. Salario", "999,999"},
                                            {"Mod. Sal. x Var.", "999,999"},
                                            {"Faltas", "999,999"},
                                            {"Incapacidades", "999,999"},
                                            {"Total aucentismo", "999,999"},
                                            {"Días laborados", "999,999,999"},
                                            {"Indice de Aucentismo", "9,999.9999"},
                                            {"$ Tiempo Extra", "999,999,999.99"},
                                            {"Sueldos", "999,999,999.99"},
                                            {"% Tiempo Extra", "9,999.9999"},
                                            {"Hrs. Tiempo Extra", "999,999"},
                                            {"Personal Equivalente", "999.99"},
                                            {"$ Lab. Día Descanso", "999,999,999.99"},
                                            {"% Lab. Día Descacso", "9,999.9999"},
                                            {"Hrs. Día Descanso", "999,999,999"}};
    QList<ArrayBrowseColumn> out;
    // Tags run 1 to 23 and fields 0 to 22, so the cost-centre print receives the 1-based position
    // of the selected column. The centre column is 116 wide and the rest are 90.
    for (int i = 0; i < 23; ++i) {
        ArrayBrowseColumn c = columna(QString::fromUtf8(centro[i][0]), i == 0 ? 116 : 90,
                                      QString::fromLatin1(centro[i][1]), false, i + 1);
        c.field = i;
        out.append(c);
    }
    return out;
}

// A small chart of each kind with made-up figures, drawn by the report
// engine's chart code, as the chart-kind dialog shows them.
Report::ChartData muestra(int tipo)
{
    // tipo is cast straight to Report::ChartKind; the constructor passes 1 to 4. The chart is one
    // unnamed series with categories A to D, values 3, 5, 2 and 4, and no legend.
    Report::ChartData chart;
    chart.kind = static_cast<Report::ChartKind>(tipo);
    chart.legend = false;
    chart.series.append(
        {QString(),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
         {3, 5, 2, 4}});
    return chart;
}

} // namespace

TIndicadorLista::TIndicadorLista(Dialogo dialogo, QString mes, QString year, QWidget *parent)
    : QDialog(parent), m_dialogo(dialogo), m_mes(std::move(mes)), m_year(std::move(year))
{
    // int(dialogo) indexes kFormas, so its rows must stay in enum order.
    const Forma &f = kFormas[int(dialogo)];
    setObjectName(QString::fromLatin1(f.clase));
    FormKit::FormSettings s;
    s.caption = QString::fromUtf8(f.caption);
    s.left = f.left;
    s.top = f.top;
    s.clientWidth = f.clientWidth;
    s.clientHeight = f.clientHeight;
    s.border = FormKit::Border::Single;
    s.centred = true;
    FormKit::setupForm(this, s);

    // Only the ages label gets text here; FormInitialize then sets every label to Indices::titulo.
    m_lblMes = FormKit::label(this, QString::fromLatin1(f.label),
                              dialogo == Dialogo::Edades ? QStringLiteral("Indicadores por edades")
                                                         : QString(),
                              f.lx, f.ly, f.lw, f.lh);
    m_lblMes->setFont(
        FormKit::font(QStringLiteral("MS Sans Serif"), 12, dialogo == Dialogo::Motivos));
    QPalette pal = m_lblMes->palette();
    pal.setColor(QPalette::WindowText, FormKit::windowsColor(8388608));
    m_lblMes->setPalette(pal);
    if (dialogo == Dialogo::Motivos)
        m_lblMes->setAlignment(Qt::AlignCenter);

    m_array = new ArrayBrowse(this);
    m_array->setObjectName(QString::fromLatin1(f.array));
    FormKit::place(m_array, f.ax, f.ay, f.aw, f.ah);
    m_array->setRecordSelector(true, 15);
    m_array->setGridLines(true, false);
    m_array->setRowHighlight(true);
    m_array->setColumns(columnas(dialogo));

    m_btnImprimir = FormKit::bitmapButton(
        this, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir Relación"),
        QStringLiteral("printer1"), f.imprimirLeft, f.botonesTop, 126, 38);
    FormKit::bind(m_btnImprimir, this, &TIndicadorLista::btnImprimirClick);
    QPushButton *salir =
        FormKit::bitmapButton(this, QStringLiteral("btnSalir"), QStringLiteral("Salir"),
                              QStringLiteral("puertasalida"), f.salirLeft, f.botonesTop, 126, 38);
    FormKit::bind(salir, this, &TIndicadorLista::btnsalirClick);
}

void TIndicadorLista::FormInitialize()
{
    // The title is set before the rows. A month dialog without a valid month opens with an empty
    // browse and no message.
    m_lblMes->setText(Indices::titulo(m_dialogo, m_mes, m_year));
    m_array->setRows(Indices::filas(m_dialogo, m_mes, m_year));
}

void TIndicadorLista::btnImprimirClick()
{
    // The cost centres keep their print button off while they query and print.
    const bool centros = m_dialogo == Dialogo::Centros;
    if (centros)
        m_btnImprimir->setEnabled(false);
    // The non-centre dialogs have tag-0 columns, so they send 1, which imprime uses only for cost
    // centres.
    const int tag = m_array->currentColumnTag();
    Indices::imprime(m_dialogo, m_mes, m_year, tag > 0 ? tag : 1);
    if (centros)
        m_btnImprimir->setEnabled(true);
}

void TIndicadorLista::btnsalirClick()
{
    close();
}

TITipoGrafica::TITipoGrafica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TITipoGrafica"));
    FormKit::FormSettings s;
    s.caption = QStringLiteral("Tipo de Gráfica");
    s.left = 642;
    s.top = 276;
    s.clientWidth = 335;
    s.clientHeight = 158;
    s.background = Qt::white;
    s.border = FormKit::Border::Single;
    s.centred = true;
    FormKit::setupForm(this, s);

    QGroupBox *grupo =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"),
                          QStringLiteral("Seleccionar el tipo de Gráfica"), 16, 8, 302, 106);
    struct Opcion
    {
        const char *imagen;
        int ix, iy, iw, ih;
        const char *radio;
        const char *caption;
        int rx, ry, rw;
    };
    // Array order fixes the stored number: option i is kind i+1, which tipo() returns and
    // muestra(i + 1) previews.
    const Opcion opciones[] = {
        {"oImage6", 20, 14, 58, 46, "optBarras", "Pay", 80, 22, 82},
        {"oImage7", 20, 60, 54, 46, "optLinear", "Lineas", 80, 64, 74},
        {"oImage4", 168, 10, 58, 46, "optRadar", "Barras", 228, 24, 70},
        {"oImage5", 168, 58, 54, 46, "optAnillo", "Puntos", 228, 66, 70},
    };
    for (int i = 0; i < 4; ++i) {
        const Opcion &o = opciones[i];
        ChartView *imagen =
            FormKit::chart(grupo, QString::fromLatin1(o.imagen), o.ix, o.iy, o.iw, o.ih);
        const Report::ChartData datos = muestra(i + 1);
        // datos is captured by value, so each preview keeps its own chart after the loop ends.
        imagen->setChart([datos](QPainter &painter, const QRectF &rect) {
            // Drawn three times as large and shrunk, so that the picture shows
            // the shape of the kind rather than its texts.
            constexpr double kVeces = 3.0;
            painter.save();
            painter.scale(1 / kVeces, 1 / kVeces);
            // Example: a 58×46 rect at (0,0) becomes 174×138 in scaled coordinates, and the 1/3
            // scale brings it back to 58×46 on screen.
            Report::drawChart(painter, QRectF(rect.topLeft() * kVeces, rect.size() * kVeces),
                              datos);
            painter.restore();
        });
        m_opciones.append(FormKit::radio(grupo, QString::fromLatin1(o.radio),
                                         QString::fromLatin1(o.caption), o.rx, o.ry, o.rw, 18));
    }
    // The first option starts checked, so Aceptar with no change stores 1.
    m_opciones.first()->setChecked(true);

    QPushButton *aceptar = FormKit::bitmapButton(
        this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"), QString(), 44, 120, 98, 30);
    FormKit::bind(aceptar, this, &TITipoGrafica::btnAceptarClick);
    QPushButton *cerrar =
        FormKit::bitmapButton(this, QStringLiteral("btnCerrar"), QStringLiteral("Salir"),
                              QStringLiteral("puertasalida"), 200, 120, 98, 30);
    FormKit::bind(cerrar, this, &TITipoGrafica::btnCerrarClick);
}

int TITipoGrafica::tipo() const
{
    // The checked button at index i gives i+1; with none checked the result is 1.
    for (int i = 0; i < m_opciones.size(); ++i)
        if (m_opciones.at(i)->isChecked())
            return i + 1;
    return 1;
}

void TITipoGrafica::btnAceptarClick()
{
    // Closed once the kind was stored; a refused save leaves the dialog open.
    if (Indices::guardaTipoGrafica(tipo()))
        accept();
}

void TITipoGrafica::btnCerrarClick()
{
    reject();
}
