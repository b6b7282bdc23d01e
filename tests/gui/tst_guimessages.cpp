/*
 * Qt Test case for the graphical message sink. Each test installs GuiMessageSink, arms
 * answerNextBox, then calls a message function such as MsgInfo or MsgYesNo. The armed zero-delay
 * timer runs inside the box's modal loop: it copies what the box shows into a Seen record and
 * presses the chosen button. The timer must be queued before the call, because the message
 * function blocks until the box closes. After Idioma::instala, the case also checks that Qt's own
 * dialogs and the date picker show Spanish text.
 */
#include "ui/DatePicker.h"
#include "ui/GuiMessageSink.h"
#include "ui/Idioma.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// What the box showed, read while it is open, and the button pressed to close it.
struct Seen
{
    // Stays -1 if no box was read, so the icon comparison then fails.
    int icon = -1;
    QString title;
    QString text;
    QList<int> buttons;
    QStringList buttonTexts;
    // The box's width when read, checked against the sink's minimum width.
    int width = 0;
};

static void answerNextBox(Seen *seen, QMessageBox::StandardButton press)
{
    // A zero-delay timer fires within the modal box's own event loop, after the box has become the
    // active modal widget.
    QTimer::singleShot(0, [seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no message box is open, seen keeps its defaults and the caller's comparisons fail.
        if (!box)
            return;
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton *b : box->buttons()) {
            seen->buttons.append(box->standardButton(b));
            seen->buttonTexts.append(b->text());
        }
        // Sorting makes the checks independent of the platform's button order; "&No" sorts before
        // "&Sí".
        std::sort(seen->buttons.begin(), seen->buttons.end());
        std::sort(seen->buttonTexts.begin(), seen->buttonTexts.end());
        seen->width = box->width();
        // press must name a button the box actually has.
        box->button(press)->click();
    });
}

class TestGuiMessages : public QObject
{
    Q_OBJECT

private slots:
    // The program's way: Qt's own texts in Spanish.
    void initTestCase() { QVERIFY(Idioma::instala(qApp)); }
    // init and cleanup wrap every test function, so the sink is installed for each test and never
    // outlives it.
    void init() { setMessageSink(&m_sink); }
    void cleanup() { setMessageSink(nullptr); }

    void boxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("info") << int(MsgKind::Info) << "Aviso" << int(QMessageBox::Information)
                              << "Aviso";
        QTest::newRow("stop") << int(MsgKind::Stop) << "Atención!!!" << int(QMessageBox::Critical)
                              << "Atención!!!";
        QTest::newRow("alert") << int(MsgKind::Alert) << "Cuidado" << int(QMessageBox::Warning)
                               << "Cuidado";
        // With an empty title the box shows a fixed default title instead.
        QTest::newRow("no title") << int(MsgKind::Info) << "" << int(QMessageBox::Information)
                                  << "Quelvaro";
    }
    void boxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, shownTitle);
        Seen seen;
        // Armed before the message call, because that call blocks until the box is closed.
        answerNextBox(&seen, QMessageBox::Ok);
        const QString text = QStringLiteral("Consulta Terminada.");
        switch (MsgKind(kind)) {
        case MsgKind::Info:
            MsgInfo(text, title);
            break;
        case MsgKind::Stop:
            MsgStop(text, title);
            break;
        default:
            MsgAlert(text, title);
            break;
        }
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.title, shownTitle);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, QList<int>{QMessageBox::Ok});
        // The standard Ok button must show its translated text.
        QCOMPARE(seen.buttonTexts, QStringList{"Aceptar"});
        // A short text does not squeeze the title out of the title bar.
        QVERIFY2(seen.width >= GuiMessageSink::kMinimumWidth,
                 qPrintable(QString::number(seen.width)));
    }

    void shortTextKeepsTheTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("En Desarrollo.") << "En Desarrollo."
                                        << "";
        QTest::newRow("a long title") << "Listo."
                                      << "Registros patronales de las empresas seleccionadas";
    }
    void shortTextKeepsTheTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        Seen seen;
        answerNextBox(&seen, QMessageBox::Ok);
        MsgInfo(text, title);
        QCOMPARE(seen.text, text);
        // The box must be at least 100 pixels wider than its title text in the application font,
        // and no narrower than the minimum; a 300-pixel title needs at least 400.
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(seen.title);
        QVERIFY2(seen.width >= std::max(GuiMessageSink::kMinimumWidth, titleWidth + 100),
                 qPrintable(QString::number(seen.width)));
    }

    // The dialogs and widgets Qt draws speak Spanish.
    void spanish_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file dialog: look in") << "lookInLabel"
                                              << "Ver en:";
        QTest::newRow("file dialog: file name") << "fileNameLabel"
                                                << "&Nombre de fichero:";
        QTest::newRow("standard button") << "save"
                                         << "Guardar";
        QTest::newRow("calendar: month") << "month"
                                         << "julio";
        QTest::newRow("calendar: day") << "day"
                                       << "lunes";
    }
    void spanish()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        QString shown;
        // These are object names of labels in Qt's non-native file dialog, hence
        // DontUseNativeDialog; if no label is found, shown stays empty and the comparison fails.
        if (what.endsWith(QLatin1String("Label"))) {
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            if (auto *label = dialog.findChild<QLabel *>(what))
                shown = label->text();
        } else if (what == QLatin1String("save")) {
            QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Save);
            shown = box.button(QMessageBox::Save)->text();
        } else {
            DatePicker picker;
            const QLocale calendar = picker.calendarWidget()->locale();
            // In Qt's numbering, monthName(7) is July and dayName(1) is Monday.
            shown = what == QLatin1String("month") ? calendar.monthName(7) : calendar.dayName(1);
        }
        QCOMPARE(shown, expected);
    }

    void question_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void question()
    {
        QFETCH(int, press);
        QFETCH(bool, answer);
        Seen seen;
        answerNextBox(&seen, QMessageBox::StandardButton(press));
        // The result must be true only when Yes was pressed.
        QCOMPARE(MsgYesNo(QStringLiteral("¿Desea continuar?"), QStringLiteral("Atención!!!")),
                 answer);
        QCOMPARE(seen.icon, int(QMessageBox::Question));
        QCOMPARE(seen.title, QStringLiteral("Atención!!!"));
        QCOMPARE(seen.buttons, (QList<int>{QMessageBox::Yes, QMessageBox::No}));
        // Translated texts keep their mnemonic '&' and are compared in sorted order.
        QCOMPARE(seen.buttonTexts, (QStringList{"&No", "&Sí"}));
    }

private:
    // A member, so it lives for the whole case; init installs it before each test.
    GuiMessageSink m_sink;
};

QTEST_MAIN(TestGuiMessages)
#include "tst_guimessages.moc"
