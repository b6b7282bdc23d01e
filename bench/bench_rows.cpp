// 100,000 rows from the demo database into a row set and into the grid's
// model, beside raw sqlite3 stepping of the same query (the floor).

#include "core/Messages.h"
#include "demo/DemoDatabase.h"
#include "gateway/TAdoDataSource.h"
#include "gateway/TSQLQuery.h"
#include "gateway/demo/DemoBackend.h"
#include "ui/ArrayBrowseModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// One query shared by the raw sqlite3 path and the application's query paths, so all three read
// the same five columns.
const char *const kQuery = "select codigo, nombre, fecha, importe, activo from bench_rows";

// Builds a throwaway SQLite file of 100,000 rows through the application's own data source.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<TAdoDataSource> source;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("bench.db"));
        // Shared pointer, so every TSQLQuery below can hold the same connection.
        source = std::make_shared<TAdoDataSource>(std::make_unique<DemoBackend>(path));
        source->setConnected(true);
        source->Execute(QStringLiteral(
            "create table bench_rows (codigo int, nombre varchar(60), fecha datetime, "
            "importe decimal(12,2), activo bit)"));
        // A recursive CTE counts i from 1 to 100,000. The date cycles every 1,500 days from
        // 2020-01-01, importe is (i % 9000) · 1.25 + 0.5 (i = 3 → 4.25), and activo alternates 1,
        // 0.
        source->Execute(QStringLiteral(
            "insert into bench_rows with recursive n(i) as (select 1 union all select i + 1 "
            "from n where i < 100000) select i, 'EMPLEADO DE PRUEBA NUMERO ' || i, "
            "date('2020-01-01', '+' || (i % 1500) || ' days'), (i % 9000) * 1.25 + 0.5, i % 2 "
            "from n"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A separate read-only connection. Each iteration prepares, steps and finalizes the statement, and
// DoNotOptimize keeps every column read from being dropped.
void BM_RawSqliteStep(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
        qint64 rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 3));
            benchmark::DoNotOptimize(sqlite3_column_int(stmt, 4));
            ++rows;
        }
        sqlite3_finalize(stmt);
        state.counters["rows"] = static_cast<double>(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteStep)->Unit(benchmark::kMillisecond);

void BM_QueryToRowSet(benchmark::State &state)
{
    for (auto _ : state) {
        TSQLQuery query(fixture().source, QString::fromUtf8(kQuery));
        query.Create();
        RowSet rows = query.GetRows();
        benchmark::DoNotOptimize(rows.data());
        state.counters["rows"] = static_cast<double>(rows.size());
    }
}
BENCHMARK(BM_QueryToRowSet)->Unit(benchmark::kMillisecond);

void BM_QueryIntoGridModel(benchmark::State &state)
{
    QList<ArrayBrowseColumn> columns(5);
    columns[0].header = QStringLiteral("Código");
    columns[1].header = QStringLiteral("Nombre");
    columns[2].header = QStringLiteral("Fecha");
    columns[3].header = QStringLiteral("Importe");
    columns[3].picture = QStringLiteral("999,999.99");
    columns[4].header = QStringLiteral("Activo");
    for (auto _ : state) {
        TSQLQuery query(fixture().source, QString::fromUtf8(kQuery));
        query.Create();
        ArrayBrowseModel model;
        model.setColumns(columns);
        // Takes the rows straight from the query, then asks for the 40×5 cells of a first screen,
        // so the timing covers display conversion as well as loading.
        model.setRows(query.GetRows());
        // What the first screen asks for.
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
        state.counters["rows"] = static_cast<double>(model.rowCount());
    }
}
BENCHMARK(BM_QueryIntoGridModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DemoDatabase::initResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Drops the fixture's reference to the data source while app still exists, rather than at
    // static destruction after main returns.
    fixture().source.reset();
    return 0;
}
