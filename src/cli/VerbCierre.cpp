// quelvaro-cli cierre: the outputs of a payroll close in one run. A plan in the
// working folder lists the verbs to run with their options; they run in order
// under one login, a failed step does not stop the others, and a record of the
// run (each step's files with their sizes, its output, its failure and its
// time) is written beside the outputs as the steps go. Every step's options are
// checked before the first one runs.

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "core/Conteos.h"
#include "core/Paths.h"
#include "core/SaveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

#include <sys/stat.h>

namespace {

// A plan is a few steps; anything bigger is not one.
constexpr qint64 kPlanMaximo = 1024 * 1024;

struct Paso
{
    QString nombre;
    QString orden;
    QStringList opciones; // placeholders already replaced
    int linea = 0;        // where the step starts in the plan
};

// Reads the plan: a section per step, in the file's order, with "orden" (the
// verb) and "opciones" (its options, quoted as a shell would), in which
// {periodo}, {ayo} and {tipo-nomina} stand for the close's own values. The
// first fault found is returned in error and no step is taken.
std::optional<QList<Paso>> leePlan(const QString &archivo, const QHash<QString, QString> &valores,
                                   QString *error)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("No se pudo leer el plan del cierre %1: %2")
                     .arg(QDir::toNativeSeparators(archivo), file.errorString());
        return std::nullopt;
    }
    // Read only as far as the limit, whatever the file claims to be.
    const QByteArray texto = file.read(kPlanMaximo + 1);
    if (texto.size() > kPlanMaximo) {
        *error = QStringLiteral("%1: el plan pasa de 1 MiB; no se ejecutó ningún paso.")
                     .arg(QFileInfo(archivo).fileName());
        return std::nullopt;
    }
    QStringList conocidas;
    for (const Cli::Verb &verb : Cli::verbs())
        conocidas.append(QString::fromLatin1(verb.name));

    QList<Paso> pasos;
    QList<QString> opciones;
    const QStringList lineas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    const auto falla = [&](int linea, const QString &que) {
        *error = QStringLiteral("%1, línea %2: %3")
                     .arg(QFileInfo(archivo).fileName())
                     .arg(linea)
                     .arg(que);
        return std::nullopt;
    };
    for (int i = 0; i < lineas.size(); ++i) {
        const QString linea = lineas.at(i).trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')) ||
            linea.startsWith(QLatin1Char('#')))
            continue;
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            pasos.append(Paso{linea.mid(1, linea.size() - 2).trimmed(), QString(), {}, i + 1});
            opciones.append(QString());
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (pasos.isEmpty() || igual <= 0)
            return falla(i + 1,
                         QStringLiteral("se esperaba [nombre del paso] u orden=/opciones=."));
        const QString clave = linea.left(igual).trimmed().toLower();
        const QString valor = linea.mid(igual + 1).trimmed();
        if (clave == QLatin1String("orden"))
            pasos.last().orden = valor;
        else if (clave == QLatin1String("opciones"))
            opciones.last() = valor;
        else
            return falla(i + 1, QStringLiteral("clave desconocida «%1».").arg(clave));
    }
    if (pasos.isEmpty())
        return falla(lineas.size(), QStringLiteral("el plan no tiene pasos."));

    static const QRegularExpression marca(QStringLiteral("\\{([^{}]*)\\}"));
    for (qsizetype p = 0; p < pasos.size(); ++p) {
        Paso &paso = pasos[p];
        if (paso.nombre.isEmpty())
            return falla(paso.linea, QStringLiteral("un paso sin nombre."));
        if (paso.orden.isEmpty())
            return falla(paso.linea,
                         QStringLiteral("el paso «%1» no tiene orden=.").arg(paso.nombre));
        if (paso.orden == QLatin1String("cierre") || !conocidas.contains(paso.orden))
            return falla(paso.linea, QStringLiteral("el paso «%1» pide una orden que no se puede "
                                                    "usar aquí: «%2».")
                                         .arg(paso.nombre, paso.orden));
        // Each word is split first and its placeholders replaced after, so a
        // value can never become two options.
        for (QString palabra : QProcess::splitCommand(opciones.at(p))) {
            QString hecha;
            qsizetype desde = 0;
            for (auto it = marca.globalMatch(palabra); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const auto valor = valores.constFind(m.captured(1));
                if (valor == valores.cend() || valor->isEmpty())
                    return falla(paso.linea,
                                 QStringLiteral("el paso «%1» usa {%2}, que el cierre no tiene (se "
                                                "da con --%2).")
                                     .arg(paso.nombre, m.captured(1)));
                hecha += palabra.mid(desde, m.capturedStart() - desde) + *valor;
                desde = m.capturedEnd();
            }
            paso.opciones.append(hecha + palabra.mid(desde));
        }
    }
    return pasos;
}

std::function<int(const QStringList &)> verbo(const QString &orden)
{
    for (const Cli::Verb &verb : Cli::verbs())
        if (orden == QLatin1String(verb.name))
            return verb.run;
    return {};
}

// The files a step's output options name, as full paths.
QStringList archivosDeOpciones(const Paso &paso)
{
    static const QStringList deArchivo{
        QStringLiteral("--pdf"),      QStringLiteral("--xls"),       QStringLiteral("--xlsx"),
        QStringLiteral("--csv"),      QStringLiteral("--lista-pdf"), QStringLiteral("--cfdi-xml"),
        QStringLiteral("--cfdi-pdf"),
    };
    QStringList archivos;
    const QDir trabajo(Paths::workDir());
    for (qsizetype i = 0; i + 1 < paso.opciones.size(); ++i)
        if (deArchivo.contains(paso.opciones.at(i)) && !paso.opciones.at(i + 1).isEmpty())
            archivos.append(
                trabajo.absoluteFilePath(QDir::fromNativeSeparators(paso.opciones.at(i + 1))));
    return archivos;
}

// What tells one version of a file from another: one written afresh (aside and
// renamed into place) is another inode, or at least another time or size.
QByteArray huella(const QString &archivo)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(archivo).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) +
           ':' + QByteArray::number(qint64(st.st_size)) + ':' +
           QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// The files a step wrote in this run: those its output lines name (a verb
// prints the path of each file it has written) and those its output options
// name when they changed while it ran, so an earlier run's file left in place
// by a failed step is not taken for this one's.
QStringList archivosDelPaso(const QHash<QString, QByteArray> &antes, const QString &salida)
{
    QStringList candidatos;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (const QByteArray ahora = huella(it.key()); !ahora.isEmpty() && ahora != it.value())
            candidatos.append(it.key());
    for (const QString &linea : salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        candidatos.append(linea.trimmed());
    QStringList archivos;
    const QDir trabajo(Paths::workDir());
    for (const QString &c : std::as_const(candidatos)) {
        if (c.isEmpty() || c.size() > 4096)
            continue;
        const QFileInfo info(trabajo.absoluteFilePath(QDir::fromNativeSeparators(c)));
        if (info.isFile() && !archivos.contains(info.absoluteFilePath()))
            archivos.append(info.absoluteFilePath());
    }
    return archivos;
}

// Steps whose standard output is for the person at the console alone: the new
// passwords of "empleados --password aleatorio" are shown once, as the verb
// alone shows them, and kept nowhere, the record least of all.
bool salidaReservada(const Paso &paso)
{
    if (paso.orden != QLatin1String("empleados"))
        return false;
    Cli::ArgReader opciones(paso.opciones);
    return opciones.option(QStringLiteral("--password"))
               .compare(QLatin1String("aleatorio"), Qt::CaseInsensitive) == 0;
}

// Runs each step's verb as far as its login with nothing done (Cli::Revision):
// its options are read and checked by the verb itself. The first step whose
// options the verb refuses is returned in error, in the verb's own words.
bool revisaOpciones(const QList<Paso> &pasos, const QString &archivoPlan, QString *error)
{
    for (const Paso &paso : pasos) {
        Cli::Revision revision;
        Cli::Captura captura;
        const int rc = verbo(paso.orden)(paso.opciones);
        captura.termina();
        if (revision.alcanzada() || rc == 0)
            continue;
        // The problem is the first line; the usage text follows it.
        QString que = captura.errores().trimmed().section(QLatin1Char('\n'), 0, 0);
        if (que.isEmpty())
            que = QStringLiteral("la orden terminó con el código %1 sin ejecutarse.").arg(rc);
        *error = QStringLiteral("%1, línea %2: el paso «%3»: %4")
                     .arg(QFileInfo(archivoPlan).fileName())
                     .arg(paso.linea)
                     .arg(paso.nombre, que);
        return false;
    }
    return true;
}

// The record, written whole (aside and renamed) before the first step and after
// each one, so that a close killed halfway leaves what it did; readable by its
// owner alone. False with the reason in error.
bool escribeRegistro(const QString &registro, const QJsonObject &manifiesto, QString *error)
{
    QSaveFile file(registro);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(QJsonDocument(manifiesto).toJson()) < 0 || !commitWhole(file)) {
        *error = QStringLiteral("No se pudo escribir el registro del cierre %1: %2")
                     .arg(QDir::toNativeSeparators(registro), file.errorString());
        return false;
    }
    return true;
}

// What the step noted of a file it wrote (or, for no file, of itself); the
// lines of a text file (a CSV, a SAT listing) when nothing was noted.
QJsonObject conteos(const QString &archivo)
{
    QJsonObject c;
    for (const auto &[nombre, valor] : Conteos::de(archivo))
        c.insert(nombre, valor);
    const QString sufijo = QFileInfo(archivo).suffix().toLower();
    if (c.isEmpty() && (sufijo == QLatin1String("csv") || sufijo == QLatin1String("txt"))) {
        QFile file(archivo);
        if (file.open(QIODevice::ReadOnly)) {
            qint64 lineas = 0;
            while (!file.atEnd())
                lineas += file.readLine().trimmed().isEmpty() ? 0 : 1;
            c.insert(QStringLiteral("lineas"), lineas);
        }
    }
    return c;
}

} // namespace

int verbCierre(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString periodo = reader.option(QStringLiteral("--periodo"));
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const QString tipoNomina = reader.option(QStringLiteral("--tipo-nomina"));
    const QString plan = reader.option(QStringLiteral("--plan"), QStringLiteral("cierre.ini"));
    QString registro = reader.option(QStringLiteral("--registro"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());
    if (periodo.isEmpty())
        return Cli::usage(QStringLiteral("Falta --periodo N."));
    if (!Cli::numero(QStringLiteral("--periodo"), periodo) ||
        (!ayo.isEmpty() && !Cli::numero(QStringLiteral("--ayo"), ayo)) ||
        (!tipoNomina.isEmpty() && !Cli::numero(QStringLiteral("--tipo-nomina"), tipoNomina)))
        return 2;

    const QDir trabajo(Paths::workDir());
    const QString archivoPlan = trabajo.absoluteFilePath(plan);
    QString error;
    const std::optional<QList<Paso>> pasos = leePlan(archivoPlan,
                                                     {{QStringLiteral("periodo"), periodo},
                                                      {QStringLiteral("ayo"), ayo},
                                                      {QStringLiteral("tipo-nomina"), tipoNomina}},
                                                     &error);
    if (!pasos) {
        Cli::err() << error << Qt::endl;
        return 2;
    }
    if (registro.isEmpty())
        registro = QStringLiteral("cierre-%1.json").arg(periodo);
    registro = trabajo.absoluteFilePath(registro);

    // Everything that can be known without the database is checked before
    // anything runs: the session's options, then each step's.
    {
        Cli::Revision revision;
        if (!CliSesion::inicia(true) && !revision.alcanzada())
            return CliSesion::codigoFallo();
    }
    if (!revisaOpciones(*pasos, archivoPlan, &error)) {
        Cli::err() << error << Qt::endl;
        return 2;
    }

    // One login for the whole close; each step asks for its own permission.
    if (!CliSesion::inicia(true))
        return CliSesion::codigoFallo();

    QJsonArray registros;
    int fallidos = 0;
    QElapsedTimer total;
    total.start();
    const auto manifiesto = [&](const QString &enCurso) {
        QJsonObject m{
            {QStringLiteral("plan"), archivoPlan},
            {QStringLiteral("periodo"), periodo.toInt()},
            {QStringLiteral("pasos"), registros},
            {QStringLiteral("fallidos"), fallidos},
            {QStringLiteral("segundos"), static_cast<double>(total.elapsed()) / 1000.0},
            {QStringLiteral("terminado"), enCurso.isNull()},
        };
        if (!enCurso.isNull())
            m.insert(QStringLiteral("en curso"), enCurso);
        return m;
    };
    // Written before the first step and on each one's completion, naming the
    // step under way: a close killed halfway leaves what it did.
    if (!escribeRegistro(registro, manifiesto(pasos->first().nombre), &error)) {
        Cli::err() << error << Qt::endl;
        return 1;
    }
    for (qsizetype p = 0; p < pasos->size(); ++p) {
        const Paso &paso = pasos->at(p);
        QHash<QString, QByteArray> antes;
        for (const QString &archivo : archivosDeOpciones(paso))
            antes.insert(archivo, huella(archivo));
        const bool reservada = salidaReservada(paso);

        QElapsedTimer tiempo;
        tiempo.start();
        Cli::Captura captura;
        Conteos::olvida();
        const int rc = verbo(paso.orden)(paso.opciones);
        const QString flush = Cli::flushOut();
        captura.termina();
        const qint64 ms = tiempo.elapsed();

        QJsonArray archivos;
        for (const QString &archivo :
             archivosDelPaso(antes, reservada ? QString() : captura.salida())) {
            QJsonObject a{{QStringLiteral("archivo"), archivo},
                          {QStringLiteral("bytes"), QFileInfo(archivo).size()}};
            if (const QJsonObject c = conteos(archivo); !c.isEmpty())
                a.insert(QStringLiteral("conteos"), c);
            archivos.append(a);
        }
        const QStringList salida = captura.salida().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const bool bien = rc == 0 && flush.isEmpty();
        QJsonObject r{
            {QStringLiteral("paso"), paso.nombre},
            {QStringLiteral("orden"), paso.orden},
            {QStringLiteral("opciones"), QJsonArray::fromStringList(paso.opciones)},
            {QStringLiteral("resultado"),
             bien ? QStringLiteral("correcto") : QStringLiteral("fallido")},
            {QStringLiteral("codigo"), rc},
            {QStringLiteral("segundos"), static_cast<double>(ms) / 1000.0},
            {QStringLiteral("archivos"), archivos},
            {QStringLiteral("salida"),
             reservada ? QJsonArray() : QJsonArray::fromStringList(salida)},
        };
        if (reservada)
            r.insert(QStringLiteral("salida solo en la consola"), salida.size());
        if (const QJsonObject c = conteos(QString()); !c.isEmpty())
            r.insert(QStringLiteral("conteos"), c);
        const QString motivo = (captura.errores() + flush).trimmed();
        if (!motivo.isEmpty())
            r.insert(QStringLiteral("mensajes"), QJsonArray::fromStringList(motivo.split(
                                                     QLatin1Char('\n'), Qt::SkipEmptyParts)));
        registros.append(r);
        if (!bien)
            ++fallidos;

        if (reservada)
            for (const QString &linea : salida)
                Cli::out() << linea << Qt::endl;
        Cli::out() << (bien ? QStringLiteral("[correcto] ") : QStringLiteral("[fallido] "))
                   << paso.nombre
                   << QStringLiteral(" (%1 s, %2 archivos)")
                          .arg(static_cast<double>(ms) / 1000.0, 0, 'f', 1)
                          .arg(archivos.size())
                   << Qt::endl;
        if (!bien)
            Cli::out() << QStringLiteral("           ")
                       << (motivo.isEmpty() ? QStringLiteral("terminó con el código %1").arg(rc)
                                            : motivo.section(QLatin1Char('\n'), 0, 0))
                       << Qt::endl;
        // Without its record a close cannot be told from one that did not run:
        // it goes no further.
        const QString siguiente = p + 1 < pasos->size() ? pasos->at(p + 1).nombre : QString();
        if (!escribeRegistro(registro, manifiesto(siguiente), &error)) {
            Cli::err() << error << Qt::endl;
            return 1;
        }
    }

    Cli::out() << QStringLiteral("%1 de %2 pasos correctos; registro: %3")
                      .arg(pasos->size() - fallidos)
                      .arg(pasos->size())
                      .arg(QDir::toNativeSeparators(registro))
               << Qt::endl;
    return fallidos == 0 ? 0 : 1;
}

extern const char *const kSinopsisCierre;
const char *const kSinopsisCierre =
    "cierre --periodo N [--ayo AAAA] [--tipo-nomina N] [--plan cierre.ini]\n"
    "                           [--registro ARCHIVO]  el cierre de nomina en una orden: ejecuta\n"
    "                           en orden los pasos del plan (orden=, opciones= con {periodo},\n"
    "                           {ayo}, {tipo-nomina}; todas las opciones se revisan antes del\n"
    "                           primer paso) con un solo ingreso, sigue tras un paso fallido y\n"
    "                           escribe el registro paso a paso (cierre-N.json, solo para su\n"
    "                           dueno: archivos, tamanos, conteos, salida, fallas, tiempos); 0\n"
    "                           solo si todos salieron bien\n"
    "                           (--usuario, --empresas; cada paso con su permiso)";
