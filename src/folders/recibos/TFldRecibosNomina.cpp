/*
 * Builds and drives the payroll receipts page. CreateForm lays out the receipt kind, the year,
 * payroll type and period filters, the receipts grid, the mail text, the progress bar and the
 * print, mail and CFDI buttons, and binds each control to its handler; FormInitialize then fills
 * the year list and cascades it, a year refilling the payroll types and a type refilling both
 * period lists. "Cargar Recibos" loads a Recibos::Listado with the current filter into m_listado,
 * and every print, mail, CFDI and download handler works on that list and the grid's current row,
 * not on the controls. While a group mailing runs, m_enviando makes a second press cancel it and
 * the other mail buttons do nothing.
 */
#include "folders/recibos/TFldRecibosNomina.h"

#include "app/FolderRegistry.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/recibos/CfdiRecibos.h"
#include "folders/recibos/TMuestraXML.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/TConfiguraMail.h"
#include "output/mail/TEnviaMail.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// One grid column; an empty picture shows the value as it comes.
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

// One column per heading of Recibos::encabezados, indexed 0 to 14 in the Columna order, so the
// headings list must hold at least 15 items. The amount columns (sueldo to neto) share the picture
// "9,999,999.99"; the code column takes nine digits.
QList<ArrayBrowseColumn> columnas()
{
    const QStringList h = Recibos::encabezados();
    const QString importe = QStringLiteral("9,999,999.99");
    return {columna(h[0], 45, Qt::AlignRight),
            columna(h[1], 45, Qt::AlignRight),
            columna(h[2], 57, Qt::AlignRight, QStringLiteral("999999999")),
            columna(h[3], 240, Qt::AlignLeft),
            columna(h[4], 80, Qt::AlignRight),
            columna(h[5], 80, Qt::AlignRight),
            columna(h[6], 74, Qt::AlignRight),
            columna(h[7], 92, Qt::AlignRight, importe),
            columna(h[8], 90, Qt::AlignRight, importe),
            columna(h[9], 88, Qt::AlignRight, importe),
            columna(h[10], 79, Qt::AlignRight, importe),
            columna(h[11], 107, Qt::AlignRight, importe),
            columna(h[12], 87, Qt::AlignRight, importe),
            columna(h[13], 92, Qt::AlignLeft),
            columna(h[14], 93, {})};
}

// No item selected (-1) when the list is empty, so currentText() gives "" instead of a leftover
// item.
void llena(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

} // namespace

TFldRecibosNomina::TFldRecibosNomina(QWidget *parent) : TFormFolder(parent)
{
    setObjectName(QStringLiteral("TFldRecibosNomina"));
}

// lCreate only decides whether the page itself is titled, sized and placed in the folder control;
// the controls below are built on every call.
void TFldRecibosNomina::CreateForm(bool lCreate)
{
    if (lCreate) {
        // A page, not a window: the tab strip gives it its place; the design's
        // bounds (220, 14, 795 × 601) only size it before that.
        setWindowTitle(QStringLiteral("Recibos de Nomina"));
        setFont(FormKit::font(QStringLiteral("MS Sans Serif"), 8));
        resize(FormKit::scaled(777), FormKit::scaled(556));
        Create(folderControl());
    }

    QGroupBox *oGroupBox3 = FormKit::groupBox(this, QStringLiteral("oGroupBox3"),
                                              QStringLiteral("Recibo De"), 4, 4, 222, 86);
    m_oNomina = FormKit::radio(oGroupBox3, QStringLiteral("oNomina"), QStringLiteral("Nómina"), 12,
                               28, 78, 18);
    m_oNomina->setChecked(true);
    m_oAguinaldo = FormKit::radio(oGroupBox3, QStringLiteral("oAguinaldo"),
                                  QStringLiteral("Aguinaldo"), 12, 56, 74, 18);
    m_oAhorro = FormKit::radio(oGroupBox3, QStringLiteral("oAhorro"),
                               QStringLiteral("Fondo de Ahorro"), 100, 28, 110, 18);
    m_oOtro = FormKit::radio(oGroupBox3, QStringLiteral("oOtro"), QStringLiteral("Otro"), 100, 56,
                             90, 18);

    QGroupBox *oGroupBox4 = FormKit::groupBox(this, QStringLiteral("oGroupBox4"),
                                              QStringLiteral("Filtros"), 228, 4, 522, 86);
    QLabel *oLabel47 = FormKit::label(oGroupBox4, QStringLiteral("oLabel47"),
                                      QStringLiteral("Año\r\n"), 12, 28, 21, 29);
    oLabel47->setWordWrap(true);
    m_cmbYearRecibo =
        FormKit::comboBox(oGroupBox4, QStringLiteral("cmbYearRecibo"), 76, 24, 110, 22);
    FormKit::label(oGroupBox4, QStringLiteral("oLabel94"), QStringLiteral("Tipo Nómina"), 12, 56,
                   59, 15);
    FormKit::label(oGroupBox4, QStringLiteral("oLabel49"), QStringLiteral("Periodo"), 196, 28, 37,
                   15);
    m_cmbPeriodoRecibo =
        FormKit::comboBox(oGroupBox4, QStringLiteral("cmbPeriodoRecibo"), 237, 24, 46, 22);
    FormKit::label(oGroupBox4, QStringLiteral("oLabel50"), QStringLiteral("al"), 285, 28, 9, 15);
    m_cmbPeriodoRecibo2 =
        FormKit::comboBox(oGroupBox4, QStringLiteral("cmbPeriodoRecibo2"), 300, 24, 46, 22);
    m_cmbTipoNominaRecibo =
        FormKit::comboBox(oGroupBox4, QStringLiteral("cmbTipoNominaRecibo"), 76, 52, 110, 22);
    m_chkCompactado =
        FormKit::checkBox(oGroupBox4, QStringLiteral("chkCompactado"),
                          QStringLiteral("Imprimir Recibo Compactado"), 200, 54, 166, 18);
    m_chkCompactado->setToolTip(QStringLiteral("Recibo con conceptos compactados"));
    m_btnCargaRecibos =
        FormKit::bitmapButton(oGroupBox4, QStringLiteral("btnCargaRecibos"),
                              QStringLiteral("Cargar Recibos"), QString(), 376, 20, 134, 53);

    QGroupBox *oGroupBox1 =
        FormKit::groupBox(this, QStringLiteral("oGroupBox1"), QString(), 4, 92, 746, 354);
    m_arregloRecibos = new ArrayBrowse(oGroupBox1);
    m_arregloRecibos->setObjectName(QStringLiteral("arregloRecibos"));
    FormKit::place(m_arregloRecibos, 4, 8, 738, 278);
    m_arregloRecibos->setRecordSelector(true, 15);
    m_arregloRecibos->setGridLines(true, true);
    m_arregloRecibos->setRowHighlight(true);
    m_arregloRecibos->setHeaderHeight(36);
    m_arregloRecibos->setFilterBarVisible(true);
    m_arregloRecibos->setColumns(columnas());
    m_txtMensaje = FormKit::richEdit(oGroupBox1, QStringLiteral("txtMensaje"), 4, 284, 738, 62);
    m_txtMensaje->setAcceptRichText(false);
    FormKit::label(oGroupBox1, QStringLiteral("oLabel95"), QStringLiteral("Progreso de Envío:"), 8,
                   228, 92, 15);
    m_oProgreso = FormKit::progressBar(oGroupBox1, QStringLiteral("oProgreso"), 112, 228, 294, 14);

    QGroupBox *ReciboNomina =
        FormKit::groupBox(this, QStringLiteral("ReciboNomina"), QStringLiteral("Recibo de Nómina"),
                          168, 452, 282, 90);
    QPushButton *btnenviarRecibos = FormKit::bitmapButton(
        ReciboNomina, QStringLiteral("btnenviarRecibos"), QStringLiteral("Enviar Mail a Todos"),
        QStringLiteral("entrar"), 12, 18, 126, 30);
    QPushButton *btnEnvia1 = FormKit::bitmapButton(ReciboNomina, QStringLiteral("btnEnvia1"),
                                                   QStringLiteral("Envia Mail Seleccionado"),
                                                   QStringLiteral("entrar"), 12, 52, 126, 30);
    m_btnImprimirRecibo = FormKit::bitmapButton(ReciboNomina, QStringLiteral("btnImprimirRecibo"),
                                                QStringLiteral("Recibo  Seleccionado"),
                                                QStringLiteral("printer1"), 144, 16, 126, 30);
    m_btnListaRecibos = FormKit::bitmapButton(ReciboNomina, QStringLiteral("btnListaRecibos"),
                                              QStringLiteral("Lista Recibos"),
                                              QStringLiteral("printer1"), 144, 52, 126, 30);

    m_grupoCFDI = FormKit::groupBox(this, QStringLiteral("grupoCFDI"), QStringLiteral("CFDI"), 468,
                                    452, 282, 90);
    // Hidden until FormInitialize compares the employer's RFC with the setting's RFCs.
    m_grupoCFDI->setVisible(false);
    QPushButton *btnDescargaPDF = FormKit::bitmapButton(
        m_grupoCFDI, QStringLiteral("btnDescargaPDF"), QStringLiteral("Descarga PDF"),
        QStringLiteral("filtro"), 0, 16, 138, 30);
    QPushButton *btnDescargaXML = FormKit::bitmapButton(
        m_grupoCFDI, QStringLiteral("btnDescargaXML"), QStringLiteral("Descarga XML"),
        QStringLiteral("filtro"), 0, 52, 138, 30);
    QPushButton *btnEnviaCFDI =
        FormKit::bitmapButton(m_grupoCFDI, QStringLiteral("btnEnviaCFDI"),
                              QStringLiteral("Envía Archivos seleccionado por Mail"),
                              QStringLiteral("entrar"), 144, 16, 138, 30);
    QPushButton *btnEnviaTodosXML = FormKit::bitmapButton(
        m_grupoCFDI, QStringLiteral("btnEnviaTodosXML"), QStringLiteral("Envía todos por Mail"),
        QStringLiteral("entrar"), 144, 52, 138, 30);
    QPushButton *btnConfiguraMail = FormKit::bitmapButton(
        this, QStringLiteral("btnConfiguraMail"), QStringLiteral("Configura Mail\r\nde Envío"),
        QStringLiteral("menuRecibosdeNomina"), 20, 472, 126, 46);

    // User actions only: filling a list from code runs no handler.
    FormKit::bind(m_cmbYearRecibo, this, &TFldRecibosNomina::cmbYearReciboChange);
    FormKit::bind(m_cmbTipoNominaRecibo, this, &TFldRecibosNomina::cmbTipoNominaReciboChange);
    FormKit::bind(m_btnCargaRecibos, this, &TFldRecibosNomina::btnCargaRecibosClick);
    FormKit::bind(m_btnImprimirRecibo, this, &TFldRecibosNomina::btnImprimirReciboClick);
    FormKit::bind(m_btnListaRecibos, this, &TFldRecibosNomina::btnListaRecibosClick);
    FormKit::bind(btnenviarRecibos, this, &TFldRecibosNomina::btnenviarRecibosClick);
    FormKit::bind(btnEnvia1, this, &TFldRecibosNomina::btnEnvia1Click);
    FormKit::bind(btnDescargaPDF, this, &TFldRecibosNomina::btnDescargaPDFClick);
    FormKit::bind(btnDescargaXML, this, &TFldRecibosNomina::btnDescargaXMLClick);
    FormKit::bind(btnEnviaCFDI, this, &TFldRecibosNomina::btnEnviaCFDIClick);
    FormKit::bind(btnEnviaTodosXML, this, &TFldRecibosNomina::btnEnviaTodosXMLClick);
    FormKit::bind(btnConfiguraMail, this, &TFldRecibosNomina::btnConfiguraMailClick);
    // Signals of the grid fire on user moves; cargarListado blocks them while it refills the grid.
    connect(m_arregloRecibos, &ArrayBrowse::currentRowChanged, this,
            &TFldRecibosNomina::arregloRecibosChange);
}

// Must run after CreateForm: it reads m_grupoCFDI and the combos built there. mkpath also succeeds
// when the folder already exists.
void TFldRecibosNomina::FormInitialize()
{
    // The invoice files of the receipts land here; one that exists already is fine.
    QDir().mkpath(Paths::carpetaCfdi());
    // The CFDI buttons are for the employers of the setting's RFCs.
    m_grupoCFDI->setVisible(Recibos::rfcsCfdi().contains(
        appData().oEncabezadoRFC.value_or(QString()).trimmed().toUpper()));
    // Called by hand because filling the years from code runs no handler; it fills the first
    // year's payroll types and their periods.
    cargarAyos();
    cmbYearReciboChange();
}

// The first checked of Aguinaldo, Ahorro and Otro decides the kind; none of them gives Nomina. The
// combo texts go as shown, "" for an empty list.
ParametrosRecibos TFldRecibosNomina::parametros() const
{
    using Clase = ParametrosRecibos::Clase;
    ParametrosRecibos p;
    p.clase = m_oAguinaldo->isChecked() ? Clase::Aguinaldo
              : m_oAhorro->isChecked()  ? Clase::Ahorro
              : m_oOtro->isChecked()    ? Clase::Otro
                                        : Clase::Nomina;
    p.ayo = m_cmbYearRecibo->currentText();
    p.tipoNomina = m_cmbTipoNominaRecibo->currentText();
    p.periodoDe = m_cmbPeriodoRecibo->currentText();
    p.periodoA = m_cmbPeriodoRecibo2->currentText();
    p.compactado = m_chkCompactado->isChecked();
    return p;
}

// -1 when the grid has no current row.
int TFldRecibosNomina::filaActual() const
{
    return m_arregloRecibos->currentRow();
}

void TFldRecibosNomina::cargarAyos()
{
    llena(m_cmbYearRecibo, Recibos::ayos());
}

void TFldRecibosNomina::llenaTiposnom()
{
    llena(m_cmbTipoNominaRecibo, Recibos::tiposNomina(m_cmbYearRecibo->currentText()));
}

void TFldRecibosNomina::llenaPeriodos()
{
    const QStringList periodos =
        Recibos::periodos(m_cmbYearRecibo->currentText(), m_cmbTipoNominaRecibo->currentText());
    llena(m_cmbPeriodoRecibo, periodos);
    llena(m_cmbPeriodoRecibo2, periodos);
}

// Refilling the types from code fires no change, so the type handler is called here to refill the
// periods of the new first type.
void TFldRecibosNomina::cmbYearReciboChange()
{
    llenaTiposnom();
    cmbTipoNominaReciboChange();
}

void TFldRecibosNomina::cmbTipoNominaReciboChange()
{
    llenaPeriodos();
}

// The blocker keeps setRows and setCurrentRow from calling arregloRecibosChange while the grid is
// refilled; it ends with this function, and btnCargaRecibosClick then shows the first receipt's
// mail once.
void TFldRecibosNomina::cargarListado()
{
    m_listado = Recibos::cargarListado(parametros());
    // The caller takes the first row as the selected receipt once, after the load.
    const QSignalBlocker quiet(m_arregloRecibos);
    m_arregloRecibos->setRows(m_listado.filas);
    if (!m_listado.vacio())
        m_arregloRecibos->setCurrentRow(0);
}

void TFldRecibosNomina::btnCargaRecibosClick()
{
    cargarListado();
    arregloRecibosChange();
}

// Nothing happens for an empty list or a row outside it; a missing format file is reported on each
// row change. The mail configuration is read each time, so a change made in TConfiguraMail shows
// at the next row.
void TFldRecibosNomina::arregloRecibosChange()
{
    if (m_listado.vacio())
        return;
    // The mail text of the receipt is written from FormatoMail.txt when it exists.
    if (!FormatoMail::exists()) {
        MsgInfo(Recibos::mensajeSinFormato());
        return;
    }
    const int fila = filaActual();
    if (fila < 0 || fila >= m_listado.filas.size())
        return;
    TEnviaMail mail;
    mail.CargaConfiguracionMail();
    m_txtMensaje->setPlainText(
        Recibos::textoMail(FormatoMail::read(), m_listado, fila, mail.NombreMail, mail.PuestoMail));
}

// With no row (-1) or an empty list, imprimeRecibo shows its own message and returns false, which
// the page ignores.
void TFldRecibosNomina::btnImprimirReciboClick()
{
    Recibos::imprimeRecibo(m_listado, filaActual());
}

void TFldRecibosNomina::btnListaRecibosClick()
{
    Recibos::imprimeLista(m_listado, filaActual());
}

std::optional<Recibos::Seleccion> TFldRecibosNomina::seleccionEnvio() const
{
    if (m_listado.vacio() || !FormatoMail::exists())
        return Recibos::Seleccion::Todos;
    const Result<QList<Recibos::MarcaEnvio>> marcas = Recibos::marcasEnvio(m_listado);
    if (!marcas)
        return std::nullopt; // the database's message has been shown
    const auto enviados = marcas->count(Recibos::MarcaEnvio::Enviado);
    if (enviados == 0)
        return Recibos::Seleccion::Todos;
    return MsgYesNo(mensajePendientes(int(enviados), int(marcas->size())),
                    Recibos::tituloAtencion())
               ? Recibos::Seleccion::Pendientes
               : Recibos::Seleccion::Todos;
}

// With 3 sent of 10, the question reads "Ya se enviaron 3 de los 10 recibos…" and offers the 7
// pending; \r breaks the line in the message box.
QString TFldRecibosNomina::mensajePendientes(int enviados, int total)
{
    return QStringLiteral("Ya se enviaron %1 de los %2 recibos de la lista.\r¿Enviar solo los %3 "
                          "pendientes? (No: enviarlos todos otra vez)")
        .arg(enviados)
        .arg(total)
        .arg(total - enviados);
}

// A press during a mailing only sets m_cancelar; the progress callback returns false before the
// next message, and the loop in enviaTodos stops there.
void TFldRecibosNomina::btnenviarRecibosClick()
{
    if (m_enviando) {
        m_cancelar = true;
        return;
    }
    const std::optional<Recibos::Seleccion> seleccion = seleccionEnvio();
    if (!seleccion)
        return;
    m_enviando = true;
    m_cancelar = false;
    m_oProgreso->setRange(0, int(m_listado.filas.size()));
    m_oProgreso->setValue(0);
    const Recibos::ResumenEnvio resumen = Recibos::enviaTodos(
        m_listado, m_entregas,
        [this](int n, int total, const QString &empleado) {
            m_oProgreso->setRange(0, total);
            m_oProgreso->setValue(n - 1);
            m_oProgreso->setFormat(QStringLiteral("%v de %m: ") + empleado);
            QCoreApplication::processEvents();
            return !m_cancelar && isVisible();
        },
        *seleccion);
    // The bar ends at the receipts actually handled, which is fewer than the range when the
    // mailing was stopped or only pending ones went.
    m_oProgreso->setValue(resumen.enviados + resumen.noEnviados);
    m_oProgreso->setFormat(QStringLiteral("%v de %m"));
    m_enviando = false;
}

void TFldRecibosNomina::btnEnvia1Click()
{
    // Ignored during a group mailing, which shares m_entregas with it.
    if (m_enviando)
        return;
    Recibos::enviaUno(m_listado, filaActual(), m_entregas);
}

void TFldRecibosNomina::btnEnviaCFDIClick()
{
    if (m_enviando)
        return;
    if (m_listado.vacio()) {
        MsgInfo(QStringLiteral("No ha seleccionado un recibo a cargar."));
        return;
    }
    // m_entregasCfdi keeps the invoice mails out of the receipts' record; the result tells either
    // the log file to check or the reason nothing went.
    const Recibos::Envio envio = Recibos::enviaCfdi(m_listado, filaActual(), m_entregasCfdi);
    MsgInfo(envio.enviado ? QStringLiteral("Proceso terminado, revisar el archivo ") +
                                TEnviaMail::archivoLog()
                          : QStringLiteral("No se enviaron los archivos CFDI: ") + envio.motivo);
}

void TFldRecibosNomina::btnEnviaTodosXMLClick()
{
    if (m_enviando)
        return;
    if (m_listado.vacio()) {
        MsgInfo(Recibos::mensajeSinRecibosEnviar());
        return;
    }
    Recibos::ResumenEnvio resumen;
    // Every row is tried in turn, whatever failed before, with no progress bar and no way to
    // cancel; each result adds one to sent or not sent, and the totals follow the log file's name.
    for (int fila = 0; fila < m_listado.filas.size(); ++fila)
        ++(Recibos::enviaCfdi(m_listado, fila, m_entregasCfdi).enviado ? resumen.enviados
                                                                       : resumen.noEnviados);
    MsgInfo(QStringLiteral("Proceso terminado, revisar el archivo ") + TEnviaMail::archivoLog() +
            QLatin1Char('\r') + resumen.texto());
}

void TFldRecibosNomina::btnDescargaXMLClick()
{
    // On failure nothing more is done here. The viewer is not modal and deletes itself when
    // closed.
    const Result<QString> xml = Recibos::xmlCfdi(m_listado, filaActual());
    if (!xml)
        return;
    auto *visor = new TMuestraXML(*xml, this);
    visor->setAttribute(Qt::WA_DeleteOnClose);
    visor->open();
}

void TFldRecibosNomina::btnDescargaPDFClick()
{
    Recibos::abrePdfCfdi(m_listado, filaActual());
}

void TFldRecibosNomina::btnConfiguraMailClick()
{
    // Not modal, deleted when closed; arregloRecibosChange reads the saved configuration afresh at
    // the next row.
    auto *forma = new TConfiguraMail(this);
    forma->setAttribute(Qt::WA_DeleteOnClose);
    forma->open();
}

void registraCarpetaRecibosNomina()
{
    // The factory makes a new page, without a parent, each time the registry calls it.
    FolderRegistry::registra(QStringLiteral("RecibosNomina"), [] { return new TFldRecibosNomina; });
}
