// File names that come from the database become paths inside their folder, or
// are refused: a value can never write outside the folder it belongs to.

#include "core/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void databaseNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("nombre");
        // The refusal reason in why is checked inside a fixed message that quotes the name exactly
        // as given, blanks included.
        QTest::addColumn<QString>("base"); // empty: refused
        QTest::addColumn<QString>("why");
        QTest::newRow("an invoice") << "CVB050314K22_ORD_1001.xml" << "CVB050314K22_ORD_1001.xml"
                                    << "";
        QTest::newRow("accents and blanks inside") << QStringLiteral("Recibo Núñez 01.pdf")
                                                   << QStringLiteral("Recibo Núñez 01.pdf") << "";
        QTest::newRow("surrounding blanks") << "  A.xml  "
                                            << "A.xml"
                                            << "";
        QTest::newRow("a Windows path keeps its name") << "C:\\CFDI\\2024\\A.xml"
                                                       << "A.xml"
                                                       << "";
        QTest::newRow("a Unix path keeps its name") << "/etc/passwd"
                                                    << "passwd"
                                                    << "";
        // Only the last path component is kept, so ".." parts can never climb out of the folder.
        QTest::newRow("climbing out") << "../../config.ini"
                                      << "config.ini"
                                      << "";
        // Both backslash and slash count as separators, whatever the platform.
        QTest::newRow("mixed separators") << "a\\..//..\\b.pdf"
                                          << "b.pdf"
                                          << "";
        // Each of : * ? " < > | becomes one underscore.
        QTest::newRow("characters other systems refuse") << "a:b*c?d\"e<f>g|h.xml"
                                                         << "a_b_c_d_e_f_g_h.xml"
                                                         << "";
        QTest::newRow("a leading dot is still a name") << ".oculto"
                                                       << ".oculto"
                                                       << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "no es el nombre de un archivo";
        QTest::newRow("blanks") << "   "
                                << ""
                                << "no es el nombre de un archivo";
        // A trailing separator leaves an empty last component, which is refused like ".." and "."
        // below.
        QTest::newRow("only a folder") << "XMLtmp/"
                                       << ""
                                       << "no es el nombre de un archivo";
        QTest::newRow("dot dot") << "a/.."
                                 << ""
                                 << "no es el nombre de un archivo";
        QTest::newRow("dot") << "."
                             << ""
                             << "no es el nombre de un archivo";
        QTest::newRow("a line break") << "a\nb.xml"
                                      << ""
                                      << "lleva caracteres de control";
        QTest::newRow("a NUL") << QString::fromUtf8("a\0b.xml", 7) << ""
                               << "lleva caracteres de control";
        QTest::newRow("too long") << QString(256, QLatin1Char('a')) << ""
                                  << "es demasiado largo";
        QTest::newRow("255 bytes is fine") << QString(255, QLatin1Char('a'))
                                           << QString(255, QLatin1Char('a')) << "";
        // The limit counts UTF-8 bytes: 128 "ñ" are 128 characters but 256 bytes, one over the 255
        // allowed.
        QTest::newRow("long in bytes, short in characters")
            << QString(128, QChar(0x00F1)) << "" << "es demasiado largo";
    }
    void databaseNamesStayInTheirFolder()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, base);
        QFETCH(QString, why);
        // The folder need not exist; only the resulting string is checked.
        const QString folder = QStringLiteral("/tmp/quelvaro/XMLtmp");
        const Result<QString> path = Paths::archivoEnCarpeta(folder, nombre);
        if (base.isEmpty()) {
            QVERIFY(!path.ok());
            QCOMPARE(path.error().message,
                     QStringLiteral("El nombre de archivo «%1» que trae la base de datos no se "
                                    "puede usar: %2.")
                         .arg(nombre, why));
            return;
        }
        QVERIFY(path.ok());
        QCOMPARE(*path, folder + QLatin1Char('/') + base);
        // The result's directory must be exactly the given folder, so no component of the name
        // escaped it.
        QCOMPARE(QFileInfo(*path).absolutePath(), folder);
    }

    // Every output name the program writes and later attaches or opens comes
    // from one function: written and read, the names are the same file.
    void outputNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("name"); // inside its folder; empty: refused
        QTest::addColumn<QString>("why");
        QTest::newRow("receipt") << "recibo" << "1005" << "ReciboZUNT_1005.PDF" << "";
        QTest::newRow("receipt, the code with blanks") << "recibo" << "  1005 "
                                                       << "ReciboZUNT_1005.PDF" << "";
        QTest::newRow("receipt without a code")
            << "recibo" << "  " << ""
            << "El nombre de archivo «ReciboZUNT_» que trae la base de datos no se puede usar: "
               "le falta el dato que lo distingue.";
        QTest::newRow("receipt, a code with a separator")
            << "recibo" << "../1005" << ""
            << "El nombre de archivo «ReciboZUNT_../1005» que trae la base de datos no se puede "
               "usar: lleva separadores de carpeta.";
        QTest::newRow("invoice XML") << "cfdi" << "CVB050314K22_ORD_1001.xml"
                                     << "XMLtmp/CVB050314K22_ORD_1001.xml" << "";
        QTest::newRow("invoice PDF from a Windows path")
            << "cfdi" << "C:\\CFDI\\CVB050314K22_ORD_1001.pdf"
            << "XMLtmp/CVB050314K22_ORD_1001.pdf" << "";
        QTest::newRow("invoice without a name")
            << "cfdi" << "" << ""
            << "El nombre de archivo «» que trae la base de datos no se puede usar: no es el "
               "nombre de un archivo.";
        QTest::newRow("SAT file") << "sat" << " CVB050314K2A " << "CVB050314K2A26102015_01.TXT"
                                  << "";
        QTest::newRow("SAT file, an RFC with a separator")
            << "sat" << "CVB/050314" << ""
            << "El nombre de archivo «CVB/05031426102015_01.TXT» que trae la base de datos no se "
               "puede usar: lleva separadores de carpeta.";
        QTest::newRow("SAT file without an RFC")
            << "sat" << "" << ""
            << "El nombre de archivo «26102015_01.TXT» que trae la base de datos no se puede "
               "usar: le falta el dato que lo distingue.";
    }

    void outputNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, name);
        QFETCH(QString, why);
        QTemporaryDir work;
        const QString previous = QDir::currentPath();
        // The test reads root from the current directory right after setWorkDir, so setWorkDir is
        // expected to change it.
        Paths::setWorkDir(work.path());
        const QString root = QDir::currentPath(); // the working folder as the program sees it
        QDir(root).mkdir(QStringLiteral("XMLtmp"));

        // Starts as an error so the variable holds a value before a branch assigns it.
        Result<QString> path = Error{};
        if (kind == QLatin1String("recibo")) {
            path = Paths::reciboCorreo(value);
            const Result<QString> base = Paths::baseReciboCorreo(value);
            // Both functions must accept or refuse the same code.
            QCOMPARE(base.ok(), path.ok());
            // The bridge writes the PDF of the base name: the file the mail attaches.
            if (base.ok())
                QCOMPARE(Paths::pdfDeReporte(*base), *path);
        } else if (kind == QLatin1String("cfdi")) {
            // Unlike a receipt code, an invoice name taken from a Windows path keeps just its last
            // component, inside XMLtmp.
            path = Paths::archivoCfdi(value);
        } else {
            // The date appears as day, month and year: 26 October 2015 gives "26102015" before
            // "_01.TXT".
            path = Paths::archivoSat(value, QDate(2015, 10, 26));
        }
        // The previous directory is restored before any check can return, so a failure never
        // leaves the process inside a folder that is deleted with work.
        QDir::setCurrent(previous);

        if (name.isEmpty()) {
            QVERIFY(!path.ok());
            QCOMPARE(path.error().message, why);
            return;
        }
        // The refusal message is printed when a name expected to be accepted is refused.
        QVERIFY2(path.ok(), qPrintable(path.ok() ? QString() : path.error().message));
        QCOMPARE(*path, root + QLatin1Char('/') + name);
    }

    void reportPdf_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("pdf");
        // '@' marks the working folder, filled in below; relative bases resolve against it,
        // backslashes become slashes and ".PDF" is appended, while absolute bases stay where they
        // are.
        QTest::newRow("relative") << "ReciboZUNT_7" << "@/ReciboZUNT_7.PDF";
        QTest::newRow("backslashes") << "sub\\Recibo" << "@/sub/Recibo.PDF";
        QTest::newRow("absolute") << "/tmp/x/Recibo" << "/tmp/x/Recibo.PDF";
    }

    void reportPdf()
    {
        QFETCH(QString, base);
        QFETCH(QString, pdf);
        pdf.replace(QLatin1Char('@'), Paths::workDir());
        QCOMPARE(Paths::pdfDeReporte(base), pdf);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
