// The record card from the main window, on the demo database: the "Kárdex"
// button (L) opens the page "Kardex" once, loaded with the chosen companies'
// people and the first person's card; a user without the permission gets no
// page, whichever way the function is asked for.

#include "support/GuiSession.h"

#include "app/FolderRegistry.h"
#include "app/Sesion.h"
#include "app/TPrincipal.h"
#include "core/Messages.h"
#include "folders/kardex/TFldKardex.h"
#include "ui/ArrayBrowse.h"
#include "ui/FormKit.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// Each test function starts the GUI session in init, logs a user into chosen companies, opens the
// main window and exercises the "Kárdex" button; cleanup stops the session.
class TestKardexPrincipal : public QObject
{
    Q_OBJECT

    GuiSession m_session;

    // Connects, sets the current user, loads the company list, marks the given company numbers and
    // accepts. A failed accept returns null, which boton's QVERIFY reports; otherwise the main
    // window is built from the accepted header and shown.
    TPrincipal *open(const QString &user, const QList<int> &companies)
    {
        m_session.connect();
        appData().UsuarioGet = user;
        Sesion::SeleccionEmpresas choice;
        choice.carga();
        choice.marcaNumeros(companies);
        const auto header = choice.acepta();
        if (!header)
            return nullptr;
        auto *window = new TPrincipal(header->numeroEmpresa, header->nombreEmpresa, header->RFC,
                                      header->RegistroPatronal);
        // The window deletes itself when boton closes it, so no test leaves a window behind for
        // the next.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }

private slots:
    void initTestCase()
    {
        FormKit::initResources();
        FormKit::setScale(1.0);
        // The Kardex folder is forgotten and then registered again, so the registry holds exactly
        // this registration before any test runs.
        FolderRegistry::olvida(QStringLiteral("Kardex"));
        registraCarpetaKardex();
    }
    void init() { m_session.start(); }
    void cleanup() { m_session.stop(); }

    void boton_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QList<int>>("companies");
        QTest::addColumn<bool>("opens");
        QTest::newRow("mgarcia, con L1, empresa 3") << "mgarcia" << QList<int>{3} << true;
        QTest::newRow("administrador, empresas 1 y 3")
            << "administrador" << QList<int>{1, 3} << true;
        QTest::newRow("consulta, sin permisos") << "consulta" << QList<int>{2} << false;
    }

    // The button is clicked twice. With permission there is still only one tab; without it there
    // is none.
    void boton()
    {
        QFETCH(QString, user);
        QFETCH(QList<int>, companies);
        QFETCH(bool, opens);
        ScopedMessageRecorder messages;
        TPrincipal *window = open(user, companies);
        QVERIFY(window);
        window->btnKardexClick();
        window->btnKardexClick(); // a page is open at most once
        QCOMPARE(window->oFolder()->count(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(window->oFolder()->tabText(0), QStringLiteral("Kardex"));
            auto *page = qobject_cast<TFldKardex *>(window->oFolder()->widget(0));
            QVERIFY(page);
            auto *lista = page->findChild<ArrayBrowse *>(QStringLiteral("arrayKardex"));
            QVERIFY(lista->rowCount() > 0);
            // The first list row's third column is the social security number. The page's field
            // shows it split after ten characters, e.g. "12345678901" becomes "1234567890-1".
            const QString nss = lista->rows().first().value(2).toString().trimmed();
            QCOMPARE(page->parametros().afiliacion, nss);
            const QString afiliacion =
                page->findChild<QLineEdit *>(QStringLiteral("txtKAfiliacion"))->text();
            QCOMPARE(afiliacion, nss.left(10) + QLatin1Char('-') + nss.mid(10));
        }
        window->close();
    }
};

QTEST_MAIN(TestKardexPrincipal)
#include "tst_kardex_principal.moc"
