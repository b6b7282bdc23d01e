// The password scrambling shared by the account class and the scrambler.

#include "app/mdlEncrypta.h"
#include "app/mdlUsuario.h"
#include "core/Messages.h"

#include <QSet>
#include <QTest>

namespace {

// Neither the character nor its place: it is part of a password.
const QString kInvalido = QStringLiteral("El password tiene un carácter que no se puede usar.");

} // namespace

class TestEncripta : public QObject
{
    Q_OBJECT

private slots:
    void scrambles_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("abc") << "abc"
                             << "jjm";
        QTest::newRow("empty") << ""
                               << "";
        // +9 +8 +10, again from the fourth character.
        QTest::newRow("the fourth shifts like the first") << "aaaa"
                                                          << "jikj";
        QTest::newRow("demo administrator") << "tolu4471"
                                            << "}wv~<>@9";
        QTest::newRow("blanks are characters too") << "  "
                                                   << ")(";
        // Windows-1252: ñ is 0xF1, +9 is 0xFA (ú); ÿ (0xFF) wraps to 0x07.
        QTest::newRow("accented letters") << QStringLiteral("ñ") << QStringLiteral("ú");
        QTest::newRow("wraps past 255") << QStringLiteral("ÿ") << QStringLiteral("\x08");
        // 0x7F + 8 is 0x87, which the code page writes as the double dagger.
        QTest::newRow("into the code page's high half")
            << QStringLiteral("a\x7f") << QStringLiteral("j\u2021");
        QTest::newRow("from the high half") << QStringLiteral("\u20ac")  // € is 0x80
                                            << QStringLiteral("\u2030"); // 0x89 ‰
    }
    void scrambles()
    {
        QFETCH(QString, clear);
        QFETCH(QString, scrambled);
        ScopedMessageRecorder messages;
        QCOMPARE(mdlUsuario::EncriptaPWD(clear), std::optional<QString>(scrambled));
        QCOMPARE(mdlEncrypta().Encryptedstring(clear), std::optional<QString>(scrambled));
        QCOMPARE(mdlUsuario::DesencriptaPWD(scrambled), std::optional<QString>(clear));
        QCOMPARE(messages.count(), 0);
    }

    // The code page has 256 characters; each comes back at each of the three shifts,
    // and no two scramble alike.
    void everyCodePageCharacterComesBack()
    {
        int accepted = 0;
        QSet<QString> images;
        for (char16_t code = 0; code < 0x2200; ++code) {
            const QString one(QChar{code});
            ScopedMessageRecorder messages;
            const std::optional<QString> scrambled = mdlUsuario::EncriptaPWD(one + one + one);
            QCOMPARE(scrambled.has_value(), messages.count() == 0);
            if (!scrambled)
                continue;
            ++accepted;
            images.insert(*scrambled);
            QCOMPARE(mdlUsuario::DesencriptaPWD(*scrambled),
                     std::optional<QString>(one + one + one));
        }
        QCOMPARE(accepted, 256);
        QCOMPARE(images.size(), 256);
    }

    // A character the code page lacks gives no result at all, wherever it stands:
    // a partial one would be stored as the password, or match one that begins alike.
    // The stop box says only that there is such a character.
    void characterOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("in the middle")
            << QStringLiteral("ab\u3042cd") << false << "ENCRIPTACION INCOMPLETA" << kInvalido;
        QTest::newRow("first of a new password")
            << QStringLiteral("\u03a9mega2024!") << false << "ENCRIPTACION INCOMPLETA" << kInvalido;
        QTest::newRow("after the real password")
            << QStringLiteral("tolu4471\u03a9x") << false << "ENCRIPTACION INCOMPLETA" << kInvalido;
        QTest::newRow("a character beyond the basic plane")
            << QStringLiteral("a\U0001F600") << false << "ENCRIPTACION INCOMPLETA" << kInvalido;
        QTest::newRow("unscrambling")
            << QStringLiteral("\u0394") << true << "DESENCRIPTAR INCOMPLETO" << kInvalido;
    }
    void characterOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, reverse);
        QFETCH(QString, title);
        QFETCH(QString, message);
        ScopedMessageRecorder messages;
        const std::optional<QString> result =
            reverse ? mdlUsuario::DesencriptaPWD(text) : mdlUsuario::EncriptaPWD(text);
        QVERIFY(!result.has_value());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().kind, MsgKind::Stop);
        QCOMPARE(messages.last().title, title);
        QCOMPARE(messages.last().text, message);
        if (!reverse) {
            messages.clear();
            QVERIFY(!mdlEncrypta().Encryptedstring(text).has_value());
            QCOMPARE(messages.count(), 1);
        }
    }

    void digits_data()
    {
        QTest::addColumn<QString>("c");
        QTest::addColumn<bool>("digit");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("9") << "9" << true;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("two digits") << "12" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("superscript two") << QStringLiteral("\u00b2") << false;
        QTest::newRow("Arabic-Indic five") << QStringLiteral("\u0665") << false;
    }
    void digits()
    {
        QFETCH(QString, c);
        QFETCH(bool, digit);
        QCOMPARE(mdlUsuario::esNumero(c), digit);
    }
};

QTEST_APPLESS_MAIN(TestEncripta)
#include "tst_encripta.moc"
