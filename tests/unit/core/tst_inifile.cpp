/*
 * Exercises IniFile against real files in a temporary folder: each test writes raw bytes with
 * write(), reads them through IniFile, and checks GetEntry results or the exact bytes read back
 * with read(). The cases fix how lookup treats case, blanks, line endings, the byte-order mark,
 * comments, duplicate keys and text encodings. They also fix how SetEntry rewrites a file in
 * place, keeping every other line and its line endings, and how it flattens line breaks in values.
 * A file that cannot be written makes SetEntry return false without throwing.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &bytes)
    {
        // The counter is static, so it counts across every test and data row in the run; each call
        // gets a fresh f1.ini, f2.ini, … and no row sees another row's file.
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Raw bytes, so tests can compare line endings and layout exactly rather than parsed values.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void readsWhateverTheCase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Trailing blank on SERVER and leading blanks on Empresa show that values come back
        // trimmed; the CRLF copy repeats the same content with "\r\n" endings.
        const QByteArray lf = "[CONFIG]\nSERVER = (local) \nBD=Nomina\n[VARIABLES]\nEmpresa=   3\n";
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QTest::newRow("exact") << lf << "CONFIG" << "SERVER" << "(local)";
        QTest::newRow("lower key") << lf << "CONFIG" << "server" << "(local)";
        QTest::newRow("mixed section") << lf << "Config" << "Server" << "(local)";
        QTest::newRow("value trimmed") << lf << "VARIABLES" << "empresa" << "3";
        QTest::newRow("crlf") << crlf << "config" << "bd" << "Nomina";
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF") + lf << "CONFIG" << "SERVER"
                             << "(local)";
        // Empresa exists only under VARIABLES, so asking CONFIG for it must stop at the next
        // section header and fall back to the default.
        QTest::newRow("other section's key not seen") << lf << "CONFIG" << "Empresa" << "dflt";
        QTest::newRow("missing section") << lf << "NADA" << "SERVER" << "dflt";
        QTest::newRow("comment ignored") << QByteArray("[A]\n;K=1\nK=2\n") << "A" << "K" << "2";
        // K and k count as the same key because matching ignores case, and the first match wins,
        // giving "1".
        QTest::newRow("first of duplicate keys") << QByteArray("[A]\nK=1\nk=2\n") << "A" << "K"
                                                 << "1";
        // The lone bytes are not valid UTF-8, and the expected text shows they are read as
        // Windows-1252 instead.
        QTest::newRow("windows-1252 text") << QByteArray("[A]\nN=Compa\xF1" "\xED" "a\n") << "A" << "N"
                                           << QString::fromUtf8("Compañía");
        QTest::newRow("utf-8 text") << QByteArray("[A]\nN=Compañía\n") << "A" << "N"
                                    << QString::fromUtf8("Compañía");
        QTest::newRow("empty value") << QByteArray("[A]\nK=\n") << "A" << "K" << "";
        QTest::newRow("equals inside value") << QByteArray("[A]\nK=a=b\n") << "A" << "K" << "a=b";
        QTest::newRow("empty file") << QByteArray() << "A" << "K" << "dflt";
    }
    void readsWhateverTheCase()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Every row passes "dflt" as the default, so rows expecting "dflt" prove the key was not
        // found.
        QCOMPARE(IniFile(write(content)).GetEntry(section, key, QStringLiteral("dflt")), expected);
    }

    void numbersAndDefaults()
    {
        const QString path = write("[A]\nN=42\nX=abc\nM=-7 days\n");
        const IniFile ini(path);
        QCOMPARE(ini.GetEntry("A", "N", 5), 42);
        QCOMPARE(ini.GetEntry("A", "missing", 5), 5);
        // "abc" is present but not a number, so the integer overload gives 0, not the default; the
        // default is only for a missing key or file.
        QCOMPARE(ini.GetEntry("A", "X", 5), 0);
        // Only the leading number of "-7 days" is taken.
        QCOMPARE(ini.GetEntry("A", "M", 5), -7);
        QCOMPARE(IniFile(m_dir.filePath("absent.ini")).GetEntry("A", "N", 9), 9);
    }

    void writesTrimmedAndKeepsTheRest()
    {
        const QString path = write("; settings\r\n[CONFIG]\r\nSERVER=old\r\nBD=x\r\n\r\n[OTHER]\r\nK=1\r\n");
        IniFile ini(path);
        // Lower-case names still find [CONFIG]/SERVER; the expected bytes show the line rewritten
        // with the key as passed ("server") and the value trimmed.
        QVERIFY(ini.SetEntry("config", "server", "  nuevo  "));
        QVERIFY(ini.SetEntry("CONFIG", "PWD", "secreto"));
        QVERIFY(ini.SetEntry("NEW", "A", "1"));
        // PWD lands after the last key of CONFIG, before the blank line; the new section goes at
        // the end after a blank line; the leading comment and CRLF endings survive.
        QCOMPARE(read(path), QByteArray("; settings\r\n[CONFIG]\r\nserver=nuevo\r\nBD=x\r\nPWD=secreto\r\n\r\n"
                                        "[OTHER]\r\nK=1\r\n\r\n[NEW]\r\nA=1\r\n"));
        QCOMPARE(ini.GetEntry("CONFIG", "SERVER"), QStringLiteral("nuevo"));
    }

    void createsAMissingFile()
    {
        const QString path = m_dir.filePath("nuevo.ini");
        IniFile ini(path);
        QVERIFY(ini.SetEntry("VARIABLES", "Usuario", " ana "));
        QVERIFY(ini.SetEntry("VARIABLES", "Empresa", "3"));
        // SetEntry creates the missing file, writing CRLF endings and the trimmed value.
        QCOMPARE(read(path), QByteArray("[VARIABLES]\r\nUsuario=ana\r\nEmpresa=3\r\n"));
        QCOMPARE(ini.GetEntry("variables", "usuario"), QStringLiteral("ana"));
    }

    void seesOutsideEditsAtOnce()
    {
        const QString path = write("[A]\nK=1\n");
        const IniFile ini(path);
        // No reload happens between the two reads, yet the second sees K=2, so nothing is kept
        // from the first read.
        QCOMPARE(ini.GetEntry("A", "K"), QStringLiteral("1"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[A]\nK=2\n");
        f.close();
        QCOMPARE(ini.GetEntry("A", "K"), QStringLiteral("2"));
    }

    void multiLineValuesRoundTrip()
    {
        const QString path = write("[ENVIADOS]\nLista=\n[NO-ENVIADOS]\nLista=\n");
        // In MultiLine mode a value may span lines; GetEntry returns it trimmed, so the final line
        // feed of each list is gone.
        IniFile ini(path, IniFile::Values::MultiLine);
        const QString sent = QStringLiteral("Fecha:20261213 Codigo:1 Nomina:ANA Mail:a@x.mx\n"
                                            "Fecha:20261213 Codigo:2 Nomina:LUIS Mail:l@x.mx\n");
        QVERIFY(ini.SetEntry("ENVIADOS", "Lista", sent));
        QVERIFY(ini.SetEntry("NO-ENVIADOS", "Lista", QStringLiteral("Fecha:20261213 Codigo:3 Nomina:EVA Mail:\n")));
        QCOMPARE(ini.GetEntry("ENVIADOS", "Lista"), sent.trimmed());
        QCOMPARE(ini.GetEntry("NO-ENVIADOS", "Lista"),
                 QStringLiteral("Fecha:20261213 Codigo:3 Nomina:EVA Mail:"));
        // Writing a shorter list replaces every line of the longer one.
        QVERIFY(ini.SetEntry("ENVIADOS", "Lista", QString()));
        QCOMPARE(ini.GetEntry("ENVIADOS", "Lista"), QString());
        QCOMPARE(ini.GetEntry("NO-ENVIADOS", "Lista"),
                 QStringLiteral("Fecha:20261213 Codigo:3 Nomina:EVA Mail:"));
        // The long list's lines are gone from the file, not merely hidden from GetEntry.
        QVERIFY(!read(path).contains("LUIS"));
    }

    // A line without '=' is no part of the key above it: a note under SERVER= once
    // changed the server's name. Writing a key leaves such lines where they are.
    void linesWithoutEqualsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("server");
        QTest::newRow("a note") << QByteArray("[CONFIG]\nSERVER=srv01\n# el de pruebas\nBD=N\n")
                                << "srv01";
        QTest::newRow("indented text, crlf")
            << QByteArray("[CONFIG]\r\nSERVER=srv01\r\n   otra cosa\r\nBD=N\r\n") << "srv01";
        QTest::newRow("at the end of the file") << QByteArray("[CONFIG]\nSERVER=srv01\nfin") << "srv01";
        QTest::newRow("before the key") << QByteArray("[CONFIG]\nnota\nSERVER=srv01\n") << "srv01";
    }
    void linesWithoutEqualsAreIgnored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, server);
        const QString path = write(file);
        IniFile ini(path);
        QCOMPARE(ini.GetEntry("CONFIG", "SERVER"), server);
        QVERIFY(ini.SetEntry("CONFIG", "SERVER", "srv02"));
        QCOMPARE(ini.GetEntry("CONFIG", "SERVER"), QStringLiteral("srv02"));
        // Only the key's own line changed.
        QByteArray expected = file;
        expected.replace("SERVER=srv01", "SERVER=srv02");
        if (!expected.endsWith('\n'))
            expected += '\n';
        QCOMPARE(read(path), expected);
    }

    // A value with line breaks (a login name typed with them) is written on one
    // line, so it cannot add keys or sections.
    void valuesAreWrittenOnOneLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // Each control character becomes one blank, so the CRLF pairs become two blanks:
        // "ana\r\n[CONFIG]" gives "ana  [CONFIG]".
        QTest::newRow("crlf and a section")
            << "ana\r\n[CONFIG]\r\nSERVER=malo" << "ana  [CONFIG]  SERVER=malo";
        QTest::newRow("bare line feed") << "ana\nBD=otra" << "ana BD=otra";
        QTest::newRow("bare carriage return") << "ana\rBD=otra" << "ana BD=otra";
        QTest::newRow("other control characters") << QStringLiteral("a\x01" "b\x1f" "c") << "a b c";
        QTest::newRow("a tab stays") << "a\tb" << "a\tb";
        // A trailing break is trimmed away rather than left as blanks.
        QTest::newRow("trailing break trimmed") << "ana\r\n" << "ana";
    }
    void valuesAreWrittenOnOneLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        const QString path = write("[CONFIG]\r\nSERVER=srv01\r\n\r\n[VARIABLES]\r\nUsuario=x\r\n");
        IniFile ini(path);
        QVERIFY(ini.SetEntry("VARIABLES", "Usuario", value));
        QCOMPARE(ini.GetEntry("VARIABLES", "Usuario"), stored);
        QCOMPARE(ini.GetEntry("CONFIG", "SERVER"), QStringLiteral("srv01"));
        // BD must not exist under VARIABLES, proving the value created no key.
        QCOMPARE(ini.GetEntry("VARIABLES", "BD", "none"), QStringLiteral("none"));
        // The file started with five CRLF line breaks and still has five, with no bare line feed
        // added.
        QCOMPARE(read(path).count("\r\n"), 5);
        QCOMPARE(read(path).count('\n'), 5);
        int sections = 0;
        for (const QByteArray &line : read(path).split('\n'))
            sections += line.startsWith('[') ? 1 : 0;
        // Exactly the two original headers start a line, so the value added no section.
        QCOMPARE(sections, 2);
    }

    void unwritableFileFailsQuietly()
    {
        const QString dir = m_dir.filePath("ro");
        QDir().mkpath(dir);
        // Read and execute only, so the folder refuses new files.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        IniFile ini(dir + "/config.ini");
        // A process running as root can still write there, so the expected result follows the
        // folder's actual writability.
        const bool root = QFileInfo(dir).isWritable(); // root writes anyway
        QCOMPARE(ini.SetEntry("A", "K", "v"), root);
        // Write permission is restored so the temporary folder can be removed at the end.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        IniFile missingFolder(m_dir.filePath("no/such/folder/config.ini"));
        // SetEntry does not create missing folders; it fails and GetEntry still gives the default.
        QVERIFY(!missingFolder.SetEntry("A", "K", "v"));
        QCOMPARE(missingFolder.GetEntry("A", "K", QStringLiteral("d")), QStringLiteral("d"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
