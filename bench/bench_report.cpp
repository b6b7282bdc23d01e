// A 10,000-row tabular report with one group level to PDF through the report
// engine (template read, data through the callbacks, layout, PDF), side by side
// with drawing the same texts and lines straight into a QPdfWriter. The
// engine's own cost is what the first takes beyond the second; the goal is
// within twice. Peak memory of each is measured in a child process of its own.

#include "output/report/GeneraFastReports.h"
#include "output/report/ReportLayout.h"
#include "output/report/TemplateReader.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// Row count for the whole comparison; both paths lay out and write all 10,000 rows each iteration.
constexpr int kRows = 10000;
// Number of departments; each holds kRows / kGroups = 500 consecutive rows, so a group break falls
// every 500 rows.
constexpr int kGroups = 20;
// Pixels per millimetre at 96 dpi (about 3.78), turning the template's millimetre margins and
// paper size into the 96-dpi units both paths draw in; e.g. a 10 mm margin is about 37.8 px.
constexpr double kPx = 96.0 / 25.4;

// Field names in the order of each Row's five values; the engine path hands them to ReportSource.
const QStringList kColumns = {"depto", "clave", "nombre", "sueldo", "descuento"};

// Built once and shared by the engine path, the direct path and the forked children, so all of
// them render identical data.
const RowSet &rows()
{
    static const RowSet data = [] {
        // Chosen by next() % 5; every name carries accented letters, so both paths draw non-ASCII
        // text.
        static const char *const names[] = {"PEÑA NÚÑEZ JOSÉ", "IBÁÑEZ RUIZ MARÍA",
                                            "ÁLVAREZ DÍAZ ÁNGEL", "ORTIZ GÓMEZ SOFÍA",
                                            "ZAPATA BRAVO RAÚL"};
        // A fixed seed with a linear congruential step, so every run and every process draws the
        // same rows; next() keeps 24 bits above the lowest eight.
        quint32 seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFFFF;
        };
        RowSet r;
        r.reserve(kRows);
        // Inside the braced Row initializer the three next() calls run left to right (name,
        // sueldo, descuento), so the values are reproducible. i / 500 + 1 zero-padded gives i =
        // 499 → "Departamento 01" and i = 500 → "Departamento 02". The data thus arrives already
        // in department order, which the template's group condition and directPdf's neighbour
        // checks rely on.
        for (int i = 0; i < kRows; ++i)
            r.append(Row{QStringLiteral("Departamento %1")
                             .arg(i / (kRows / kGroups) + 1, 2, 10, QLatin1Char('0')),
                         10000 + i, QString::fromUtf8(names[next() % 5]),
                         double(next() % 10000000) / 100.0, double(next() % 500000) / 100.0});
        return r;
    }();
    return data;
}

// The template: page header with the column captions, a group per department
// with its totals, one line per employee, page numbers at the foot.
const QByteArray kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
  <TfrxReportPage Name="Page1" PaperWidth="215.9" PaperHeight="279.4" PaperSize="1" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="Encabezado" Top="0" Height="40">
      <TfrxMemoView Name="Titulo" Left="0" Top="0" Width="740" Height="20" Font.Name="Arial" Font.Height="-15" Font.Style="1" Text="Sueldos por departamento"/>
      <TfrxMemoView Name="H1" Left="0" Top="22" Width="80" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="8" HAlign="haRight" Text="Clave"/>
      <TfrxMemoView Name="H2" Left="90" Top="22" Width="330" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="8" Text="Nombre"/>
      <TfrxMemoView Name="H3" Left="430" Top="22" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="8" HAlign="haRight" Text="Sueldo"/>
      <TfrxMemoView Name="H4" Left="590" Top="22" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="8" HAlign="haRight" Text="Descuento"/>
    </TfrxPageHeader>
    <TfrxGroupHeader Name="Grupo" Top="60" Height="20" Condition="Datos.&quot;depto.001&quot;">
      <TfrxMemoView Name="G1" Left="0" Top="2" Width="740" Height="16" Font.Name="Arial" Font.Height="-12" Font.Style="1" Text="[Datos.&quot;depto.001&quot;]"/>
    </TfrxGroupHeader>
    <TfrxMasterData Name="Filas" Top="100" Height="16" DataSet="Datos">
      <TfrxMemoView Name="D1" Left="0" Top="0" Width="80" Height="16" Font.Name="Arial" Font.Height="-11" HAlign="haRight" Text="[Datos.&quot;clave.002&quot;]"/>
      <TfrxMemoView Name="D2" Left="90" Top="0" Width="330" Height="16" Font.Name="Arial" Font.Height="-11" Text="[Datos.&quot;nombre.003&quot;]"/>
      <TfrxMemoView Name="D3" Left="430" Top="0" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[Datos.&quot;sueldo.004&quot;]"/>
      <TfrxMemoView Name="D4" Left="590" Top="0" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[Datos.&quot;descuento.005&quot;]"/>
    </TfrxMasterData>
    <TfrxGroupFooter Name="PieGrupo" Top="140" Height="22">
      <TfrxMemoView Name="F1" Left="90" Top="2" Width="330" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Text="Total [Datos.&quot;depto.001&quot;]"/>
      <TfrxMemoView Name="F3" Left="430" Top="2" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="4" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[SUM(&lt;Datos.&quot;sueldo.004&quot;&gt;,Filas)]"/>
      <TfrxMemoView Name="F4" Left="590" Top="2" Width="150" Height="16" Font.Name="Arial" Font.Height="-11" Font.Style="1" Frame.Typ="4" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="[SUM(&lt;Datos.&quot;descuento.005&quot;&gt;,Filas)]"/>
    </TfrxGroupFooter>
    <TfrxPageFooter Name="Pie" Top="200" Height="20">
      <TfrxMemoView Name="P1" Left="440" Top="2" Width="300" Height="16" Font.Name="Arial" Font.Height="-11" HAlign="haRight" Text="Página [Page#] de [TotalPages#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>
)";

QString templatePath()
{
    // Static so the written template outlives every report load; the folder and file are removed
    // only when the static is destroyed at normal exit.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bench.fr3"));
        // The QFile closes at the end of the lambda, flushing the template before its path is
        // handed out.
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(kTemplate);
        return p;
    }();
    return path;
}

QString outputPath(const char *name)
{
    // One folder for both outputs; each iteration overwrites the same file name, so disk use does
    // not grow with iterations.
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(name));
}

// Returns the prepared page count, or 0 if preparing or exporting fails; childPeakMiB turns that 0
// into a nonzero exit status. The data source is registered as "Datos", the name the template's
// bands and fields use.
int reportToPdf()
{
    frReportManager oFr;
    AssignArrayDataSourceMultiple(oFr, ReportSource(kColumns, rows()), QStringLiteral("Datos"));
    oFr.LoadFromFile(templatePath());
    if (!oFr.PrepareReport())
        return 0;
    if (!oFr.exportPdf(outputPath("engine.pdf")).ok())
        return 0;
    return oFr.prepared().pageCount();
}

// The same page by hand: captions, group lines, rows, totals, page numbers.
int directPdf()
{
    // English grouping with two decimals, e.g. 1234.5 → "1,234.50", giving the direct path number
    // texts of comparable length to the template's numeric format.
    const QLocale numbers(QLocale::English);
    // Pixel sizes 15, 11 and 12 follow the template's Font.Height values for the title, captions
    // and totals, and group lines.
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(15);
    title.setBold(true);
    QFont bold(QStringLiteral("Liberation Sans"));
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont group = bold;
    group.setPixelSize(12);
    QFont plain(QStringLiteral("Liberation Sans"));
    plain.setPixelSize(11);

    const double left = 10 * kPx;
    const double top = 10 * kPx;
    // Last usable y before the 20 px footer band: (279.4 − 10) mm ≈ 1018.2 px, minus 20 ≈ 998.2.
    const double bottom = (279.4 - 10) * kPx - 20;
    const int rowsPerPage = 60; // close enough to the engine's pages for the comparison
    // Only feeds the "de N" total in each footer: (10,000 + 20·3 + 59) / 60 = 168. The function
    // returns page, the count header() actually reached, which can differ from this estimate.
    const int pages = (kRows + kGroups * 3 + rowsPerPage - 1) / rowsPerPage;

    // QSaveFile writes to a temporary file, and commit() below puts it in place.
    QSaveFile file(outputPath("direct.pdf"));
    file.open(QIODevice::WriteOnly);
    int page = 0;
    {
        QPdfWriter writer(&file);
        // At 96 dpi, painter units match kPx and the template's pixel coordinates. Letter size
        // with zero margins puts the origin at the paper edge, so left and top add the margins by
        // hand.
        writer.setResolution(96);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        double y = 0;
        // Starts a page: counts it, resets y to the top margin, draws the title and captions with
        // a rule at y + 38 under each caption box (80, 330, 150, 150 wide), then advances 40 px,
        // the template's page-header height.
        const auto header = [&] {
            ++page;
            y = top;
            p.setFont(title);
            p.drawText(QRectF(left, y, 740, 20), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("Sueldos por departamento"));
            p.setFont(bold);
            p.drawText(QRectF(left, y + 22, 80, 16), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Clave"));
            p.drawText(QRectF(left + 90, y + 22, 330, 16), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("Nombre"));
            p.drawText(QRectF(left + 430, y + 22, 150, 16), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Sueldo"));
            p.drawText(QRectF(left + 590, y + 22, 150, 16), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Descuento"));
            for (double x : {0.0, 90.0, 430.0, 590.0})
                p.drawLine(QPointF(left + x, y + 38), QPointF(left + x +
                                                                  (x == 0    ? 80
                                                                   : x == 90 ? 330
                                                                             : 150),
                                                              y + 38));
            y += 40;
        };
        // Prints the current page against the estimated total, 2 px below bottom.
        const auto footer = [&] {
            p.setFont(plain);
            p.drawText(QRectF(left + 440, bottom + 2, 300, 16), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Página %1 de %2").arg(page).arg(pages));
        };
        // Before a band of height h: if it would cross bottom, finishes the page and starts a new
        // one. E.g. y = 990 and h = 16 gives 1006 > 998.2, so the footer is drawn, a new page is
        // opened and y restarts at top + 40 ≈ 77.8.
        const auto room = [&](double h) {
            if (y + h > bottom) {
                footer();
                writer.newPage();
                header();
            }
        };
        header();
        const RowSet &data = rows();
        // Running totals for the current department, reset whenever a group starts.
        double sueldo = 0;
        double descuento = 0;
        for (int i = 0; i < data.size(); ++i) {
            const Row &r = data[i];
            // A group starts at the first row or when the department text changes from the
            // previous row; the 20 px band is fitted before it is drawn.
            if (i == 0 || r[0] != data[i - 1][0]) {
                room(20);
                p.setFont(group);
                p.drawText(QRectF(left, y + 2, 740, 16), Qt::AlignLeft | Qt::AlignTop,
                           r[0].toString());
                y += 20;
                sueldo = descuento = 0;
            }
            // Each row needs 16 px. The clave and the two amounts are right-aligned like the
            // template's haRight memos.
            room(16);
            p.setFont(plain);
            p.drawText(QRectF(left, y, 80, 16), Qt::AlignRight | Qt::AlignTop, r[1].toString());
            p.drawText(QRectF(left + 90, y, 330, 16), Qt::AlignLeft | Qt::AlignTop,
                       r[2].toString());
            p.drawText(QRectF(left + 430, y, 150, 16), Qt::AlignRight | Qt::AlignTop,
                       numbers.toString(r[3].toDouble(), 'f', 2));
            p.drawText(QRectF(left + 590, y, 150, 16), Qt::AlignRight | Qt::AlignTop,
                       numbers.toString(r[4].toDouble(), 'f', 2));
            sueldo += r[3].toDouble();
            descuento += r[4].toDouble();
            y += 16;
            // Last row of its department (end of data or next row differs): the 22 px totals band,
            // with a rule above each total box.
            if (i + 1 == data.size() || r[0] != data[i + 1][0]) {
                room(22);
                p.setFont(bold);
                p.drawText(QRectF(left + 90, y + 2, 330, 16), Qt::AlignLeft | Qt::AlignTop,
                           QStringLiteral("Total ") + r[0].toString());
                p.drawLine(QPointF(left + 430, y + 2), QPointF(left + 580, y + 2));
                p.drawText(QRectF(left + 430, y + 2, 150, 16), Qt::AlignRight | Qt::AlignTop,
                           numbers.toString(sueldo, 'f', 2));
                p.drawLine(QPointF(left + 590, y + 2), QPointF(left + 740, y + 2));
                p.drawText(QRectF(left + 590, y + 2, 150, 16), Qt::AlignRight | Qt::AlignTop,
                           numbers.toString(descuento, 'f', 2));
                y += 22;
            }
        }
        // Closes the final page, which the loop never reaches through room().
        footer();
    }
    file.commit();
    return page;
}

// Peak resident memory, in MiB, of one run in a child process of its own.
double childPeakMiB(const std::function<int()> &run)
{
    // The child renders once and leaves with _exit, so static destructors do not run there and the
    // parent's temporary folders survive. wait4 returns that child's usage; Linux reports
    // ru_maxrss in KiB, so dividing by 1024 gives MiB.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(run() > 0 ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The counters are set after the timed loop, so the child run for peak memory is not timed.
// kIsIterationInvariantRate multiplies 10,000 by the iteration count and divides by elapsed time,
// giving rows per second.
void BM_ReportToPdf(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = reportToPdf());
    state.counters["pages"] = pages;
    state.counters["rows/s"] =
        benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = childPeakMiB(reportToPdf);
}

// Same shape and counters as BM_ReportToPdf, so the two lines compare directly.
void BM_DirectPdf(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pages = directPdf());
    state.counters["pages"] = pages;
    state.counters["rows/s"] =
        benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = childPeakMiB(directPdf);
}

// The layout alone (no PDF), to see where the engine's time goes.
void BM_ReportPrepareOnly(benchmark::State &state)
{
    // Stops after PrepareReport; what BM_ReportToPdf takes beyond this is the PDF export.
    for (auto _ : state) {
        frReportManager oFr;
        AssignArrayDataSourceMultiple(oFr, ReportSource(kColumns, rows()), QStringLiteral("Datos"));
        oFr.LoadFromFile(templatePath());
        oFr.PrepareReport();
        benchmark::DoNotOptimize(oFr.prepared().pageCount());
    }
}

} // namespace

// A fixed three iterations, each producing the whole document.
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportPrepareOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication provides the fonts and painting QPdfWriter needs; the platform defaults to
    // offscreen unless the caller set one.
    QGuiApplication app(argc, argv);
    // Built before any benchmark, so data generation and template writing stay out of the first
    // timed iteration, and forked children inherit both ready.
    rows();
    templatePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
