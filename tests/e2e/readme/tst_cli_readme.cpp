// The README's examples as a new user runs them: every command line of its
// shell blocks (the two setup commands aside, which CI itself runs), in order,
// in a folder whose build/demo is made as ./run demo makes it, and the close
// of its crontab line with the plan it shows. The examples are read from the
// README each time, so they cannot drift from what is tested.

#include "support/CliRunner.h"
#include "support/DemoFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString leeTexto(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool escribe(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The fenced blocks of a Markdown text with the given language, each as its
// lines, continuation lines ("\" at the end) joined into one.
QList<QStringList> bloques(const QString &markdown, const QString &lenguaje)
{
    QList<QStringList> out;
    QStringList actual;
    bool dentro = false;
    QString pendiente;
    for (const QString &linea : markdown.split(QLatin1Char('\n'))) {
        if (!dentro && linea.trimmed() == QLatin1String("```") + lenguaje) {
            dentro = true;
            actual.clear();
            continue;
        }
        if (dentro && linea.trimmed() == QLatin1String("```")) {
            dentro = false;
            out.append(actual);
            continue;
        }
        if (!dentro)
            continue;
        if (linea.endsWith(QLatin1Char('\\'))) {
            pendiente += linea.chopped(1) + QLatin1Char(' ');
            continue;
        }
        actual.append(pendiente + linea);
        pendiente.clear();
    }
    return out;
}

// A command of a shell block that the test runs: not a comment or blank line,
// not the setup commands of the README's first lines.
bool esEjemplo(const QString &linea)
{
    const QString t = linea.trimmed();
    return !t.isEmpty() && !t.startsWith(QLatin1Char('#')) && !t.startsWith(QLatin1String("./run"));
}

// The files an example says it writes: the value after --pdf, --xls, --xlsx,
// --csv, --lista-pdf, --cfdi-xml, --cfdi-pdf, and a "> file" redirection.
QStringList archivosDe(const QString &linea)
{
    QStringList out;
    static const QRegularExpression opcion(QStringLiteral(
        R"((?:--pdf|--xlsx|--xls|--csv|--lista-pdf|--cfdi-xml|--cfdi-pdf)\s+([^\s>-][^\s]*))"));
    static const QRegularExpression redireccion(QStringLiteral(R"(\s>\s*([^\s&]+))"));
    const QString sinComentario = linea.section(QStringLiteral(" #"), 0, 0);
    for (const auto *re : {&opcion, &redireccion}) {
        auto it = re->globalMatch(sinComentario);
        while (it.hasNext()) {
            const QString nombre = it.next().captured(1);
            if (!nombre.startsWith(QLatin1Char('"')))
                out.append(nombre);
        }
    }
    return out;
}

struct Ejemplo
{
    QString linea;
    int codigo = -1;
    QString salida;
    QString errores;
};

} // namespace

class TestCliReadme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ejemplos_data();
    void ejemplos();
    void cierreDesdeCron();

private:
    // A folder as ./run demo leaves it, at build/demo under the test's folder.
    bool preparaDemo();
    QProcessEnvironment entorno() const;

    QTemporaryDir m_raiz;
    QString m_readme;
    QString m_demo;
    QList<Ejemplo> m_ejemplos;
};

bool TestCliReadme::preparaDemo()
{
    m_demo = m_raiz.filePath(QStringLiteral("build/demo"));
    if (!QDir().mkpath(m_demo))
        return false;
    DemoFixture::copyInto(m_demo);
    // config.ini exactly as ./run writes it.
    const QString run = leeTexto(QStringLiteral(QUELVARO_SOURCE_DIR "/run"));
    static const QRegularExpression ini(
        QStringLiteral(R"(cat > "\$dir/config.ini" <<'INI'\n(.*?)\nINI\n)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = ini.match(run);
    if (!m.hasMatch() || !escribe(QDir(m_demo).filePath(QStringLiteral("config.ini")),
                                  m.captured(1) + QLatin1Char('\n')))
        return false;
    for (const char *sub : {"FReports", "ActualDB"}) {
        const QString from = QStringLiteral(QUELVARO_SOURCE_DIR "/") + QLatin1String(sub);
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = QDir(m_demo).filePath(QLatin1String(sub) + QLatin1Char('/') +
                                                         QDir(from).relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).path());
            if (!QFile::copy(file, target))
                return false;
        }
    }
    for (const char *sub : {"UserData", "help", "XMLtmp"})
        QDir(m_demo).mkpath(QLatin1String(sub));
    return QFile::copy(QStringLiteral(QUELVARO_SOURCE_DIR "/resources/FormatoMail.txt"),
                       QDir(m_demo).filePath(QStringLiteral("FormatoMail.txt")));
}

QProcessEnvironment TestCliReadme::entorno() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QUELVARO_PASSWORD"));
    env.insert(QStringLiteral("HOME"), m_raiz.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("PATH"), m_raiz.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                           env.value(QStringLiteral("PATH")));
    return env;
}

void TestCliReadme::initTestCase()
{
    QVERIFY(m_raiz.isValid());
    m_readme = leeTexto(QStringLiteral(QUELVARO_SOURCE_DIR "/README.md"));
    QVERIFY(!m_readme.isEmpty());
    QVERIFY(preparaDemo());
    QVERIFY(QDir().mkpath(m_raiz.filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(m_raiz.filePath(QStringLiteral("home"))));
    QVERIFY(QFile::link(CliRunner::binary(), m_raiz.filePath(QStringLiteral("bin/quelvaro-cli"))));

    // One shell runs them all in order, as a user pastes them: what one line
    // sets (the password, $Q) and writes (a receipt to attach) the next ones
    // use. Each line's output and status are kept apart.
    QString script = QStringLiteral("cd \"$1\"\n");
    for (const QStringList &bloque : bloques(m_readme, QStringLiteral("sh"))) {
        for (const QString &linea : bloque) {
            if (!esEjemplo(linea))
                continue;
            const int n = int(m_ejemplos.size());
            m_ejemplos.append(Ejemplo{linea, -1, {}, {}});
            script += QStringLiteral("{\n%1\n} >\"$2/%2.out\" 2>\"$2/%2.err\" </dev/null\n"
                                     "echo $? >\"$2/%2.rc\"\n")
                          .arg(linea)
                          .arg(n);
        }
    }
    QVERIFY2(m_ejemplos.size() > 20, "the README's examples were not found");
    const QString salidas = m_raiz.filePath(QStringLiteral("salidas"));
    QVERIFY(QDir().mkpath(salidas));
    QProcess bash;
    bash.setProcessEnvironment(entorno());
    bash.start(QStringLiteral("/bin/bash"),
               {QStringLiteral("-c"), script, QStringLiteral("readme"), m_raiz.path(), salidas});
    QVERIFY(bash.waitForFinished(540000));
    for (qsizetype i = 0; i < m_ejemplos.size(); ++i) {
        Ejemplo &e = m_ejemplos[i];
        const QString base = salidas + QLatin1Char('/') + QString::number(i);
        bool ok = false;
        e.codigo = leeTexto(base + QStringLiteral(".rc")).trimmed().toInt(&ok);
        if (!ok)
            e.codigo = -1;
        e.salida = leeTexto(base + QStringLiteral(".out"));
        e.errores = leeTexto(base + QStringLiteral(".err"));
    }
}

void TestCliReadme::ejemplos_data()
{
    QTest::addColumn<int>("n");
    for (qsizetype i = 0; i < m_ejemplos.size(); ++i)
        QTest::newRow(qPrintable(m_ejemplos.at(i).linea.left(90))) << int(i);
}

void TestCliReadme::ejemplos()
{
    QFETCH(int, n);
    const Ejemplo &e = m_ejemplos.at(n);
    const QString detalle = QStringLiteral("%1\nexit %2\nstdout: %3\nstderr: %4")
                                .arg(e.linea)
                                .arg(e.codigo)
                                .arg(e.salida.left(1500), e.errores.left(1500));
    // A mailing says so in its comment when some receipts may stay unsent
    // (an employee with no address): it still ran and sent the others.
    if (e.linea.contains(QLatin1String("exit 1 if any was not sent"))) {
        QVERIFY2(e.codigo == 0 || e.codigo == 1, qPrintable(detalle));
        QVERIFY2(e.salida.contains(QLatin1String(" Enviado")) ||
                     e.salida.contains(QLatin1String("Ya enviado")),
                 qPrintable(detalle));
    } else {
        QVERIFY2(e.codigo == 0, qPrintable(detalle));
    }
    // A relative output path is the working folder's (--dir), a redirection
    // the shell's current folder.
    for (const QString &archivo : archivosDe(e.linea)) {
        QFileInfo written(QDir(m_demo).filePath(archivo));
        if (!written.isFile())
            written = QFileInfo(QDir(m_raiz.path()).filePath(archivo));
        QVERIFY2(written.isFile() && written.size() > 0,
                 qPrintable(QStringLiteral("%1 was not written\n").arg(archivo) + detalle));
    }
}

void TestCliReadme::cierreDesdeCron()
{
    // The plan as the README shows it, in the folder the crontab line works in.
    QString plan;
    for (const QStringList &bloque : bloques(m_readme, QStringLiteral("ini")))
        if (!bloque.isEmpty() && bloque.first().startsWith(QLatin1String("; cierre.ini")))
            plan = bloque.join(QLatin1Char('\n'));
    QVERIFY2(!plan.isEmpty(), "the README shows no cierre.ini");
    QVERIFY(escribe(QDir(m_demo).filePath(QStringLiteral("cierre.ini")), plan));

    QString linea;
    for (const QStringList &bloque : bloques(m_readme, QStringLiteral("crontab")))
        for (const QString &l : bloque)
            if (esEjemplo(l))
                linea = l;
    QVERIFY2(!linea.isEmpty(), "the README shows no crontab line");
    // The five time fields, then the command; cron reads "\%" as "%".
    QStringList campos = linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(campos.size() > 5);
    QString orden = campos.mid(5).join(QLatin1Char(' '));
    orden.replace(QLatin1String("\\%"), QLatin1String("%"));
    // Its folder is a server's; here it is the demo's. Nothing else changes.
    static const QRegularExpression carpeta(QStringLiteral(R"(^cd (\S+) &&)"));
    const QRegularExpressionMatch m = carpeta.match(orden);
    QVERIFY2(m.hasMatch(), qPrintable(orden));
    orden.replace(m.capturedStart(1), m.capturedLength(1), m_demo);

    // What the payroll staff keep beside it: the password file only its user
    // reads, the close's year and period.
    const QString clave = m_raiz.filePath(QStringLiteral("home/.quelvaro-clave"));
    QVERIFY(escribe(clave, QStringLiteral("tolu4471\n")));
    QFile::setPermissions(clave, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(escribe(QDir(m_demo).filePath(QStringLiteral("ayo.txt")), QStringLiteral("2024\n")));
    QVERIFY(escribe(QDir(m_demo).filePath(QStringLiteral("periodo.txt")), QStringLiteral("3\n")));

    QProcess sh;
    sh.setProcessEnvironment(entorno());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), orden});
    QVERIFY(sh.waitForFinished(540000));
    const QString log = leeTexto(QDir(m_demo).filePath(QStringLiteral("cierre.log")));
    const QString detalle = orden + QStringLiteral("\n") + log;

    // Every step of the plan ran and is in the record; each wrote its files,
    // and the mailing sent (here into the demo's mail folder).
    const QJsonObject registro =
        QJsonDocument::fromJson(
            leeTexto(QDir(m_demo).filePath(QStringLiteral("cierre-3.json"))).toUtf8())
            .object();
    const QJsonArray pasos = registro.value(QStringLiteral("pasos")).toArray();
    QCOMPARE(pasos.size(), plan.count(QLatin1String("orden=")));
    for (const QJsonValue &v : pasos) {
        const QJsonObject paso = v.toObject();
        const QString orden = paso.value(QStringLiteral("orden")).toString();
        if (orden == QLatin1String("recibos")) {
            // Some employees have no address: those are reported, not sent.
            QVERIFY2(paso.value(QStringLiteral("conteos"))
                             .toObject()
                             .value(QStringLiteral("enviados"))
                             .toInt() > 0,
                     qPrintable(detalle));
            continue;
        }
        QVERIFY2(paso.value(QStringLiteral("resultado")).toString() == QLatin1String("correcto"),
                 qPrintable(paso.value(QStringLiteral("paso")).toString() + QLatin1Char('\n') +
                            detalle));
        QVERIFY2(!paso.value(QStringLiteral("archivos")).toArray().isEmpty(), qPrintable(detalle));
    }
    const QDir correo(QDir(m_demo).filePath(QStringLiteral("correo-salida")));
    QVERIFY2(!correo.entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty(),
             qPrintable(detalle));
}

QTEST_GUILESS_MAIN(TestCliReadme)
#include "tst_cli_readme.moc"
