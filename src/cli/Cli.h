#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

// What every verb of quelvaro-cli gets: its own arguments and the streams.
// Exit codes: 0 success, 1 failure, 2 bad usage.
namespace Cli {

QTextStream &out();
QTextStream &err();

// Flushes standard output; the message for standard error when it could not be
// written whole (a full disk), else empty. Such a run failed.
QString flushOut();

// While one is alive, what the verbs write to out() and err() is kept in it
// instead of reaching the streams (the payroll close keeps each step's output
// for its record). One at a time.
class Captura
{
public:
    Captura();
    ~Captura();
    Captura(const Captura &) = delete;
    Captura &operator=(const Captura &) = delete;

    // Hands the streams back; the texts stay.
    void termina();
    const QString &salida() const { return m_salida; }
    const QString &errores() const { return m_errores; }

private:
    QString m_salida;
    QString m_errores;
    bool m_terminada = false;
};

// While one is alive, connect() opens nothing and notes that it was asked: a
// verb run then reads and checks all its options and stops where it would log
// in (every verb logs in before it reads, writes or sends anything). The
// payroll close checks each step's options so before it runs the first.
class Revision
{
public:
    Revision();
    ~Revision();
    Revision(const Revision &) = delete;
    Revision &operator=(const Revision &) = delete;

    // Whether the verb got as far as logging in, its options all taken.
    bool alcanzada() const { return m_alcanzada; }

private:
    friend bool connect();
    bool m_alcanzada = false;
};

QString usageText();

// Prints the problem and the usage text to standard error; returns 2.
int usage(const QString &problem);

// The values of a verb's options. A value that does not fit is reported with
// usage() and gives nullopt, after which the verb returns 2.
// The position of value (in any letter case) among the words.
std::optional<int> eleccion(const QString &option, const QString &value, const QStringList &words);
// A whole number, 0 or more; or between lo and hi.
std::optional<int> numero(const QString &option, const QString &value);
std::optional<int> numero(const QString &option, const QString &value, int lo, int hi);
// A date written AAAA-MM-DD.
std::optional<QDate> fecha(const QString &option, const QString &value);

// Opens the configured connection (config.ini of the working folder) into the
// session; false when it did not open (the reason has been printed), and
// false without a word under a Revision.
bool connect();

struct Verb
{
    const char *name;
    const char *synopsis; // one line of the usage text
    std::function<int(const QStringList &args)> run;
};

// Every verb the command knows, in the order the usage text lists them: the
// command's own, then those the report folders registered.
QList<Verb> verbs();

// A report folder adds its verbs here once at start-up, from its
// registraVerbos<Page>() (the build calls every folder's; see
// registraVerbosDeCarpetas).
void registraVerbo(Verb verb);

// Small helper for verbs: takes "--name value" pairs and flags from args.
class ArgReader
{
public:
    explicit ArgReader(QStringList args) : m_args(std::move(args)) {}
    // The value of an option (the last one given), or def when absent; a
    // missing value is an error.
    QString option(const QString &name, const QString &def = QString());
    QStringList options(const QString &name); // every value of a repeated option
    bool flag(const QString &name);
    // What follows "--" (a statement), joined by blanks.
    QString rest();
    // Anything not taken yet; the verb reports it as unknown.
    QStringList leftovers() const;
    QString error() const { return m_error; }

private:
    QStringList m_args;
    QString m_error;
};

} // namespace Cli

// Calls registraVerbos<Page>() of every report folder the command is built
// with. The build generates it from the folders under src/folders.
void registraVerbosDeCarpetas();
