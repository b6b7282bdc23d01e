// What quelvaro-cli writes arrives whole or the run fails: files are written
// aside and renamed into place, so a full disk leaves neither half a file nor a
// temporary one, and an earlier file stays as it was; standard output that
// cannot be written and a trace file that cannot be opened are failures too.

#include "support/CliRunner.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A disk with room for 256 bytes of any file: the file size limit of the
// process, its signal ignored, so that writes past it fail (EFBIG) as writes
// to a full disk fail (ENOSPC).
void onAFullDisk(QProcess &process)
{
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

const QString kManyRows =
    QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
                   "select i as numero, 'Empleado número ' || i as nombre from n");

// Names and contents of the files in a folder, temporary ones too.
QMap<QString, QByteArray> contents(const QString &dir)
{
    QMap<QString, QByteArray> files;
    const QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

} // namespace

class TestCliSalida : public QObject
{
    Q_OBJECT

private slots:
    void fullDisk_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("demo listings")
            << QStringList{"demo", "--salida", "salida"}
            << "No se pudo escribir %1/salida/empresas.csv: File too large\n";
        QTest::newRow("xls")
            << QStringList{"xls", "salida/lleno.xls", "--titulo", "T", "--", kManyRows}
            << "No se pudo escribir el archivo salida/lleno.xls.\n\nFile too large\n";
        // Small enough for Qt to keep it all in its buffer until the end.
        QTest::newRow("report to PDF")
            << QStringList{"reporte", QUELVARO_SOURCE_DIR "/tests/data/report/grupos.fr3",
                           "--pdf",   "salida/lleno.pdf",
                           "--",      "select 'Ventas' as centro, 'Ana' as nombre, 1 as importe"}
            << "No se pudo escribir el archivo PDF %1/salida/lleno.pdf.\nFile too large\n";
        // The library writes the workbook in the temporary folder first, on the same disk here.
        QTest::newRow("xlsx") << QStringList{"xlsx",   "salida/lleno.xlsx", "--titulo", "T", "--",
                                             kManyRows}
                              << "ERROR! Excel worksheet not available. [Zip generic error "
                                 "ZIP_ERRNO while creating the xlsx file.]\n";
    }
    void fullDisk()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        CliRunner cli;
        const QString salida = cli.path(QStringLiteral("salida"));
        QVERIFY(QDir().mkpath(salida));
        if (message.contains(QLatin1String("%1")))
            message = message.arg(cli.dir());

        // Nothing there yet: nothing there after.
        CliRun run = cli.runAs(CliRunner::administrador(), arguments, onAFullDisk);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(contents(salida), (QMap<QString, QByteArray>{}));

        // An earlier output stays whole.
        run = cli.runAs(CliRunner::administrador(), arguments);
        QCOMPARE(run.exitCode, 0);
        const QMap<QString, QByteArray> earlier = contents(salida);
        QVERIFY(!earlier.isEmpty());
        run = cli.runAs(CliRunner::administrador(), arguments, onAFullDisk);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
        QCOMPARE(contents(salida), earlier);
    }

    // What a verb prints is its output too: /dev/full takes none of it.
    void standardOutputFull_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("sql") << QStringList{"sql", "exec QuelvaroGetOperationYears"};
        QTest::newRow("empresas") << QStringList{"empresas"};
        QTest::newRow("demo, the files written") << QStringList{"demo", "--salida", "salida"};
    }
    void standardOutputFull()
    {
        QFETCH(QStringList, arguments);
        CliRunner cli;
        const CliRun run = cli.runAs(CliRunner::administrador(), arguments, [](QProcess &process) {
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
        });
        QCOMPARE(run.err, QStringLiteral("No se pudo escribir la salida estándar: No space left "
                                         "on device\n"));
        QCOMPARE(run.exitCode, 1);
    }

    // The connection would go on without its trace: the run stops before it
    // starts, whether the trace was asked for on the command line or in config.ini.
    void traceThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("inConfig");
        QTest::addColumn<QString>("shownAs");
        QTest::newRow("--traza-sql") << false << "%1";
        QTest::newRow("TRAZASQL= in config.ini") << true << "%1 (TRAZASQL= de config.ini)";
    }
    void traceThatCannotBeWritten()
    {
        QFETCH(bool, inConfig);
        QFETCH(QString, shownAs);
        CliRunner cli;
        const QString trace = cli.path(QStringLiteral("no-existe/traza.sql"));
        QStringList arguments{"sql", "exec QuelvaroGetOperationYears"};
        if (inConfig) {
            QFile ini(cli.path(QStringLiteral("config.ini")));
            QVERIFY(ini.open(QIODevice::Append));
            ini.write("TRAZASQL=" + trace.toUtf8() + "\n");
        } else {
            arguments = QStringList{"--traza-sql", trace} + arguments;
        }
        const CliRun run = cli.runAs(CliRunner::administrador(), arguments);
        QCOMPARE(run.err, QStringLiteral("No se pudo escribir la traza %1: No such file or "
                                         "directory\n")
                              .arg(shownAs.arg(trace)));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliSalida)
#include "tst_cli_salida.moc"
