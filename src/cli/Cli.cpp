/*
 * Provides the plumbing shared by the command-line verbs. Standard output and error are
 * QTextStreams over lazily opened QFiles; Captura swaps both streams' devices for strings and then
 * back. Revision sets a file-level pointer that connect() checks before opening anything. The
 * value parsers print the problem and the usage text and return nullopt, leaving exit code 2 to
 * the verb. ArgReader consumes options and flags from a verb's argument list, so that whatever
 * remains can be reported as unknown.
 */
#include "cli/Cli.h"

#include "app/mdlConexion.h"
#include "core/AppData.h"
#include "gateway/TAdoDataSource.h"

#include <QFile>

#include <cstdio>

namespace Cli {

namespace {

// Standard output as a file of our own, so that a failed write keeps its reason.
QFile &outFile()
{
    // Opened on first use and kept open. Later calls, including Captura::termina, get the same
    // object.
    static QFile file;
    if (!file.isOpen())
        file.open(stdout, QIODevice::WriteOnly);
    return file;
}

// Standard error likewise, so that a capture can hand the stream back.
QFile &errFile()
{
    static QFile file;
    // Unbuffered, so a message reaches standard error as soon as the stream flushes it.
    if (!file.isOpen())
        file.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return file;
}

} // namespace

QTextStream &out()
{
    // One static stream, so a Captura that redirects it redirects every caller of out() together.
    static QTextStream stream(&outFile());
    return stream;
}

QString flushOut()
{
    out().flush();
    // Ok after the flush means every byte reached the file.
    if (out().status() == QTextStream::Ok)
        return QString();
    // A write cut short tells no reason; trying the rest once more does.
    outFile().flush();
    // The second flush makes QFile record the operating system's reason, which errorString then
    // gives.
    return QStringLiteral("No se pudo escribir la salida estándar: ") + outFile().errorString();
}

QTextStream &err()
{
    static QTextStream stream(&errFile());
    return stream;
}

Captura::Captura()
{
    // Pending text goes to the real streams first, so output written before the capture is not
    // swept into it.
    out().flush();
    err().flush();
    out().setString(&m_salida, QIODevice::WriteOnly);
    err().setString(&m_errores, QIODevice::WriteOnly);
}

Captura::~Captura()
{
    termina();
}

void Captura::termina()
{
    // The guard lets termina run both explicitly and from the destructor; the second call does
    // nothing.
    if (m_terminada)
        return;
    m_terminada = true;
    out().flush();
    err().flush();
    // setDevice detaches the strings, so later writes reach the real files again while m_salida
    // and m_errores keep their text.
    out().setDevice(&outFile());
    err().setDevice(&errFile());
}

namespace {
Revision *g_revision = nullptr;
} // namespace

Revision::Revision()
{
    // Only one pointer is kept. A second Revision replaces it, and destroying either one clears
    // it.
    g_revision = this;
}

Revision::~Revision()
{
    g_revision = nullptr;
}

QString usageText()
{
    QString text = QStringLiteral(
        "Uso: quelvaro-cli [opciones] ORDEN [argumentos]\n"
        "\n"
        "Opciones:\n"
        "  --dir CARPETA        carpeta de trabajo (config.ini, FReports, ...); por omision la "
        "actual\n"
        "  --traza-sql ARCHIVO  escribe cada instruccion enviada a la base de datos en ARCHIVO\n"
        "  --usuario NOMBRE     entra como ese usuario; la contrasena se lee de QUELVARO_PASSWORD\n"
        "  --empresas 1,3|todas elige esas empresas del usuario (por numero) o todas\n"
        "  --hoy AAAA-MM-DD     toma esa fecha como la de hoy (valores por omision, fechas de\n"
        "                       los archivos que se escriben)\n"
        "  --help               muestra esta ayuda\n"
        "\n"
        "Ordenes:\n");
    // The synopses follow the order of verbs().
    for (const Verb &verb : verbs())
        text += QStringLiteral("  ") + QString::fromUtf8(verb.synopsis) + QLatin1Char('\n');
    return text;
}

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        err() << problem << Qt::endl;
    err() << usageText();
    err().flush();
    return 2;
}

std::optional<int> eleccion(const QString &option, const QString &value, const QStringList &words)
{
    // The value is lowered but the words are not, so the words must be in lower case. With words
    // pdf and xls, "XLS" gives 1 and "csv" is refused.
    const qsizetype at = words.indexOf(value.toLower());
    if (at < 0) {
        usage(QStringLiteral("%1 toma %2, no «%3».")
                  .arg(option, words.join(QLatin1Char('|')), value));
        return std::nullopt;
    }
    return static_cast<int>(at);
}

std::optional<int> numero(const QString &option, const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    // "0" is accepted; "-1" and "abc" are refused.
    if (!ok || n < 0) {
        usage(QStringLiteral("%1 toma un número, no «%2».").arg(option, value));
        return std::nullopt;
    }
    return n;
}

std::optional<int> numero(const QString &option, const QString &value, int lo, int hi)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    // The bounds are inclusive. With lo 1 and hi 12, 1 and 12 pass and 13 is refused.
    if (!ok || n < lo || n > hi) {
        usage(QStringLiteral("%1 toma un número de %2 a %3, no «%4».")
                  .arg(option)
                  .arg(lo)
                  .arg(hi)
                  .arg(value));
        return std::nullopt;
    }
    return n;
}

std::optional<QDate> fecha(const QString &option, const QString &value)
{
    // The format is strict: month and day need two digits each.
    const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        usage(QStringLiteral("%1 toma una fecha AAAA-MM-DD, no «%2».").arg(option, value));
        return std::nullopt;
    }
    return d;
}

bool connect()
{
    // Under a Revision nothing is opened; reaching this point is only noted.
    if (g_revision) {
        g_revision->m_alcanzada = true;
        return false;
    }
    // The mdlConexion object is created once and kept in the session.
    if (!appData().oConexion)
        appData().oConexion = std::make_shared<mdlConexion>();
    mdlConexion::cargaConexion();
    // The result is read from the session's data source after loading. If no oAdo exists, the
    // result is false.
    return appData().oAdo && appData().oAdo->lConnected();
}

QString ArgReader::option(const QString &name, const QString &def)
{
    QString value = def;
    for (int i = 0; i < m_args.size(); ++i) {
        // Scanning stops at "--", so words of a statement are never taken as options.
        if (m_args[i] == QLatin1String("--"))
            break;
        if (m_args[i] != name)
            continue;
        // A name given as the last argument records the error and is removed, so it is not
        // reported again as a leftover, and def is returned.
        if (i + 1 >= m_args.size()) {
            m_error = QStringLiteral("Falta el valor de ") + name + QLatin1Char('.');
            m_args.removeAt(i);
            break;
        }
        value = m_args[i + 1];
        m_args.remove(i, 2);
        // The pair is removed and the index steps back so the element that moved into place is
        // examined. Later values overwrite earlier ones: "--x 1 --x 2" gives 2 and removes both
        // pairs.
        --i;
    }
    return value;
}

QStringList ArgReader::options(const QString &name)
{
    QStringList values;
    for (int i = 0; i < m_args.size(); ++i) {
        if (m_args[i] == QLatin1String("--"))
            break;
        if (m_args[i] != name)
            continue;
        if (i + 1 >= m_args.size()) {
            m_error = QStringLiteral("Falta el valor de ") + name + QLatin1Char('.');
            m_args.removeAt(i);
            break;
        }
        // Values are collected in the order given.
        values.append(m_args[i + 1]);
        m_args.remove(i, 2);
        --i;
    }
    return values;
}

bool ArgReader::flag(const QString &name)
{
    for (int i = 0; i < m_args.size(); ++i) {
        if (m_args[i] == QLatin1String("--"))
            break;
        // Only the first occurrence is removed; a repeated flag leaves the second among the
        // leftovers.
        if (m_args[i] == name) {
            m_args.removeAt(i);
            return true;
        }
    }
    return false;
}

QString ArgReader::rest()
{
    const qsizetype at = m_args.indexOf(QStringLiteral("--"));
    if (at < 0)
        return QString();
    // Everything after the first "--" is joined with single blanks, and "--" and what follows are
    // removed. Without "--" the result is empty and the arguments are unchanged.
    const QString statement = m_args.mid(at + 1).join(QLatin1Char(' '));
    m_args = m_args.mid(0, at);
    return statement;
}

QStringList ArgReader::leftovers() const
{
    return m_args;
}

} // namespace Cli
