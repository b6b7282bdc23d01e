// File names that come from the database become paths inside their folder, or
// are refused: a value can never write outside the folder it belongs to.

#include "core/Paths.h"

#include <QDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void databaseNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("nombre");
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
        QTest::newRow("climbing out") << "../../config.ini"
                                      << "config.ini"
                                      << "";
        QTest::newRow("mixed separators") << "a\\..//..\\b.pdf"
                                          << "b.pdf"
                                          << "";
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
        QTest::newRow("long in bytes, short in characters")
            << QString(128, QChar(0x00F1)) << "" << "es demasiado largo";
    }
    void databaseNamesStayInTheirFolder()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, base);
        QFETCH(QString, why);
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
        QCOMPARE(QFileInfo(*path).absolutePath(), folder);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
