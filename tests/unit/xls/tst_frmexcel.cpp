// The "Generando Archivo Excel" form: shown, it writes the workbook and closes.

#include "support/XlsTestSupport.h"
#include "core/Messages.h"
#include "output/xls/frmExcel.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

class TestFrmExcel : public QObject
{
    Q_OBJECT
private slots:
    // A target inside the temporary folder can be written; a target under folders that do not
    // exist leaves no file.
    void exportWorkbook_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "Sabana.xlsx" << true;
        QTest::newRow("missing folder") << "no/existe/Sabana.xlsx" << false;
    }
    void exportWorkbook()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        ScopedMessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(target);

        // The QPointer turns null once the form deletes itself, which the successful case waits
        // for.
        QPointer<frmExcel> form = new frmExcel;
        form->cFile = path;
        form->cTitulo = QStringLiteral("Compañía Demo");
        form->cTitulo2 = QStringLiteral("TOTAL DE PERCEPCIONES-DEDUCCIONES POR CC");
        form->aNombreCampos = {QStringLiteral("Centro"), QStringLiteral("Importe")};
        form->aTypesCampos = {QStringLiteral("C"), QStringLiteral("N")};
        form->aSizeCampos = {20, 12};
        form->aValuesCampos = {{QStringLiteral("Almacén"), 1500.25},
                               {QStringLiteral("Dirección"), 80000},
                               {QStringLiteral("Ventas"), -12}};
        QCOMPARE(form->windowTitle(), QStringLiteral("Generando Archivo Excel"));
        QCOMPARE(form->findChild<QProgressBar *>(QStringLiteral("oProgressBar1")),
                 form->oProgressBar1);
        QList<int> progress;
        // Every value the progress bar takes is recorded; after three rows the last value must be
        // 3.
        connect(form->oProgressBar1, &QProgressBar::valueChanged,
                [&progress](int value) { progress.append(value); });
        // Showing the form starts the export, and QTRY_COMPARE runs the event loop until the
        // single message arrives.
        form->show();
        QTRY_COMPARE(messages.count(), 1);

        if (written) {
            QCOMPARE(messages.last(),
                     (MessageRecorder::Entry{MsgKind::Info, QStringLiteral("Atención!!!"),
                                             "Se genero correctamente el archivo: " + path}));
            QTRY_VERIFY(form.isNull()); // closed and gone
            QCOMPARE(progress.last(), 3);
            const QJsonObject sheet = XlsTest::readBack(path);
            const QJsonArray cells = sheet.value(QStringLiteral("cells")).toArray();
            // The cells are two title cells, two header cells and three rows of two values, so
            // cell 4 is the first row's Centro and cell 7 is the second row's Importe.
            QCOMPARE(cells.size(), 2 + 2 + 6);
            QCOMPARE(cells.at(4).toObject().value(QStringLiteral("value")).toString(),
                     QStringLiteral("Almacén"));
            QCOMPARE(cells.at(7).toObject().value(QStringLiteral("value")).toDouble(), 80000.0);
        } else {
            QCOMPARE(messages.last().kind, MsgKind::Alert);
            QVERIFY2(messages.last().text.startsWith(
                         QStringLiteral("ERROR! Excel worksheet not available. [")),
                     qPrintable(messages.last().text));
            QVERIFY(messages.last().text.endsWith(QLatin1Char(']')));
            // On failure the form is neither closed nor deleted, so the test deletes it itself.
            QVERIFY(!form.isNull());
            QVERIFY(form->isVisible()); // stays open, as the alert says what went wrong
            QVERIFY(!QFile::exists(path));
            delete form;
        }
    }
};

QTEST_MAIN(TestFrmExcel)
#include "tst_frmexcel.moc"
