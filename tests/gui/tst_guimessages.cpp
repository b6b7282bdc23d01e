#include "ui/GuiMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// What the box showed, read while it is open, and the button pressed to close it.
struct Seen
{
    int icon = -1;
    QString title;
    QString text;
    QList<int> buttons;
};

static void answerNextBox(Seen *seen, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen->buttons.append(box->standardButton(b));
        std::sort(seen->buttons.begin(), seen->buttons.end());
        box->button(press)->click();
    });
}

class TestGuiMessages : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(MsgYesNo(QStringLiteral("¿Desea continuar?"), QStringLiteral("Atención!!!")),
                 answer);
        QCOMPARE(seen.icon, int(QMessageBox::Question));
        QCOMPARE(seen.title, QStringLiteral("Atención!!!"));
        QCOMPARE(seen.buttons, (QList<int>{QMessageBox::Yes, QMessageBox::No}));
    }

private:
    GuiMessageSink m_sink;
};

QTEST_MAIN(TestGuiMessages)
#include "tst_guimessages.moc"
