/*
 * Builds the statistical-indices page and wires each of its buttons to an Indices action. The page
 * holds a year combo, a 23-column browse of monthly indicators and eight buttons. Changing the
 * year reloads the browse through Indices::indicadores, then habilita enables the buttons from the
 * combo and browse counts. Every press reads the controls afresh through parametros(), and the
 * list dialogs receive the current row's month text and the year as they open. FormInitialize
 * fills the combo that CreateForm built, so it must run after it.
 */
#include "folders/indices/TFldIndicesEstadisticas.h"

#include "app/FolderRegistry.h"
#include "folders/indices/Indices.h"
#include "folders/indices/TIndicadores.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace {

// One indicator column's display picture and width.
struct Columna
{
    const char *picture;
    int width;
};

// The pictures and widths of the 23 columns, in the order of Indices::encabezados().
constexpr Columna kColumnas[] = {{"", 90},
                                 {"999,999", 90},
                                 {"999,999", 95},
                                 {"999,999", 112},
                                 {"999,999", 50},
                                 {"999,999", 50},
                                 {"9,999.9999", 65},
                                 {"9,999.9999", 65},
                                 {"999,999", 90},
                                 {"999,999", 90},
                                 {"999,999,999", 45},
                                 {"999,999", 90},
                                 {"9,999,999", 90},
                                 {"99,999,999", 90},
                                 {"99,999.99999", 90},
                                 {"999,999,999.99", 90},
                                 {"999,999,999.99", 90},
                                 {"999.999", 90},
                                 {"999,999", 90},
                                 {"999.99", 90},
                                 {"999,999,999.99", 90},
                                 {"999,999,999.99", 90},
                                 {"999,999", 90}};

} // namespace

TFldIndicesEstadisticas::TFldIndicesEstadisticas(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldIndicesEstadisticas"));
}

void TFldIndicesEstadisticas::CreateForm(bool lCreate)
{
    // Title, font, size and folder creation happen only when lCreate is set; the controls are
    // built on every call.
    if (lCreate) {
        setWindowTitle(QStringLiteral("Índices y Estadísticas"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(754), FormKit::scaled(550));
        Create(folderControl());
    }

    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 0, 0, 742, 546);
    QGroupBox *oGroupBox15 = FormKit::groupBox(
        oGroupBox1, QStringLiteral("oGroupBox15"),
        QStringLiteral("Seleccione el año para mostrar la información"), 8, 8, 718, 46);
    FormKit::label(oGroupBox15, QStringLiteral("oLabel1"), QStringLiteral("Años disponibles"), 48,
                   22, 84, 15);
    m_cmbYear =
        FormKit::comboBox(oGroupBox15, QStringLiteral("cmbYearIndicadores"), 176, 16, 82, 22);
    FormKit::bind(m_cmbYear, this, &TFldIndicesEstadisticas::cmbYearIndicadoresChange);
    m_progress =
        FormKit::progressBar(oGroupBox15, QStringLiteral("oProgressBar1"), 348, 16, 218, 25);
    m_progress->setValue(50);
    m_progress->hide();

    QGroupBox *oGroupBox16 = FormKit::groupBox(oGroupBox1, QStringLiteral("oGroupBox16"),
                                               QStringLiteral("Indicadores"), 8, 52, 726, 398);
    m_array = new ArrayBrowse(oGroupBox16);
    m_array->setObjectName(QStringLiteral("arrayIndicadores"));
    FormKit::place(m_array, 12, 16, 710, 370);
    m_array->setRecordSelector(false);
    m_array->setGridLines(true, true);
    m_array->setRowHighlight(false);
    QList<ArrayBrowseColumn> columnas;
    const QStringList encabezados = Indices::encabezados();
    // The loop indexes kColumnas by the headings' positions, so both must keep 23 entries in the
    // same order. Each tag is the 1-based position that parametros() reports as columna, and field
    // i is the row value shown.
    for (int i = 0; i < encabezados.size(); ++i) {
        ArrayBrowseColumn c;
        c.header = encabezados.at(i);
        c.width = kColumnas[i].width;
        c.picture = QString::fromLatin1(kColumnas[i].picture);
        c.tag = i + 1;
        c.field = i;
        // The month column and column 14 (Índice de Ausentismo) are left-aligned; every other
        // figure is right-aligned.
        if (i == 0) {
            c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
        } else if (i == 14) {
            c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
        } else {
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
        }
        columnas.append(c);
    }
    m_array->setColumns(columnas);

    // Every button goes on the outer group box at 123×38 and is bound to its handler. The returned
    // pointer lets the caller file it in m_porAyo or m_porMes.
    const auto boton = [&](const char *name, const char *caption, const char *picture, int left,
                           int top, void (TFldIndicesEstadisticas::*handler)()) {
        QPushButton *b =
            FormKit::bitmapButton(oGroupBox1, QString::fromLatin1(name), QString::fromUtf8(caption),
                                  QString::fromLatin1(picture), left, top, 123, 38);
        FormKit::bind(b, this, handler);
        return b;
    };
    m_porAyo = {boton("btnImprimirIE", "Imprimir \r\nRelación", "printer1", 100, 456,
                      &TFldIndicesEstadisticas::btnImprimirIEaClick),
                boton("btnIGraficarColumna", "Graficar\r\nColumna", "", 247, 456,
                      &TFldIndicesEstadisticas::btnIGraficarColumnaClick)};
    m_porMes = {boton("btnICentrodeCostos", "Centro de \r\nCostos", "", 396, 456,
                      &TFldIndicesEstadisticas::btnICentrodeCostosClick),
                boton("btnIMotivosBaja", "Motivos\r\nde Baja", "", 544, 456,
                      &TFldIndicesEstadisticas::btnIMotivosBajaClick),
                boton("btnOcupacion", "Ocupación", "", 100, 496,
                      &TFldIndicesEstadisticas::btnOcupacionClick)};
    // Ages and chart kind belong to neither list, so habilita never disables them.
    boton("btnIPorEdades", "Por\r\nEdades", "", 247, 496,
          &TFldIndicesEstadisticas::btnIPorEdadesClick);
    m_porMes.append(boton("btnINivelSalarial", "Nivel \r\nSalarial", "", 396, 496,
                          &TFldIndicesEstadisticas::btnINivelSalarialClick));
    boton("btnITipoGrafica", "Tipo de \r\nGráfica", "", 544, 496,
          &TFldIndicesEstadisticas::btnITipoGraficaClick);
    // The combo is still empty at this point, so every listed button starts disabled.
    habilita();
}

void TFldIndicesEstadisticas::FormInitialize()
{
    m_cmbYear->addItems(Indices::ayos());
    // With no years the browse stays empty and habilita leaves the listed buttons off.
    if (m_cmbYear->count() > 0) {
        m_cmbYear->setCurrentIndex(0);
        cmbYearIndicadoresChange();
    }
    habilita();
}

ParametrosIndices TFldIndicesEstadisticas::parametros() const
{
    ParametrosIndices p;
    p.year = m_cmbYear->currentText();
    const int tag = m_array->currentColumnTag();
    // A tag of 0 or less means no column, taken as 1, the month column. With no current row, mes
    // stays empty.
    p.columna = tag > 0 ? tag : 1;
    const int row = m_array->currentRow();
    if (row >= 0)
        p.mes = m_array->rows().at(row).value(0).toString();
    return p;
}

void TFldIndicesEstadisticas::habilita()
{
    const bool ayo = m_cmbYear->count() > 0;
    // A month needs both a year and at least one row.
    const bool mes = ayo && m_array->rowCount() > 0;
    for (QPushButton *b : std::as_const(m_porAyo))
        b->setEnabled(ayo);
    for (QPushButton *b : std::as_const(m_porMes))
        b->setEnabled(mes);
}

void TFldIndicesEstadisticas::cmbYearIndicadoresChange()
{
    // The bar is shown at 50 while indicadores runs, then set to 100 and hidden.
    m_progress->setValue(50);
    m_progress->show();
    m_array->setRows(Indices::indicadores(m_cmbYear->currentText()));
    // Selecting the first row gives parametros() a month as soon as the rows are loaded.
    if (m_array->rowCount() > 0)
        m_array->setCurrentRow(0);
    m_progress->setValue(100);
    m_progress->hide();
    habilita();
}

void TFldIndicesEstadisticas::btnImprimirIEaClick()
{
    Indices::imprimeRelacion(parametros());
}

void TFldIndicesEstadisticas::btnIGraficarColumnaClick()
{
    Indices::graficaColumna(parametros());
}

void TFldIndicesEstadisticas::abreDialogo(int dialogo)
{
    // dialogo must be a value of Indices::Dialogo, as every handler passes. The dialog keeps the
    // month and year as they stand now, loads its title and rows in FormInitialize and runs
    // modally.
    const ParametrosIndices p = parametros();
    TIndicadorLista dlg(static_cast<Indices::Dialogo>(dialogo), p.mes, p.year, this);
    dlg.FormInitialize();
    dlg.exec();
}

void TFldIndicesEstadisticas::btnOcupacionClick()
{
    abreDialogo(int(Indices::Dialogo::Ocupacion));
}

void TFldIndicesEstadisticas::btnIPorEdadesClick()
{
    abreDialogo(int(Indices::Dialogo::Edades));
}

void TFldIndicesEstadisticas::btnICentrodeCostosClick()
{
    abreDialogo(int(Indices::Dialogo::Centros));
}

void TFldIndicesEstadisticas::btnINivelSalarialClick()
{
    abreDialogo(int(Indices::Dialogo::NivelSalarial));
}

void TFldIndicesEstadisticas::btnIMotivosBajaClick()
{
    abreDialogo(int(Indices::Dialogo::Motivos));
}

void TFldIndicesEstadisticas::btnITipoGraficaClick()
{
    TITipoGrafica dlg(this);
    dlg.exec();
}

void registraCarpetaIndicesEstadisticas()
{
    // The factory creates the page without a parent.
    FolderRegistry::registra(QStringLiteral("IndicesEstadisticas"),
                             [] { return new TFldIndicesEstadisticas; });
}
