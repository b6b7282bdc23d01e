/*
 * Shows a prepared report in a modal dialog. A PageView paints one page, scaled, on a grey desk,
 * while the buttons, the page spin box and the zoom box move between pages and zoom levels.
 * updateView is the one place that brings the controls and the view in line with m_page and the
 * zoom, and showPage and setZoomMode both end in it. Free functions keep the printer name for the
 * session and print a range of pages with the same painter code as the PDF. They also pick a
 * readable title from the template's title memo, a variable or the file name.
 */
#include "output/report/ReportPreviewWindow.h"

#include "core/Messages.h"
#include "output/report/MailRecipientDialog.h"
#include "output/report/ReportMailSender.h"
#include "output/report/frReportManager.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>

namespace Report {

// One page on a grey desk, drawn by the same painter code as the PDF.
class PageView : public QWidget
{
public:
    // Keeps a reference to the report, so the report must outlive the view.
    PageView(const PreparedReport &report, QWidget *parent) : QWidget(parent), m_report(report)
    {
        setObjectName(QStringLiteral("vistaPagina"));
        setAutoFillBackground(false);
    }

    // The widget size is the page size times the scale, plus a desk margin on each side. For
    // example, a page 800 px wide at scale 0.5 gives 400 + 24 = 424. A fixed size makes the scroll
    // area scroll instead of squeezing the page.
    void setPage(int page, double scale)
    {
        m_page = page;
        m_scale = scale;
        const QSizeF size = pageSize() * m_scale;
        setFixedSize(static_cast<int>(std::ceil(size.width())) + 2 * kDesk,
                     static_cast<int>(std::ceil(size.height())) + 2 * kDesk);
        update();
    }

    QSizeF pageSize() const
    {
        // With no valid page, the size of an A4 portrait sheet is used, so the view still has a
        // size on an empty report.
        if (m_page < 0 || m_page >= m_report.pageCount())
            return QSizeF(210 * kPixelsPerMm, 297 * kPixelsPerMm);
        const PreparedPage &p = m_report.pages[m_page];
        return QSizeF(p.width, p.height);
    }

    static constexpr int kDesk = 12;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The paper rectangle is in widget pixels. The shadow is drawn 3 px down and right, then
        // the painter is moved and scaled so that paintPage draws in page units.
        const QRectF paper(kDesk, kDesk, pageSize().width() * m_scale,
                           pageSize().height() * m_scale);
        p.fillRect(paper.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(paper, Qt::white);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.translate(paper.topLeft());
        p.scale(m_scale, m_scale);
        // The clip is set in page units, so nothing is drawn beyond the paper's edge.
        p.setClipRect(QRectF(QPointF(0, 0), pageSize()));
        m_report.paintPage(p, m_page);
    }

private:
    const PreparedReport &m_report;
    int m_page = 0;
    double m_scale = 1.0;
};

} // namespace Report

namespace {

// QPageSize takes the short side first and the long side second, and the orientation comes from
// the page's proportions. A 297 × 210 mm page becomes size 210 × 297 with Landscape. FuzzyMatch
// lets a size close to a standard one take that standard size.
QPageLayout paperOf(const Report::PreparedPage &page)
{
    const double wmm = page.width / Report::kPixelsPerMm;
    const double hmm = page.height / Report::kPixelsPerMm;
    const QPageSize size(QSizeF(std::min(wmm, hmm), std::max(wmm, hmm)), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, wmm > hmm ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QPushButton *button(QWidget *parent, const char *name, const QString &text,
                    QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // SP_CustomBase serves here as "no icon".
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    // With autoDefault off, Enter in the dialog does not press whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

namespace {

QString &sessionPrinterName()
{
    // Empty means no printer was chosen, and QPrinter keeps its own choice.
    static QString name;
    return name;
}

} // namespace

void setReportPrinterName(const QString &name)
{
    sessionPrinterName() = name;
}

QString reportPrinterName()
{
    return sessionPrinterName();
}

bool printReport(const Report::PreparedReport &report, QPrinter &printer)
{
    // A report with no pages prints nothing and counts as a failure.
    if (report.pageCount() == 0)
        return false;
    // QPrinter's from and to pages count from 1, with 0 meaning not set. They are turned into
    // 0-based indices, defaulting to the whole report. For example, 0 and 0 on a 5-page report
    // give 0 to 4. The clamps keep both ends in range and to at or after from.
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : report.pageCount() - 1;
    from = std::clamp(from, 0, report.pageCount() - 1);
    to = std::clamp(to, from, report.pageCount() - 1);
    // Coordinates from the paper's corner, as in the PDF.
    printer.setFullPage(true);
    // The first page's layout is set before the painter begins. Each later page sets its own
    // before newPage, so pages of mixed size and orientation each print on their own paper.
    printer.setPageLayout(paperOf(report.pages[from]));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            printer.setPageLayout(paperOf(report.pages[i]));
            printer.newPage();
        }
        painter.save();
        // Pages are measured in 96-dpi pixels, so a 1200-dpi printer scales them by 12.5.
        const double scale = printer.resolution() / 96.0;
        painter.scale(scale, scale);
        report.paintPage(painter, i);
        painter.restore();
    }
    // The result of ending the painter decides whether printing counts as done.
    return painter.end();
}

QString tituloLegible(const QString &text)
{
    // simplified trims the text and folds runs of whitespace into single spaces, so the split
    // below yields no empty words.
    QString t = text.simplified();
    if (t.isEmpty())
        return t;
    // Text counts as all capitals only if it has letters, since a text of digits alone equals both
    // its upper and lower case.
    const bool allCapitals = t == t.toUpper() && t != t.toLower();
    if (allCapitals) {
        // The little words of a Spanish title stay small, except the first.
        static const QStringList small = {"a",   "al",  "con", "de", "del", "e", "el",
                                          "en",  "la",  "las", "lo", "los", "o", "para",
                                          "por", "sin", "u",   "y",  "x"};
        // For example, "VENTAS DEL MES" becomes "Ventas del Mes". Small words keep lower case
        // unless they come first.
        QStringList words = t.toLower().split(QLatin1Char(' '));
        for (qsizetype i = 0; i < words.size(); ++i) {
            QString &w = words[i];
            if (i > 0 && small.contains(w))
                continue;
            w[0] = w.at(0).toUpper();
        }
        return words.join(QLatin1Char(' '));
    }
    // A file name in camel case: its words apart, each with a capital.
    if (!t.contains(QLatin1Char(' ')) && t.at(0).isLower() &&
        t.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]")))) {
        t.replace(QRegularExpression(QStringLiteral("([a-z])([A-Z])")), QStringLiteral("\\1 \\2"));
        t[0] = t.at(0).toUpper();
    }
    return t;
}

namespace {

// The text of the first memo named "Titulo" in the template, or nothing.
QString titleMemo(const Report::ReportTemplate &report)
{
    // Pages, bands and objects are searched in template order, and the first memo whose name
    // matches without regard to case wins.
    for (const Report::Page &page : report.pages) {
        for (const Report::Band &band : page.bands) {
            for (const Report::ReportObject &object : band.objects) {
                if (object.kind == Report::ReportObject::Kind::Memo &&
                    object.name.compare(QLatin1String("Titulo"), Qt::CaseInsensitive) == 0)
                    return object.text.trimmed();
            }
        }
    }
    return QString();
}

} // namespace

QString tituloDeReporte(const frReportManager &report)
{
    // The title memo's text, if any, is tried first, then a variable it names, then the template's
    // file name. The result is made readable by tituloLegible.
    QString title = titleMemo(report.reportTemplate());
    // A title shown from a report variable: [ZUNT."titulo"] or [titulo].
    static const QRegularExpression variable(
        QStringLiteral("^\\[(?:([^.\\[\\]\"]+)\\.)?\"?([^\\[\\]\"]+)\"?\\]$"));
    // The pattern matches only a whole bracketed name. Capture 1 is the optional category before
    // the dot and capture 2 is the name, with quotes optional. For example, [titulo] has no
    // category and matches a variable of any category.
    if (const QRegularExpressionMatch m = variable.match(title); m.hasMatch()) {
        title.clear();
        // The first variable whose name matches, and whose trimmed category matches when one is
        // given, supplies the value, all without regard to case. If none matches, the title stays
        // empty.
        for (const Report::TemplateVariable &v : report.effectiveVariables()) {
            if (v.name.compare(m.captured(2), Qt::CaseInsensitive) != 0 ||
                (!m.captured(1).isEmpty() &&
                 v.category.trimmed().compare(m.captured(1), Qt::CaseInsensitive) != 0))
                continue;
            title = v.value.trimmed();
            // A value in single quotes loses them, so 'Ventas' becomes Ventas.
            if (title.size() >= 2 && title.startsWith(QLatin1Char('\'')) &&
                title.endsWith(QLatin1Char('\'')))
                title = title.mid(1, title.size() - 2);
            break;
        }
    }
    // Any other expression is not a name.
    if (title.contains(QLatin1Char('[')))
        title.clear();
    // Without a usable title, the template's file name, without its folder and last extension, is
    // used.
    if (title.trimmed().isEmpty())
        title = QFileInfo(report.fileName()).completeBaseName();
    return tituloLegible(title);
}

ReportPreviewWindow::ReportPreviewWindow(const Report::PreparedReport &report, const QString &title,
                                         const QStringList &notes, QWidget *parent)
    : QDialog(parent), m_report(report), m_title(title), m_notes(notes)
{
    setObjectName(QStringLiteral("frmVistaPrevia"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vista previa")
                                   : QStringLiteral("Vista previa - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);

    m_first = button(this, "btnPrimera", QString(), QStyle::SP_MediaSkipBackward);
    m_first->setToolTip(QStringLiteral("Primera página"));
    m_previous = button(this, "btnAnterior", QString(), QStyle::SP_MediaSeekBackward);
    m_previous->setToolTip(QStringLiteral("Página anterior"));
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("txtPagina"));
    // The range is at least 1, so the spin box stays valid on a report with no pages.
    m_pageSpin->setRange(1, std::max(1, report.pageCount()));
    m_pageCount = new QLabel(QStringLiteral("de %1").arg(report.pageCount()), this);
    m_pageCount->setObjectName(QStringLiteral("lblPaginas"));
    m_next = button(this, "btnSiguiente", QString(), QStyle::SP_MediaSeekForward);
    m_next->setToolTip(QStringLiteral("Página siguiente"));
    m_last = button(this, "btnUltima", QString(), QStyle::SP_MediaSkipForward);
    m_last->setToolTip(QStringLiteral("Última página"));
    m_zoomCombo = new QComboBox(this);
    m_zoomCombo->setObjectName(QStringLiteral("cmbZoom"));
    m_zoomCombo->addItems({QStringLiteral("Página completa"), QStringLiteral("Ancho de página"),
                           QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                           QStringLiteral("150%"), QStringLiteral("200%")});
    // setZoomMode casts the combo index straight to ZoomMode, so the order of the items must match
    // the order of the enum.
    m_zoomCombo->setCurrentIndex(PageWidth);
    QPushButton *print =
        button(this, "btnImprimir", QStringLiteral("Imprimir"), QStyle::SP_CustomBase);
    QPushButton *pdf =
        button(this, "btnGuardarPdf", QStringLiteral("Guardar PDF"), QStyle::SP_DialogSaveButton);
    QPushButton *mail =
        button(this, "btnCorreo", QStringLiteral("Enviar por correo"), QStyle::SP_CustomBase);
    QPushButton *close =
        button(this, "btnCerrar", QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton);

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_previous, m_pageSpin, m_pageCount,
                                                       m_next, m_last, m_zoomCombo})
        bar->addWidget(w);
    // The warnings button appears only when the template left notes, and its text shows how many.
    if (!notes.isEmpty()) {
        QPushButton *warnings = button(
            this, "btnAvisos", QStringLiteral("Avisos de la plantilla (%1)").arg(notes.size()),
            QStyle::SP_MessageBoxWarning);
        connect(warnings, &QPushButton::clicked, this, &ReportPreviewWindow::btnAvisosClick);
        bar->addWidget(warnings);
    }
    bar->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{print, pdf, mail, close})
        bar->addWidget(w);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("areaPaginas"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette desk = m_scroll->viewport()->palette();
    desk.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_scroll->viewport()->setPalette(desk);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_view = new Report::PageView(report, m_scroll);
    m_scroll->setWidget(m_view);
    // The filter sees the scroll area's own resize, which comes after the dialog's.
    m_scroll->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &ReportPreviewWindow::btnPrimeraClick);
    connect(m_previous, &QPushButton::clicked, this, &ReportPreviewWindow::btnAnteriorClick);
    connect(m_next, &QPushButton::clicked, this, &ReportPreviewWindow::btnSiguienteClick);
    connect(m_last, &QPushButton::clicked, this, &ReportPreviewWindow::btnUltimaClick);
    // The spin box counts from 1 and showPage counts from 0.
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    connect(m_zoomCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoomMode(static_cast<ZoomMode>(index)); });
    connect(print, &QPushButton::clicked, this, &ReportPreviewWindow::btnImprimirClick);
    connect(pdf, &QPushButton::clicked, this, &ReportPreviewWindow::btnGuardarPdfClick);
    connect(mail, &QPushButton::clicked, this, &ReportPreviewWindow::btnCorreoClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resize(980, 760);
    // A laptop's 1366 × 768 screen has less room than that.
    FormKit::fitToScreen(this);
    updateView();
}

void ReportPreviewWindow::showPage(int index)
{
    // The index is clamped into the report. On an empty report every index becomes 0.
    index = std::clamp(index, 0, std::max(0, m_report.pageCount() - 1));
    // Nothing is done only when both the page and the spin box already agree.
    if (index == m_page && m_pageSpin->value() == index + 1)
        return;
    m_page = index;
    updateView();
    // A new page is shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWindow::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    // Changing the combo fires currentIndexChanged, which calls back here. The check makes that
    // echo find the index already set, so it goes no further.
    if (m_zoomCombo->currentIndex() != mode)
        m_zoomCombo->setCurrentIndex(mode);
    updateView();
}

double ReportPreviewWindow::zoom() const
{
    // Returns the scale in 96-dpi units, and updateView multiplies it by the screen factor. The
    // fit modes divide by that factor first, so the product fills the room. For example, room 900
    // wide, a page 800 wide and a factor of 1.0 give 1.125 for page width. No scale goes below
    // 0.1.
    const QSizeF page = m_view->pageSize();
    // The room without scroll bars, less a vertical one for page width: a
    // page that fits its width is usually taller than the window.
    QSize room = m_scroll->maximumViewportSize() -
                 QSize(2 * Report::PageView::kDesk, 2 * Report::PageView::kDesk);
    if (m_zoomMode == PageWidth)
        room.rwidth() -= m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    const double screen = logicalDpiX() / 96.0;
    switch (m_zoomMode) {
    case WholePage:
        return std::max(0.1, std::min(room.width() / page.width(), room.height() / page.height()) /
                                 screen);
    case PageWidth:
        return std::max(0.1, room.width() / page.width() / screen);
    case Percent50:
        return 0.5;
    case Percent75:
        return 0.75;
    case Percent100:
        return 1.0;
    case Percent150:
        return 1.5;
    case Percent200:
        return 2.0;
    }
    return 1.0;
}

void ReportPreviewWindow::updateView()
{
    // Signals are blocked so that setting the spin box does not call showPage back.
    m_pageSpin->blockSignals(true);
    m_pageSpin->setValue(m_page + 1);
    m_pageSpin->blockSignals(false);
    const bool first = m_page <= 0;
    const bool last = m_page >= m_report.pageCount() - 1;
    m_first->setEnabled(!first);
    m_previous->setEnabled(!first);
    m_next->setEnabled(!last);
    m_last->setEnabled(!last);
    // The view's scale is the zoom times the screen factor, which is logical dpi over 96.
    m_view->setPage(m_page, zoom() * logicalDpiX() / 96.0);
}

void ReportPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the window's size.
    if (m_zoomMode == WholePage || m_zoomMode == PageWidth)
        updateView();
}

bool ReportPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area learns its size after the window does.
    if (watched == m_scroll && event->type() == QEvent::Resize &&
        (m_zoomMode == WholePage || m_zoomMode == PageWidth))
        updateView();
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // The keys handled here are PageUp and PageDown, plus Ctrl with Home, End or P. Every other
    // key goes to QDialog, so Escape still closes the dialog.
    switch (event->key()) {
    case Qt::Key_PageDown:
        btnSiguienteClick();
        return;
    case Qt::Key_PageUp:
        btnAnteriorClick();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            btnPrimeraClick();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            btnUltimaClick();
            return;
        }
        break;
    case Qt::Key_P:
        if (event->modifiers() & Qt::ControlModifier) {
            btnImprimirClick();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void ReportPreviewWindow::btnPrimeraClick()
{
    showPage(0);
}

void ReportPreviewWindow::btnAnteriorClick()
{
    showPage(m_page - 1);
}

void ReportPreviewWindow::btnSiguienteClick()
{
    showPage(m_page + 1);
}

void ReportPreviewWindow::btnUltimaClick()
{
    showPage(m_report.pageCount() - 1);
}

void ReportPreviewWindow::btnImprimirClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!reportPrinterName().isEmpty())
        printer.setPrinterName(reportPrinterName());
    printer.setDocName(m_title);
    // The dialog opens with every page chosen.
    printer.setFromTo(1, m_report.pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_report.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // All pages becomes 0 to 0, which printReport reads as the whole report. The current page
    // becomes m_page, counted from 1. A page range keeps the dialog's own from and to.
    if (printer.printRange() == QPrinter::AllPages)
        printer.setFromTo(0, 0);
    else if (printer.printRange() == QPrinter::CurrentPage)
        printer.setFromTo(m_page + 1, m_page + 1);
    if (!printReport(m_report, printer))
        MsgStop(QStringLiteral("No se pudo imprimir el reporte en %1.").arg(printer.printerName()),
                QStringLiteral("Atención!!!"));
}

QString ReportPreviewWindow::suggestedFileName() const
{
    QString base = m_title.isEmpty() ? QStringLiteral("reporte") : m_title;
    // Characters that Windows does not allow in file names become underscores. The suggested file
    // goes in the current folder.
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    return QDir::current().filePath(base + QStringLiteral(".pdf"));
}

void ReportPreviewWindow::btnGuardarPdfClick()
{
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Guardar el reporte como PDF"),
                                     suggestedFileName(), QStringLiteral("Archivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The extension is added when the user left it out, whatever the case of an existing one.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const Result<void> r = savePdfTo(path);
    if (!r.ok())
        MsgStop(r.error().message + QLatin1Char('\n') + r.error().detail,
                QStringLiteral("Atención!!!"));
}

Result<void> ReportPreviewWindow::savePdfTo(const QString &path)
{
    return Report::exportPdf(m_report, path);
}

void ReportPreviewWindow::btnCorreoClick()
{
    ReportMailSender *sender = reportMailSender();
    // Without a configured sender, the user is told so and no dialog opens.
    if (!sender || !sender->isConfigured()) {
        MsgAlert(QStringLiteral("El envío por correo no está configurado."),
                 QStringLiteral("Atención!!!"));
        return;
    }
    MailRecipientDialog dialog(m_title, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // mailTo checks the sender again and reports each failure itself.
    mailTo(dialog.recipient(), dialog.subject(), dialog.body());
}

bool ReportPreviewWindow::mailTo(const QString &recipient, const QString &subject,
                                 const QString &body)
{
    // The check is repeated because mailTo can be called without going through the button.
    ReportMailSender *sender = reportMailSender();
    if (!sender || !sender->isConfigured()) {
        MsgAlert(QStringLiteral("El envío por correo no está configurado."),
                 QStringLiteral("Atención!!!"));
        return false;
    }
    // QTemporaryDir removes itself and the PDF when mailTo returns. sendReport must therefore be
    // done with the file before it returns.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        MsgStop(QStringLiteral("No se pudo preparar el PDF para el correo."),
                QStringLiteral("Atención!!!"));
        return false;
    }
    // The attachment takes the suggested file name, placed inside the temporary folder.
    const QString pdf = dir.filePath(QFileInfo(suggestedFileName()).fileName());
    const Result<void> written = savePdfTo(pdf);
    if (!written.ok()) {
        MsgStop(written.error().message + QLatin1Char('\n') + written.error().detail,
                QStringLiteral("Atención!!!"));
        return false;
    }
    const Result<void> sent = sender->sendReport(recipient, subject, body, pdf);
    if (!sent.ok()) {
        MsgStop(sent.error().message + QLatin1Char('\n') + sent.error().detail,
                QStringLiteral("Atención!!!"));
        return false;
    }
    MsgInfo(QStringLiteral("El reporte se envió a %1.").arg(recipient));
    return true;
}

void ReportPreviewWindow::btnAvisosClick()
{
    // The notes are shown one per line.
    MsgInfo(m_notes.join(QLatin1Char('\n')), QStringLiteral("Avisos de la plantilla"));
}
