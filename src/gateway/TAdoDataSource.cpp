/*
 * Wraps one Backend as the session's connection and turns every failure into an alert box plus a
 * plain return value. Opening, Execute and query all go through lConnected and the backend.
 * Execute refuses a closed connection, while query first tries to open it. When a trace file is
 * set, each statement's traced form is appended to it before the server text runs, and error boxes
 * quote that traced form as well. The trace file is opened afresh for each entry and dropped after
 * its first failed write.
 */
#include "gateway/TAdoDataSource.h"

#include "core/Messages.h"
#include "core/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TAdoDataSource::TAdoDataSource(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {}

TAdoDataSource::~TAdoDataSource() = default;

QString TAdoDataSource::errorTitle()
{
    return QStringLiteral("Xailer: DataControls error");
}

QString TAdoDataSource::errorText(const QString &operation, const QList<ProviderError> &errors,
                                  const QString &routine)
{
    // One block per provider error, each repeating the operation and the routine; two errors give
    // two such blocks separated by a blank line.
    QStringList blocks;
    for (const ProviderError &error : errors) {
        QString block = operation + QStringLiteral("\n\n") + error.description +
                        QStringLiteral(" [# ") + QString::number(error.nativeNumber) +
                        QLatin1Char(']');
        if (!routine.isEmpty())
            block += QStringLiteral("\n\nRutina: ") + routine;
        blocks.append(block);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

void TAdoDataSource::showErrors(const QString &operation, const QList<ProviderError> &errors,
                                const QString &routine)
{
    // An empty list gets one generic error with number 0, so the box always has text.
    QList<ProviderError> list = errors;
    if (list.isEmpty())
        list.append({QStringLiteral("Error desconocido del proveedor."), 0});
    MsgAlert(errorText(operation, list, routine), errorTitle());
}

void TAdoDataSource::showClosed(const QString &routine)
{
    showErrors(QStringLiteral("ADODB:Connection"), {{QStringLiteral("Connection closed"), 0}},
               routine);
}

bool TAdoDataSource::lConnected() const
{
    return m_backend && m_backend->isOpen();
}

void TAdoDataSource::setConnected(bool connected)
{
    if (!connected) {
        // A null backend is simply skipped, and closing never shows a box.
        if (m_backend)
            m_backend->close();
        return;
    }
    if (lConnected())
        return;
    // The errors are discarded here because open has already shown them.
    QList<ProviderError> errors;
    open(&errors);
}

bool TAdoDataSource::open(QList<ProviderError> *errors)
{
    // A null backend is reported in the same box as a failed open, under the routine
    // TAdoDataSource:lConnected.
    if (!m_backend) {
        errors->append({QStringLiteral("No hay datos de conexión: indique el servidor y la base "
                                       "de datos en la configuración."),
                        0});
    } else if (m_backend->open(errors)) {
        return true;
    }
    showErrors(QStringLiteral("ADODB:Connection:Open"), *errors,
               QStringLiteral("TAdoDataSource:lConnected"));
    return false;
}

bool TAdoDataSource::Execute(const QString &statement)
{
    // A plain string is both the server text and the traced text, so it is traced and shown
    // unmasked.
    return Execute(BuiltStatement{statement, statement});
}

bool TAdoDataSource::Execute(const BuiltStatement &statement)
{
    // An empty text returns false with no box and no trace entry.
    if (statement.text.isEmpty())
        return false;
    const QString routine = QStringLiteral("TAdoDataSource:Execute");
    // Unlike query, Execute does not reopen a closed connection.
    if (!lConnected()) {
        showClosed(routine);
        return false;
    }
    // Traced before it runs, so a statement that fails or hangs is already in the trace.
    trace(statement.traced);
    const Outcome outcome = m_backend->run(statement.text, false);
    if (!outcome.ok) {
        showErrors(QStringLiteral("ADODB:Execute( '") + statement.traced + QStringLiteral("' )"),
                   outcome.errors, routine);
        return false;
    }
    // Updated only on success; a failure leaves the previous count in place.
    nRecordsAffected = outcome.rowsAffected;
    return true;
}

Outcome TAdoDataSource::query(const BuiltStatement &statement, const QString &routine)
{
    Outcome failed;
    failed.ok = false;
    // open fills failed.errors and shows its own box when it cannot connect.
    if (!lConnected() && !open(&failed.errors)) // shows its own box when it cannot
        return failed;
    trace(statement.traced);
    Outcome outcome = m_backend->run(statement.text, true);
    if (!outcome.ok)
        showErrors(statement.traced, outcome.errors, routine);
    return outcome;
}

namespace {

QString traceName(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

bool TAdoDataSource::setTraceFile(const QString &path)
{
    // Cleared first, so a path that cannot be written leaves the connection without a trace rather
    // than on the old file.
    m_traceFile.clear();
    if (path.isEmpty())
        return true;
    // Opened now (and created) so that a path that cannot be written is known
    // before any statement; later statements open it again to append.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        MsgAlert(QStringLiteral("No se puede escribir la traza SQL en %1 (%2). La conexión sigue "
                                "sin traza.")
                     .arg(traceName(path), file.errorString()));
        return false;
    }
    m_traceFile = path;
    return true;
}

void TAdoDataSource::trace(const QString &text)
{
    if (m_traceFile.isEmpty())
        return;
    QFile file(m_traceFile);
    // Each entry is a line of "-- " plus the local time to the millisecond, then the statement
    // text, all written as UTF-8.
    const QString stamp = Platform::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QByteArray entry =
        (QStringLiteral("-- ") + stamp + QLatin1Char('\n') + text + QStringLiteral("\n")).toUtf8();
    if (file.open(QIODevice::Append | QIODevice::Text) && file.write(entry) == entry.size() &&
        file.flush())
        return;
    // Said once; the statements go on untraced.
    MsgAlert(QStringLiteral("No se pudo escribir la traza SQL en %1 (%2). La traza queda "
                            "incompleta y la conexión sigue sin ella.")
                 .arg(traceName(m_traceFile), file.errorString()));
    // Once the path is cleared, every later trace() returns at once, so this alert appears only
    // once.
    m_traceFile.clear();
}
