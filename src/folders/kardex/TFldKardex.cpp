/*
 * The Kardex page: a month-range bar, the people grid, the personal and employment groups, eight
 * history tabs and a print button. CreateForm builds the widgets and registers each display field
 * in m_campos under its object name. FormInitialize fills the people and year lists, then shows
 * the current row. Each change of current row, and the Actualizar button, clears everything
 * (limpia), reads the person and range from the widgets (parametros) and shows Kardex::carga's
 * card (muestra). m_iniciando keeps the row-change signal from loading cards while the lists are
 * being filled.
 */
#include "folders/kardex/TFldKardex.h"

#include "app/FolderRegistry.h"
#include "core/Messages.h"
#include "core/SessionFormat.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Builds one browse column. The picture defaults to none and the column is shown unless hidden is
// true.
ArrayBrowseColumn columna(const QString &header, int width, const QString &picture = QString(),
                          bool hidden = false)
{
    ArrayBrowseColumn c;
    c.header = header;
    c.width = width;
    c.picture = picture;
    c.hidden = hidden;
    return c;
}

// A hidden column still holds its values, so positions stay as they are. In the people grid,
// Activo and Codigo take indexes 0 and 1, which keeps the social security number at index 2 for
// parametros.
ArrayBrowseColumn oculta(const QString &header, int width, const QString &picture = QString())
{
    return columna(header, width, picture, true);
}

// The names run in month order, so index 0 is January and a combo's index plus one is the month
// number parametros passes on.
QStringList meses()
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out.append(SessionFormat::monthName(m));
    return out;
}

// The grid gets its name, its place through FormKit, a record selector 15 wide unless selector is
// false, and then its columns.
ArrayBrowse *grid(QWidget *parent, const QString &name, int left, int top, int width, int height,
                  const QList<ArrayBrowseColumn> &columns, bool selector = true)
{
    auto *g = new ArrayBrowse(parent);
    g->setObjectName(name);
    FormKit::place(g, left, top, width, height);
    g->setRecordSelector(selector, 15);
    g->setColumns(columns);
    return g;
}

} // namespace

TFldKardex::TFldKardex(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldKardex"));
}

// Every display field is created disabled and stored under its object name. muestra looks each
// field up by that name, so the names here and in muestra's list must agree.
QLineEdit *TFldKardex::campo(QWidget *parent, const QString &name, int left, int top, int width,
                             bool autoSelect)
{
    QLineEdit *e = FormKit::edit(parent, name, QString(), left, top, width, 20,
                                 autoSelect ? FormKit::SelectAllOnEntry : FormKit::NoEditOption);
    e->setEnabled(false); // display only
    m_campos.insert(name, e);
    return e;
}

void TFldKardex::CreateForm(bool lCreate)
{
    // Only the title, font, size and Create(folderControl()) depend on lCreate; the widgets are
    // always built.
    if (lCreate) {
        setWindowTitle(QStringLiteral("Kardex"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(775), FormKit::scaled(541));
        Create(folderControl());
    }

    // The month range.
    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 4, 754, 38);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel83"),
                   QStringLiteral("Mostrar información desde :"), 8, 12, 136, 15);
    m_oComboMesInicial =
        FormKit::comboBox(oGroupBox1, QStringLiteral("oComboMesInicial"), 148, 8, 100, 22, meses());
    FormKit::label(oGroupBox1, QStringLiteral("oLabel84"), QStringLiteral("del"), 252, 12, 15, 15);
    // The year lists start empty; FormInitialize fills both with the operating years.
    m_oComboAyoInicial =
        FormKit::comboBox(oGroupBox1, QStringLiteral("oComboAyoInicial"), 276, 8, 90, 22);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel85"), QStringLiteral("hasta"), 376, 12, 28,
                   15);
    m_oComboMesFinal =
        FormKit::comboBox(oGroupBox1, QStringLiteral("oComboMesFinal"), 412, 8, 100, 22, meses());
    m_oComboAyoFinal =
        FormKit::comboBox(oGroupBox1, QStringLiteral("oComboAyoFinal"), 544, 8, 90, 22);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel86"), QStringLiteral("del"), 520, 12, 15, 15);
    // Drop-down lists that also take typed text.
    for (QComboBox *c :
         {m_oComboMesInicial, m_oComboAyoInicial, m_oComboMesFinal, m_oComboAyoFinal})
        c->setEditable(true);
    // A month is one of the twelve: typed text picks the month it names (or
    // begins), anything else goes back to the month chosen, and no thirteenth
    // item is ever added.
    for (QComboBox *c : {m_oComboMesInicial, m_oComboMesFinal}) {
        // NoInsert keeps typed text from ever becoming a new item.
        c->setInsertPolicy(QComboBox::NoInsert);
        connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] {
            // findText with MatchStartsWith ignores case, so typed text picks the first month
            // whose name begins with it. Empty text, or text that matches nothing, keeps the month
            // already chosen.
            const int i = c->findText(c->currentText(), Qt::MatchStartsWith);
            if (!c->currentText().isEmpty() && i >= 0)
                c->setCurrentIndex(i);
            // The edit text is always reset to the full name of the current item, so partial or
            // unknown text never stays in the box.
            c->setEditText(c->itemText(c->currentIndex()));
        });
    }
    // The range opens on January to December, the same as ParametrosKardex's defaults.
    m_oComboMesInicial->setCurrentIndex(0);
    m_oComboMesFinal->setCurrentIndex(11);
    QPushButton *oBtnRefresh = FormKit::bitmapButton(oGroupBox1, QStringLiteral("oBtnRefresh"),
                                                     QStringLiteral("Actualizar"),
                                                     QStringLiteral("refresh"), 644, 4, 106, 34);
    FormKit::bind(oBtnRefresh, this, &TFldKardex::BtnRefreshClick);

    // The people: the social security number is a text (it may begin with a
    // zero), so it shows as it is.
    m_arrayKardex =
        grid(this, QStringLiteral("arrayKardex"), 4, 44, 754, 102,
             {oculta(QStringLiteral("Activo"), 87),
              oculta(QStringLiteral("Codigo"), 87, QStringLiteral("99999999")),
              columna(QStringLiteral("N.S.S."), 90), columna(QStringLiteral("Nombre"), 281),
              columna(QStringLiteral("CURP"), 160), columna(QStringLiteral("RFC"), 112)});
    m_arrayKardex->setGridLines(true, false);
    m_arrayKardex->setRowHighlight(true);
    m_arrayKardex->setHeaderHeight(36);
    m_arrayKardex->setFilterBarVisible(true);
    // While m_iniciando is set, filling the list does not load a card for each row; FormInitialize
    // loads the card once afterwards.
    connect(m_arrayKardex, &ArrayBrowse::currentRowChanged, this, [this] {
        if (!m_iniciando)
            arrayKardexChange();
    });

    // Personal data.
    QGroupBox *grpPersonales =
        FormKit::groupBox(this, QStringLiteral("grpPersonales"), QStringLiteral("Datos Personales"),
                          4, 148, 754, 126);
    campo(grpPersonales, QStringLiteral("txtKRFC"), 64, 18, 142, true);
    campo(grpPersonales, QStringLiteral("txtKCURP"), 64, 38, 142, true);
    campo(grpPersonales, QStringLiteral("txtKAfiliacion"), 64, 58, 142, true);
    campo(grpPersonales, QStringLiteral("txtKMadre"), 64, 98, 362, true);
    campo(grpPersonales, QStringLiteral("txtKPadre"), 64, 78, 362, true);
    campo(grpPersonales, QStringLiteral("txtKDomicilio"), 272, 18, 238, true);
    campo(grpPersonales, QStringLiteral("txtKColonia"), 272, 38, 238, true);
    campo(grpPersonales, QStringLiteral("txtKCP"), 272, 58, 58, true);
    campo(grpPersonales, QStringLiteral("txtKTelefono"), 380, 58, 130, true);
    campo(grpPersonales, QStringLiteral("txtKFechaNac"), 588, 18, 150, true);
    campo(grpPersonales, QStringLiteral("txtKPoblacion"), 588, 38, 150, true);
    campo(grpPersonales, QStringLiteral("txtKEdoNac"), 588, 58, 150, true);
    campo(grpPersonales, QStringLiteral("txtKSexo"), 588, 78, 102, true);
    // Each entry gives a label's object name, its UTF-8 caption and its position; every label is
    // 15 high.
    const struct
    {
        const char *name;
        const char *caption;
        int left, top, width;
    } personales[] = {
        {"oLabel61", "Fecha Nac.", 516, 22, 56}, {"oLabel62", "Población", 516, 42, 47},
        {"oLabel63", "Edo. Nac.", 516, 62, 47},  {"oLabel57", "Sexo", 516, 82, 26},
        {"oLabel65", "CP", 224, 63, 14},         {"oLabel56", "Telefono", 332, 63, 42},
        {"oLabel64", "Colonia", 224, 44, 36},    {"oLabel55", "Domicilio", 224, 24, 42},
        {"oLabel60", "Madre", 16, 102, 31},      {"oLabel59", "Padre", 16, 82, 29},
        {"oLabel58", "N.S.S.", 16, 62, 31},      {"oLabel54", "CURP", 16, 42, 28},
        {"oLabel53", "RFC", 16, 22, 21},
    };
    for (const auto &l : personales)
        FormKit::label(grpPersonales, QString::fromLatin1(l.name), QString::fromUtf8(l.caption),
                       l.left, l.top, l.width, 15);

    // Employment.
    m_grpNomina = FormKit::groupBox(this, QStringLiteral("grpNomina"), QStringLiteral("Nomina"), 4,
                                    276, 754, 82);
    campo(m_grpNomina, QStringLiteral("txtKAlta"), 96, 12, 110, true);
    campo(m_grpNomina, QStringLiteral("txtKFechaAnt"), 96, 32, 110, false);
    campo(m_grpNomina, QStringLiteral("txtKAntYears"), 96, 52, 110, false);
    campo(m_grpNomina, QStringLiteral("txtKEdoActual"), 284, 12, 110, true);
    campo(m_grpNomina, QStringLiteral("txtKSindicalizado"), 284, 32, 110, true);
    campo(m_grpNomina, QStringLiteral("txtKTipoNomina"), 284, 52, 110, true);
    campo(m_grpNomina, QStringLiteral("txtKTipoSalario"), 468, 12, 110, false);
    campo(m_grpNomina, QStringLiteral("txtKHorario"), 468, 32, 110, false);
    campo(m_grpNomina, QStringLiteral("txtKPuesto"), 468, 52, 110, false);
    campo(m_grpNomina, QStringLiteral("txtKDepartamento"), 660, 12, 82, false);
    const struct
    {
        const char *name;
        const char *caption;
        int left, top, width;
    } nomina[] = {
        {"oLabel75", "Puesto", 408, 56, 34},         {"oLabel74", "Horario", 408, 36, 36},
        {"oLabel73", "Tipo Salario", 408, 16, 57},   {"oLabel69", "Estado Actual", 216, 16, 67},
        {"oLabel70", "Sindicalizado", 216, 36, 64},  {"oLabel68", "Tipo Nomina", 216, 57, 59},
        {"oLabel67", "Fecha Alta", 12, 15, 52},      {"oLabel71", "Fecha Ant.", 12, 36, 53},
        {"oLabel72", "Antiguedad años", 12, 56, 83}, {"oLabel76", "Departamento", 588, 16, 68},
    };
    for (const auto &l : nomina)
        FormKit::label(m_grpNomina, QString::fromLatin1(l.name), QString::fromUtf8(l.caption),
                       l.left, l.top, l.width, 15);

    // The eight histories.
    m_oFolder1 = new QTabWidget(this);
    m_oFolder1->setObjectName(QStringLiteral("oFolder1"));
    FormKit::place(m_oFolder1, 4, 364, 758, 138);
    const QStringList paginas{
        QStringLiteral("Movimientos IMSS"), QStringLiteral("Pagos/Descuentos"),
        QStringLiteral("Ausentismo"),       QStringLiteral("Vacaciones"),
        QStringLiteral("Infonavit"),        QStringLiteral("Idiomas"),
        QStringLiteral("Escolaridad"),      QStringLiteral("Cursos")};
    // Pages are named oFolderPage1 to oFolderPage8 in caption order, and pagina[i] is the page
    // titled paginas[i].
    QList<QWidget *> pagina;
    for (int i = 0; i < paginas.size(); ++i) {
        auto *p = new QWidget;
        p->setObjectName(QStringLiteral("oFolderPage%1").arg(i + 1));
        m_oFolder1->addTab(p, paginas.at(i));
        pagina.append(p);
    }
    const QString importe = QStringLiteral("999,999.99");
    ArrayBrowse *imss = grid(
        pagina[0], QStringLiteral("arregloKIMSS"), 5, 5, 725, 92,
        {columna(QStringLiteral("Empresa"), 54, QStringLiteral("999")),
         oculta(QStringLiteral("Codigo"), 49, QStringLiteral("99999999")),
         oculta(QStringLiteral("Serial"), 45),
         columna(QStringLiteral("Mes"), 41, QStringLiteral("99")),
         columna(QStringLiteral("Año"), 38, QStringLiteral("9999")),
         columna(QStringLiteral("Fecha"), 74), oculta(QStringLiteral("Fecha Real"), 71),
         columna(QStringLiteral("Tipo mov."), 57), columna(QStringLiteral("Sueldo"), 57, importe),
         columna(QStringLiteral("Integrado"), 63, importe),
         columna(QStringLiteral("Días"), 54, QStringLiteral("99")),
         columna(QStringLiteral("Días inc."), 63, QStringLiteral("999")),
         columna(QStringLiteral("Dias auscentismo"), 63, QStringLiteral("999"))},
        false);
    imss->setGridLines(true, false);
    imss->setRowHighlight(true);
    // Only the payments grid's year column is left-aligned with a centred header.
    ArrayBrowseColumn ayoPagos = columna(QStringLiteral("Año"), 50, QStringLiteral("9999"));
    ayoPagos.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ayoPagos.headerAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    ArrayBrowse *pagos = grid(
        pagina[1], QStringLiteral("arrayKPagos"), 5, 5, 733, 89,
        {ayoPagos, columna(QStringLiteral("Periodo"), 45, QStringLiteral("999")),
         columna(QStringLiteral("No Conc."), 54, QStringLiteral("9999")),
         columna(QStringLiteral("Concepto"), 130), columna(QStringLiteral("Importe"), 88, importe),
         oculta(QStringLiteral("Nómina"), 90, importe), oculta(QStringLiteral("Fch inicio"), 80),
         oculta(QStringLiteral("Fch cierre"), 77), oculta(QStringLiteral("Fch pago"), 64),
         columna(QStringLiteral("Dias"), 44, QStringLiteral("999")),
         oculta(QStringLiteral("Referencia"), 63), columna(QStringLiteral("Gravable"), 77, importe),
         columna(QStringLiteral("Exento"), 77, importe),
         columna(QStringLiteral("Variable IMSS"), 79, importe),
         columna(QStringLiteral("Horas"), 45, QStringLiteral("999"))});
    ArrayBrowse *ausentismo =
        grid(pagina[2], QStringLiteral("arrayKAusentismo"), 5, 5, 741, 85,
             {columna(QStringLiteral("Año"), 50), columna(QStringLiteral("Periodo"), 49),
              columna(QStringLiteral("No. Conc."), 58), columna(QStringLiteral("Concepto"), 130),
              oculta(QStringLiteral("Importe"), 88), columna(QStringLiteral("Nomina"), 90),
              columna(QStringLiteral("Fch inicio"), 65), columna(QStringLiteral("Fch cierre"), 65),
              oculta(QStringLiteral("Fch pago"), 80), columna(QStringLiteral("Días"), 63),
              columna(QStringLiteral("Referencia"), 63), oculta(QStringLiteral("Gravable"), 63)});
    ArrayBrowse *vacaciones = grid(
        pagina[3], QStringLiteral("arrayKVacaciones"), 5, 5, 741, 85,
        {columna(QStringLiteral("Año"), 50), columna(QStringLiteral("Periodo"), 49),
         columna(QStringLiteral("No. Concepto"), 58), columna(QStringLiteral("Concepto"), 130),
         columna(QStringLiteral("Importe"), 90, importe), oculta(QStringLiteral("Nómina"), 90),
         columna(QStringLiteral("Fch. inicio"), 65), columna(QStringLiteral("Fch. cierre"), 65),
         columna(QStringLiteral("fch. pago"), 65), columna(QStringLiteral("Días"), 48)});

    // Infonavit.
    FormKit::label(pagina[4], QStringLiteral("oLabel79"), QStringLiteral("Porcentaje"), 20, 71, 52,
                   15);
    FormKit::label(pagina[4], QStringLiteral("Tipo"), QStringLiteral("Tipo"), 20, 45, 21, 15);
    FormKit::label(pagina[4], QStringLiteral("oLabel77"), QStringLiteral("No. Credito"), 20, 20, 54,
                   15);
    campo(pagina[4], QStringLiteral("TxtNumCredito"), 92, 16, 150, false);
    campo(pagina[4], QStringLiteral("txtKTipoInfo"), 92, 42, 150, false);
    campo(pagina[4], QStringLiteral("TxtKPorcentaje"), 92, 68, 150, false);
    FormKit::label(pagina[4], QStringLiteral("oLabel82"), QStringLiteral("Imp. Amortizacion"), 315,
                   68, 85, 15);
    FormKit::label(pagina[4], QStringLiteral("oLabel81"), QStringLiteral("Fecha Inicio Desc."), 315,
                   42, 89, 15);
    FormKit::label(pagina[4], QStringLiteral("oLabel80"), QStringLiteral("Fecha Otorgamiento"), 315,
                   16, 98, 15);
    campo(pagina[4], QStringLiteral("txtKOtorgamiento"), 435, 13, 150, false);
    campo(pagina[4], QStringLiteral("txtKInicioDesc"), 435, 39, 150, false);
    campo(pagina[4], QStringLiteral("txtKAmortizacion"), 435, 65, 150, false);

    const QString porciento = QStringLiteral("999");
    ArrayBrowse *idiomas = grid(
        pagina[5], QStringLiteral("arrayIdiomas"), 5, 5, 741, 85,
        {columna(QStringLiteral("Idioma"), 176), columna(QStringLiteral("Habla"), 74, porciento),
         columna(QStringLiteral("Escribe"), 74, porciento),
         columna(QStringLiteral("Lee"), 74, porciento), columna(QStringLiteral("Instituto"), 167),
         columna(QStringLiteral("Año inicial"), 57), columna(QStringLiteral("Año final"), 58)});
    ArrayBrowse *escolaridad =
        grid(pagina[6], QStringLiteral("arrayKEscolaridad"), 5, 5, 741, 85,
             {columna(QStringLiteral("Nivel de Estudios"), 123),
              columna(QStringLiteral("Especialidad"), 312),
              columna(QStringLiteral("Comprobante"), 91), columna(QStringLiteral("Población"), 75),
              columna(QStringLiteral("Año inicial"), 57, QStringLiteral("9999")),
              columna(QStringLiteral("Año Final"), 57, QStringLiteral("9999"))});
    ArrayBrowse *cursos =
        grid(pagina[7], QStringLiteral("arrayKCursos"), 0, 4, 746, 85,
             {oculta(QStringLiteral("Empresa"), 71), oculta(QStringLiteral("Codigo"), 68),
              columna(QStringLiteral("Nombre"), 300), columna(QStringLiteral("Calificación"), 117),
              columna(QStringLiteral("Fecha"), 68)});
    // Holds the seven grids in tab order (the Infonavit page has fields, not a grid). limpia
    // clears them in this list, and muestra's filas must keep the same order.
    m_historias = {imss, pagos, ausentismo, vacaciones, idiomas, escolaridad, cursos};

    // The employments, in the employment group's place when a person has several.
    m_arraygrpNomina = grid(
        this, QStringLiteral("arraygrpNomina"), 4, 280, 754, 82,
        {columna(QStringLiteral("Estatus"), 50),
         columna(QStringLiteral("Empresa"), 57, QStringLiteral("999")),
         columna(QStringLiteral("Codigo"), 57, QStringLiteral("99999999")),
         columna(QStringLiteral("Fch. alta"), 67), columna(QStringLiteral("Fch. antiguedad"), 67),
         columna(QStringLiteral("Tpo Nom"), 57), columna(QStringLiteral("Tpo Sal"), 57),
         columna(QStringLiteral("Tpo empleado"), 78), columna(QStringLiteral("Puesto"), 100),
         columna(QStringLiteral("Horario"), 100), columna(QStringLiteral("Departamento"), 100)},
        false);
    m_arraygrpNomina->setVisible(false);

    QPushButton *oBtnImprimeKardex =
        FormKit::pushButton(this, QStringLiteral("oBtnImprimeKardex"),
                            QStringLiteral("Imprimir kardex del empleado"), 300, 504, 240, 30);
    FormKit::bind(oBtnImprimeKardex, this, &TFldKardex::BtnImprimeKardexClick);
}

void TFldKardex::FormInitialize()
{
    // Filling the people grid may change its current row; with the flag set, that change loads
    // nothing until the single call at the end.
    m_iniciando = true;
    m_arrayKardex->setRows(Kardex::trabajadores());
    const QStringList years = Kardex::years();
    m_oComboAyoInicial->clear();
    m_oComboAyoFinal->clear();
    m_oComboAyoInicial->addItems(years);
    m_oComboAyoFinal->addItems(years);
    // With no years, both lists end with no current item. Their empty text then reads as year 0 in
    // parametros.
    m_oComboAyoInicial->setCurrentIndex(years.isEmpty() ? -1 : 0);
    m_oComboAyoFinal->setCurrentIndex(years.isEmpty() ? -1 : 0);
    // Each initialization puts the final month back to December.
    m_oComboMesFinal->setCurrentIndex(11);
    m_iniciando = false;
    arrayKardexChange();
}

ParametrosKardex TFldKardex::parametros() const
{
    ParametrosKardex p;
    // With no current row, afiliacion stays empty, which arrayKardexChange and imprime both treat
    // as no person chosen.
    const int row = m_arrayKardex->currentRow();
    if (row >= 0)
        p.afiliacion = m_arrayKardex->rows().value(row).value(2).toString().trimmed();
    p.mesInicial = m_oComboMesInicial->currentIndex() + 1;
    p.mesFinal = m_oComboMesFinal->currentIndex() + 1;
    // The years are read from the typed text. Text that is not a number gives 0, which
    // Kardex::periodo takes to mean the newest operating year.
    p.ayoInicial = m_oComboAyoInicial->currentText().trimmed().toInt();
    p.ayoFinal = m_oComboAyoFinal->currentText().trimmed().toInt();
    return p;
}

void TFldKardex::limpia()
{
    // Everything is cleared first, so no value of the previous person can remain on screen.
    for (QLineEdit *e : std::as_const(m_campos))
        e->clear();
    for (ArrayBrowse *g : std::as_const(m_historias))
        g->setRows(RowSet());
    m_arraygrpNomina->setRows(RowSet());
}

void TFldKardex::arrayKardexChange()
{
    limpia();
    const ParametrosKardex p = parametros();
    // Without people nothing is asked.
    if (p.afiliacion.isEmpty()) {
        // With no person, the page looks as it does when it opens: the group is shown and the grid
        // is hidden.
        m_grpNomina->setVisible(true);
        m_arraygrpNomina->setVisible(false);
        return;
    }
    // Changes to the months or years reach the card only through this call, which runs on a row
    // change or on Actualizar.
    muestra(Kardex::carga(p.afiliacion, Kardex::periodo(p)));
}

void TFldKardex::muestra(const Kardex::Tarjeta &t)
{
    const Kardex::Ficha &f = t.ficha;
    // Pairs each field's object name, as campo registered it, with its text from the card.
    const QList<std::pair<const char *, QString>> textos{
        {"txtKRFC", f.rfc},
        {"txtKCURP", f.curp},
        {"txtKAfiliacion", f.afiliacion},
        {"txtKMadre", f.madre},
        {"txtKPadre", f.padre},
        {"txtKDomicilio", f.domicilio},
        {"txtKColonia", f.colonia},
        {"txtKCP", f.cp},
        {"txtKTelefono", f.telefono},
        {"txtKFechaNac", f.fechaNac},
        {"txtKPoblacion", f.poblacion},
        {"txtKEdoNac", f.edoNac},
        {"txtKSexo", f.sexo},
        {"txtKAlta", f.alta},
        {"txtKFechaAnt", f.fechaAnt},
        {"txtKAntYears", f.antYears},
        {"txtKEdoActual", f.edoActual},
        {"txtKSindicalizado", f.sindicalizado},
        {"txtKTipoNomina", f.tipoNomina},
        {"txtKTipoSalario", f.tipoSalario},
        {"txtKHorario", f.horario},
        {"txtKPuesto", f.puesto},
        {"txtKDepartamento", f.departamento},
        {"TxtNumCredito", f.numCredito},
        {"txtKTipoInfo", f.tipoInfo},
        {"TxtKPorcentaje", f.porcentaje},
        {"txtKOtorgamiento", f.otorgamiento},
        {"txtKInicioDesc", f.inicioDesc},
        {"txtKAmortizacion", f.amortizacion},
    };
    for (const auto &[name, text] : textos)
        m_campos.value(QString::fromLatin1(name))->setText(text);
    // The employment group and the employments grid are shown one at a time, never both.
    m_grpNomina->setVisible(!f.variosEmpleos);
    m_arraygrpNomina->setVisible(f.variosEmpleos);
    m_arraygrpNomina->setRows(f.empleos);
    // In the same order as m_historias, so the Ausentismo tab gets the absences and the Vacaciones
    // tab the vacations.
    const RowSet *filas[] = {&t.imss,    &t.pagos,       &t.ausencias, &t.vacaciones,
                             &t.idiomas, &t.escolaridad, &t.cursos};
    for (int i = 0; i < m_historias.size(); ++i)
        m_historias[i]->setRows(*filas[i]);
}

void TFldKardex::BtnRefreshClick()
{
    arrayKardexChange();
}

void TFldKardex::BtnImprimeKardexClick()
{
    // The detail question is asked only when a person is chosen. Without one, Kardex::imprime
    // shows its message. The print uses the range as the boxes show it now, even if Actualizar was
    // not pressed.
    ParametrosKardex p = parametros();
    if (!p.afiliacion.isEmpty())
        p.detalle = MsgYesNo(Kardex::preguntaDetalle(), Kardex::tituloAtencion());
    Kardex::imprime(p);
}

void registraCarpetaKardex()
{
    // The factory makes a new page on each call.
    FolderRegistry::registra(QStringLiteral("Kardex"), [] { return new TFldKardex; });
}
