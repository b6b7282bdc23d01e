// The array browse grid with a large row set: loading, sorting and filtering through
// the proxy, and the grid widget reacting to a filter and painting after a scroll.

#include "ui/ArrayBrowse.h"
#include "ui/ArrayBrowseModel.h"
#include "ui/ArrayBrowseProxy.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QDate>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// Receipt-like rows with a fixed generator, so every run sorts the same data.
const RowSet &bigRowSet()
{
    static const RowSet rows = [] {
        static const char *const first[] = {"Ana",   "Luis", "Eva",  "Raúl",  "José",
                                            "María", "Lía",  "Juan", "Sofía", "Ángel"};
        static const char *const last[] = {"Pérez",     "gómez", "Álvarez", "Zapata", "Bravo",
                                           "Hernández", "Ortiz", "Núñez",   "Ruiz",   "Díaz"};
        quint32 seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFFFF;
        };
        RowSet set;
        set.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            const QString name = QString::fromUtf8(last[next() % 10]) + QLatin1Char(' ') +
                                 QString::fromUtf8(last[next() % 10]) + QLatin1Char(' ') +
                                 QString::fromUtf8(first[next() % 10]);
            set.append(Row{int(next() % 3) + 1, int(next() % 900000), name,
                           double(next() % 10000000) / 100.0,
                           QDate(2022, 1, 1).addDays(int(next() % 1000)),
                           QStringLiteral("%1@empresa.mx").arg(next() % 50000)});
        }
        return set;
    }();
    return rows;
}

QList<ArrayBrowseColumn> bigColumns()
{
    auto col = [](const char *header, int width, const char *picture = "") {
        ArrayBrowseColumn c;
        c.header = QString::fromUtf8(header);
        c.width = width;
        c.picture = QString::fromLatin1(picture);
        return c;
    };
    return {col("Empresa", 50, "999"), col("Código", 60, "99999999"),
            col("Nombre", 240),        col("Neto", 90, "9,999,999.99"),
            col("Fecha", 70),          col("Mail", 120)};
}

void BM_LoadRows(benchmark::State &state)
{
    ArrayBrowseModel model;
    model.setColumns(bigColumns());
    for (auto _ : state) {
        state.PauseTiming();
        RowSet copy = bigRowSet();
        state.ResumeTiming();
        model.setRows(std::move(copy));
        // What the first screen asks for.
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(model.cellText(r, c));
    }
}
BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond);

// A fresh sort of a column: keys worked out, then the sort itself.
void BM_SortColumn(benchmark::State &state)
{
    const int column = static_cast<int>(state.range(0));
    ArrayBrowseModel model;
    model.setColumns(bigColumns());
    ArrayBrowseProxy proxy;
    proxy.setBrowseModel(&model);
    for (auto _ : state) {
        state.PauseTiming();
        model.setRows(bigRowSet());
        proxy.sort(-1);
        state.ResumeTiming();
        proxy.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.sourceRow(0));
    }
}
BENCHMARK(BM_SortColumn)
    ->ArgName("column")
    ->Arg(1) // numbers
    ->Arg(2) // text
    ->Arg(4) // dates
    ->Unit(benchmark::kMillisecond);

// Flipping the order of a column already sorted once (keys kept).
void BM_ResortColumn(benchmark::State &state)
{
    ArrayBrowseModel model;
    model.setColumns(bigColumns());
    model.setRows(bigRowSet());
    ArrayBrowseProxy proxy;
    proxy.setBrowseModel(&model);
    proxy.sort(2, Qt::AscendingOrder);
    bool ascending = false;
    for (auto _ : state) {
        proxy.sort(2, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
}
BENCHMARK(BM_ResortColumn)->Unit(benchmark::kMillisecond);

// The first filter on a column: every shown text worked out, then matched.
void BM_FilterFirst(benchmark::State &state)
{
    const int column = static_cast<int>(state.range(0));
    const QString text = column == 2 ? QStringLiteral("ez r") : QStringLiteral("1,2");
    ArrayBrowseModel model;
    model.setColumns(bigColumns());
    ArrayBrowseProxy proxy;
    proxy.setBrowseModel(&model);
    for (auto _ : state) {
        state.PauseTiming();
        proxy.clearFilters();
        model.setRows(bigRowSet());
        state.ResumeTiming();
        proxy.setColumnFilter(column, text);
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}
BENCHMARK(BM_FilterFirst)->ArgName("column")->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Typing into a filter edit, one letter at a time, on a sorted grid.
void BM_FilterTyping(benchmark::State &state)
{
    ArrayBrowseModel model;
    model.setColumns(bigColumns());
    model.setRows(bigRowSet());
    ArrayBrowseProxy proxy;
    proxy.setBrowseModel(&model);
    proxy.sort(3, Qt::DescendingOrder);
    const QString typed = QStringLiteral("hernández");
    for (auto _ : state) {
        for (int n = 1; n <= typed.size(); ++n)
            proxy.setColumnFilter(2, typed.left(n));
        proxy.setColumnFilter(2, QString());
        benchmark::DoNotOptimize(proxy.rowCount());
    }
}
BENCHMARK(BM_FilterTyping)->Unit(benchmark::kMillisecond);

// The grid widget: a filter that keeps scattered rows, with the view attached.
void BM_GridFilter(benchmark::State &state)
{
    ArrayBrowse grid;
    grid.setColumns(bigColumns());
    grid.setFilterBarVisible(true);
    grid.setRows(bigRowSet());
    grid.resize(800, 500);
    grid.show();
    for (auto _ : state) {
        grid.setFilterText(0, QStringLiteral("2"));
        grid.setFilterText(0, QString());
        benchmark::DoNotOptimize(grid.shownRowCount());
    }
}
BENCHMARK(BM_GridFilter)->Unit(benchmark::kMillisecond);

// Jumping through the rows and painting what shows.
void BM_GridScrollPaint(benchmark::State &state)
{
    ArrayBrowse grid;
    grid.setColumns(bigColumns());
    grid.setRows(bigRowSet());
    grid.sortByColumn(2, Qt::AscendingOrder);
    grid.resize(800, 500);
    grid.show();
    QScrollBar *bar = grid.view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 7919) % std::max(1, bar->maximum()));
        benchmark::DoNotOptimize(grid.grab());
    }
}
BENCHMARK(BM_GridScrollPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FormKit::initResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
