// The .xls writer on a sheet of 1,000,000 cells (10,000 rows of 100 payroll-like
// columns), side by side with writing the very same bytes with one buffered
// write: the writer's own cost is what the first takes beyond the second.
// The pairs go to a plain file and through the program's file route (temporary
// name, flushed to disk, renamed into place).

#include "output/xls/XlsSheet.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 100;

// Ten kinds of column repeated ten times, filled by a fixed generator.
const ExportTable &bigTable()
{
    static const ExportTable table = [] {
        static const char *const names[] = {"Peña Núñez José", "Ibáñez Ruiz María",
                                            "Álvarez Díaz Ángel", "Ortiz Gómez Sofía",
                                            "Zapata Bravo Raúl"};
        quint32 seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFFFF;
        };
        ExportTable t;
        for (int c = 0; c < kColumns; ++c) {
            static const char *const types[] = {"N", "C", "N", "N", "N", "D", "L", "C", "N", "N"};
            static const int sizes[] = {8, 40, 12, 12, 12, 8, 1, 10, 4, 14};
            t.names.append(QStringLiteral("Campo%1").arg(c + 1));
            t.types.append(QString::fromLatin1(types[c % 10]));
            t.sizes.append(sizes[c % 10]);
        }
        t.rows.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            Row row;
            row.reserve(kColumns);
            for (int block = 0; block < kColumns / 10; ++block) {
                row.append(int(next() % 90000));
                row.append(QString::fromUtf8(names[next() % 5]));
                row.append(double(next() % 10000000) / 100.0);
                row.append(double(next() % 500000) / 100.0);
                row.append(-double(next() % 100000) / 100.0);
                row.append(QDate(2024, 1, 1).addDays(next() % 365));
                row.append(bool(next() % 2));
                row.append(QStringLiteral("CC-%1").arg(next() % 1000, 4, 10, QLatin1Char('0')));
                row.append(int(next() % 31));
                row.append(QVariant());
            }
            t.rows.append(std::move(row));
        }
        return t;
    }();
    return table;
}

const XlsSheet::Titles kTitles{QStringLiteral("REPORTE DE NOMINA"), QStringLiteral("Compañía Demo"),
                               QString()};

// The bytes the writer produces for the big table, made once.
const QByteArray &sheetBytes()
{
    static const QByteArray bytes = [] {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        XlsSheet::write(&buffer, XlsSheet::Layout::Listing, kTitles, bigTable());
        return out;
    }();
    return bytes;
}

void setCounters(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * qint64(kRows) * kColumns);
    state.SetBytesProcessed(state.iterations() * sheetBytes().size());
}

// A fresh file each time: rewriting a truncated file makes the file system
// wait for the previous contents, which would measure the disk, not us.
QString target(benchmark::State &state, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.xls"));
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
    return path;
}

void BM_WriterToFile(benchmark::State &state)
{
    const ExportTable &table = bigTable();
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile file(target(state, dir));
        file.open(QIODevice::WriteOnly);
        const bool ok = XlsSheet::write(&file, XlsSheet::Layout::Listing, kTitles, table).ok();
        file.close();
        if (!ok)
            state.SkipWithError("write failed");
    }
    setCounters(state);
}
BENCHMARK(BM_WriterToFile)->Unit(benchmark::kMillisecond);

void BM_OneWriteToFile(benchmark::State &state)
{
    const QByteArray &bytes = sheetBytes();
    QTemporaryDir dir;
    for (auto _ : state) {
        QFile file(target(state, dir));
        file.open(QIODevice::WriteOnly);
        const bool ok = file.write(bytes) == bytes.size();
        file.close();
        if (!ok)
            state.SkipWithError("write failed");
    }
    setCounters(state);
}
BENCHMARK(BM_OneWriteToFile)->Unit(benchmark::kMillisecond);

void BM_WriterFileRoute(benchmark::State &state)
{
    const ExportTable &table = bigTable();
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!XlsSheet::writeFile(target(state, dir), XlsSheet::Layout::Listing, kTitles, table)
                 .ok())
            state.SkipWithError("write failed");
    }
    setCounters(state);
}
BENCHMARK(BM_WriterFileRoute)->Unit(benchmark::kMillisecond);

void BM_OneWriteFileRoute(benchmark::State &state)
{
    const QByteArray &bytes = sheetBytes();
    QTemporaryDir dir;
    for (auto _ : state) {
        QSaveFile file(target(state, dir));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        if (!file.commit())
            state.SkipWithError("write failed");
    }
    setCounters(state);
}
BENCHMARK(BM_OneWriteFileRoute)->Unit(benchmark::kMillisecond);

// Only reading what the writer has to read: each value's kind and each text's
// characters. The floor under the writer whatever its records cost.
void BM_ReadCellsOnly(benchmark::State &state)
{
    const ExportTable &table = bigTable();
    for (auto _ : state) {
        quint64 sum = 0;
        for (const Row &row : table.rows) {
            for (const QVariant &value : row) {
                sum += value.typeId() + (value.isNull() ? 1 : 0);
                if (value.typeId() == QMetaType::QString) {
                    for (QChar c : *static_cast<const QString *>(value.constData()))
                        sum += c.unicode();
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    setCounters(state);
}
BENCHMARK(BM_ReadCellsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
