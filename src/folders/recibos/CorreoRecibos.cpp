#include "folders/recibos/CorreoRecibos.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/SaveFile.h"
#include "folders/recibos/PdfProtegido.h"
#include "folders/recibos/RegistroEnvios.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/SmtpClient.h"
#include "output/mail/TEnviaMail.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Recibos {
namespace {

QString texto(const Row &row, int col)
{
    return row.value(col).toString().trimmed();
}

Envio noEnviado(Entregas &e, const Row &row, const QString &motivo)
{
    return anotaNoEnviado(e, row, motivo);
}

// Sets the mark "enviado" of the receipt of row fila; false (its message
// shown) when the database refused it.
bool marcaEnviado(const Listado &l, int fila)
{
    const Row &row = l.filas.at(fila);
    if (appData().oNomina->ModificaQuelvaroMarcasRecibos(
            row.value(ColEmpresa), row.value(ColCodigo), texto(row, ColNomina),
            row.value(ColPeriodo), l.filtro.ayo, QStringLiteral("enviado")))
        return true;
    MsgInfo(mensajeErrorMarca());
    return false;
}

void escribeResultados(const Entregas &e)
{
    if (!guardaLista(e))
        MsgStop(QStringLiteral("No se pudo escribir el archivo ") + archivoResultados());
}

// What a mailing reads once: the settings, the body's template and the protection.
struct Ajustes
{
    TEnviaMail remitente;
    bool completos = false;
    QString plantilla;
    Proteccion proteccion;

    Ajustes()
        : completos(remitente.CargaConfiguracionMail() && remitente.ValidaDatosServidor()),
          plantilla(FormatoMail::read()), proteccion(proteccionRecibos())
    {
    }
};

// Why row fila cannot be mailed whatever its PDF; empty when it can.
QString sinEnvio(const Row &row, const Ajustes &a)
{
    if (row.value(ColMail).isNull())
        return QStringLiteral("El empleado %1 no tiene registrado su correo electronico")
            .arg(texto(row, ColCodigo));
    const QString mail = texto(row, ColMail);
    if (mail.isEmpty() || mail == QLatin1String("NIL"))
        return QStringLiteral("sin correo electronico");
    if (!FormatoMail::exists())
        return mensajeSinFormato();
    if (!a.completos)
        return a.remitente.lecturaFallida() ? TEnviaMail::mensajeLecturaFallida()
                                            : mensajeSinConfiguracion();
    return QString();
}

// The message of row fila with its freshly written PDF.
TEnviaMail mensaje(const Listado &l, int fila, const QString &pdf, const Ajustes &a)
{
    TEnviaMail m = a.remitente;
    m.titulo = QStringLiteral("Recibo de Nomina");
    m.correoDeEmpleado = texto(l.filas.at(fila), ColMail);
    m.TextoMail = textoMail(a.plantilla, l, fila, m.NombreMail, m.PuestoMail);
    if (a.proteccion.activa)
        m.TextoMail += avisoProteccion(a.proteccion);
    m.AddAttach(pdf);
    return m;
}

// What the sender's thread does the moment the server has answered: the send
// log's line, our own record of a receipt that went, and the attachment
// removed (people's pay is not left on disk). Nothing here shows anything.
struct Registro
{
    bool enviado = false;
    std::optional<Error> errorRegistro; // the record of a receipt that went could not be written
};

Registro registra(TEnviaMail &m, const Result<void> &sent, RegistroEnvios *registro,
                  const ClaveEnvio &clave)
{
    Registro r;
    r.enviado = m.registraResultado(sent);
    if (r.enviado) {
        if (!registro) {
            r.errorRegistro = Error{QStringLiteral("No se pudo abrir el registro de envíos."),
                                    RegistroEnvios::archivo()};
        } else if (const Result<void> anotado = registro->anota(clave, m.correoDeEmpleado);
                   !anotado) {
            r.errorRegistro = anotado.error();
        }
    }
    for (const QString &adjunto : std::as_const(m.attachFiles))
        QFile::remove(adjunto);
    return r;
}

// The outcome of the message of row fila, sent or not and already in the send
// log and our record, taken into e and the database's marks; what could not
// be recorded is told here, on the caller's thread.
Envio cierra(const Listado &l, int fila, Entregas &e, const TEnviaMail &m, const Registro &r)
{
    const Row &row = l.filas.at(fila);
    if (m.lineaPerdida())
        m.avisaLineaPerdida(r.enviado);
    if (!r.enviado)
        return noEnviado(e, row, m.ultimoError());
    if (r.errorRegistro)
        MsgAlert(QStringLiteral("El correo a %1 se envió, pero no se pudo anotar en el registro "
                                "de envíos: %2 %3")
                     .arg(SmtpClient::singleLine(m.correoDeEmpleado), r.errorRegistro->message,
                          r.errorRegistro->detail));
    e.enviados.append(lineaConfirmado(texto(row, ColCodigo), row.value(ColNombre).toString(),
                                      row.value(ColMail).toString()));
    return {true, QString(), marcaEnviado(l, fila)};
}

// Sends messages one after another, on one connection, on a thread of its own
// while the caller writes the next receipts; the outcomes come back in the
// order given. The thread sends and, the moment the server has answered,
// writes the send log's line and our record of the receipt (registra), so a
// run killed outright loses at most the message on its way; the lists, the
// messages and the payroll database's marks stay with the caller.
class Remitente
{
public:
    struct Pedido
    {
        int fila = -1;
        QString motivo; // not to be sent, and why
        TEnviaMail mensaje;
        TEnviaMail::Salida salida;
        ClaveEnvio clave;
        Result<void> resultado;
        Registro registro;
    };

    explicit Remitente(RegistroEnvios *registro)
        : m_registro(registro), m_hilo([this] { trabaja(); })
    {
    }
    ~Remitente()
    {
        {
            // Normally nothing is left; leaving early (an exception), what
            // has not gone stays unsent.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cola.clear();
            m_fin = true;
        }
        m_cambio.notify_all();
        m_hilo.join();
    }
    Remitente(const Remitente &) = delete;
    Remitente &operator=(const Remitente &) = delete;

    void encola(Pedido p)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cola.push_back(std::move(p));
            ++m_pendientes;
        }
        m_cambio.notify_all();
    }

    // Given and not yet taken back with siguiente().
    int pendientes() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_pendientes;
    }

    // The next outcome, waiting for it when espera; none when nothing is
    // pending (or, without waiting, nothing has finished).
    std::optional<Pedido> siguiente(bool espera)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (espera)
            m_cambio.wait(lock, [this] { return !m_hechos.empty() || m_pendientes == 0; });
        if (m_hechos.empty())
            return std::nullopt;
        Pedido p = std::move(m_hechos.front());
        m_hechos.pop_front();
        --m_pendientes;
        return p;
    }

private:
    void trabaja()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cambio.wait(lock, [this] { return m_fin || !m_cola.empty(); });
            if (m_cola.empty())
                return;
            Pedido p = std::move(m_cola.front());
            m_cola.pop_front();
            lock.unlock();
            if (p.motivo.isEmpty()) {
                p.resultado = SmtpClient::send(p.salida.server, p.salida.message, &m_sesion);
                p.registro = registra(p.mensaje, p.resultado, m_registro, p.clave);
            }
            lock.lock();
            m_hechos.push_back(std::move(p));
            m_cambio.notify_all();
        }
    }

    SmtpClient::Session m_sesion; // one connection for the whole run, used by the thread alone
    RegistroEnvios *m_registro;   // written by the thread alone while it runs
    mutable std::mutex m_mutex;
    std::condition_variable m_cambio;
    std::deque<Pedido> m_cola;
    std::deque<Pedido> m_hechos;
    int m_pendientes = 0;
    bool m_fin = false;
    std::thread m_hilo; // last: it starts once the rest is built
};

} // namespace

Envio anotaNoEnviado(Entregas &e, const Row &row, const QString &motivo)
{
    QString linea = lineaConfirmado(texto(row, ColCodigo), row.value(ColNombre).toString(),
                                    row.value(ColMail).toString());
    linea.insert(linea.size() - 1,
                 QStringLiteral(" Motivo:") + SmtpClient::singleLine(motivo).trimmed());
    e.noEnviados.append(linea);
    return {false, motivo};
}

QString mensajeSinRecibosEnviar()
{
    return QStringLiteral("No existen recibos para enviar");
}

QString mensajeSinFormato()
{
    return QStringLiteral(
        "Debe Crear el texto para enviar en el correo electronico, ver Configura Mail.");
}

QString mensajeSinConfiguracion()
{
    return QStringLiteral("Faltan datos de configuración del mail de envío");
}

QString mensajeErrorMarca()
{
    return QStringLiteral("Error al actualizar las marcar del recibo");
}

QString lineaConfirmado(const QString &codigo, const QString &nombre, const QString &mail)
{
    // One line per receipt, whatever a name or an address holds: a line break
    // in one would forge an entry of the file.
    return QStringLiteral("Fecha:%1 Codigo:%2 Nomina:%3 Mail:%4\n")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
             SmtpClient::singleLine(codigo), SmtpClient::singleLine(nombre),
             SmtpClient::singleLine(mail));
}

QString textoMail(const QString &plantilla, const Listado &l, int fila, const QString &autor,
                  const QString &puesto)
{
    const Row &row = l.filas.at(fila);
    QString t = plantilla;
    t.replace(QStringLiteral("<NombreEmpresa>"), appData().oEncabezadoNombre.value_or(QString()))
        .replace(QStringLiteral("<PeriodoInicial>"), row.value(ColInicio).toString())
        .replace(QStringLiteral("<PeriodoFinal>"), row.value(ColCierre).toString())
        .replace(QStringLiteral("<TipoNomina>"), l.filtro.tipoNomina)
        .replace(QStringLiteral("<AutorMail>"), autor)
        .replace(QStringLiteral("<PuestoAutor>"), puesto);
    return t;
}

QString archivoResultados()
{
    return Paths::resolve(QStringLiteral("./RecibosEnviados.rtf"));
}

bool guardaLista(const Entregas &e)
{
    const QString contenido =
        QStringLiteral("[ENVIADOS]\nLista=%1\n\n[NO-ENVIADOS]\nLista=%2\n")
            .arg(e.enviados.join(QString()).trimmed(), e.noEnviados.join(QString()).trimmed());
    QSaveFile file(archivoResultados());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = contenido.toUtf8();
    return file.write(bytes) == bytes.size() && commitWhole(file);
}

Envio enviaRecibo(const Listado &l, int fila, Entregas &e)
{
    if (fila < 0 || fila >= l.filas.size())
        return {false, mensajeSinRecibo()};
    const Row &row = l.filas.at(fila);
    const Ajustes a;
    if (const QString motivo = sinEnvio(row, a); !motivo.isEmpty())
        return noEnviado(e, row, motivo);
    const Result<QString> pdf = exportaRecibo(l, fila);
    if (!pdf)
        return noEnviado(e, row, pdf.error().message);
    const Result<std::unique_ptr<RegistroEnvios>> registro = RegistroEnvios::abre();
    if (!registro) {
        QFile::remove(*pdf);
        return noEnviado(e, row, registro.error().message);
    }
    TEnviaMail m = mensaje(l, fila, *pdf, a);
    const TEnviaMail::Salida salida = m.salida();
    const Result<void> sent = SmtpClient::send(salida.server, salida.message);
    return cierra(l, fila, e, m, registra(m, sent, registro->get(), claveEnvio(l, fila)));
}

Result<QList<MarcaEnvio>> marcasEnvio(const Listado &l)
{
    QList<MarcaEnvio> marcas(l.filas.size(), MarcaEnvio::SinCfdi);
    // The marks come by payroll and period: one query for each pair in the list.
    QMap<std::pair<QString, qint64>, QList<int>> grupos;
    for (int fila = 0; fila < l.filas.size(); ++fila) {
        const Row &row = l.filas.at(fila);
        grupos[{texto(row, ColNomina), row.value(ColPeriodo).toLongLong()}].append(fila);
    }
    const int tipo = numero(l.filtro.tipoNomina);
    for (auto grupo = grupos.cbegin(); grupo != grupos.cend(); ++grupo) {
        // Report 1: every receipt with a CFDI, each with its marks "Si" / "No".
        const mdlData::Query q = appData().oData->ObtieneQuelvaroRecibosImpresos(
            tipo, l.filtro.ayo, grupo.key().second, grupo.key().first, 1, 1, QStringLiteral("S"));
        if (q.failed())
            return q.error();
        if (!q)
            continue;
        const QStringList nombres = q->FieldNames();
        const qsizetype colEmpresa = nombres.indexOf(QStringLiteral("empresa"));
        const qsizetype colCodigo = nombres.indexOf(QStringLiteral("codigo"));
        const qsizetype colEnviado = nombres.indexOf(QStringLiteral("enviado"));
        if (colEmpresa < 0 || colCodigo < 0 || colEnviado < 0) {
            const Error error{QStringLiteral("No se pudieron leer las marcas de los recibos: "
                                             "faltan las columnas empresa, codigo o enviado."),
                              q->cSelect()};
            MsgStop(error.message);
            return error;
        }
        QHash<std::pair<qint64, qint64>, bool> enviado;
        for (const Row &r : q->allRows())
            enviado.insert({r.value(colEmpresa).toLongLong(), r.value(colCodigo).toLongLong()},
                           r.value(colEnviado).toString().trimmed() == QLatin1String("Si"));
        for (const int fila : grupo.value()) {
            const Row &row = l.filas.at(fila);
            const auto marca = enviado.constFind(
                {row.value(ColEmpresa).toLongLong(), row.value(ColCodigo).toLongLong()});
            if (marca != enviado.cend())
                marcas[fila] = *marca ? MarcaEnvio::Enviado : MarcaEnvio::Pendiente;
        }
    }
    // The database marks only receipts with a CFDI (and may have missed a
    // mark); our own record knows every receipt the server took.
    const Result<std::unique_ptr<RegistroEnvios>> registro = RegistroEnvios::abre();
    if (!registro) {
        MsgStop(registro.error().message + QStringLiteral("\n") + registro.error().detail);
        return registro.error();
    }
    for (int fila = 0; fila < l.filas.size(); ++fila) {
        if (marcas.at(fila) == MarcaEnvio::Enviado)
            continue;
        const Result<bool> enviado = (*registro)->enviado(claveEnvio(l, fila));
        if (!enviado) {
            MsgStop(enviado.error().message + QStringLiteral("\n") + enviado.error().detail);
            return enviado.error();
        }
        if (*enviado)
            marcas[fila] = MarcaEnvio::Enviado;
    }
    return marcas;
}

QString ResumenEnvio::texto() const
{
    QString t = QStringLiteral("Enviados: %1, no enviados: %2.").arg(enviados).arg(noEnviados);
    if (yaEnviados > 0)
        t += QStringLiteral(" Ya enviados antes: %1.").arg(yaEnviados);
    if (cancelado)
        t += QStringLiteral(" Envío cancelado.");
    return t;
}

bool enviaUno(const Listado &l, int fila, Entregas &e)
{
    if (l.vacio()) {
        MsgInfo(mensajeSinRecibosEnviar());
        return false;
    }
    const Envio envio = enviaRecibo(l, fila, e);
    if (envio.enviado)
        MsgInfo(QStringLiteral("Recibo enviado."), tituloAtencion());
    else
        MsgInfo(QStringLiteral("El recibo no fue enviado: ") + envio.motivo, tituloAtencion());
    return envio.enviado;
}

ResumenEnvio enviaFilas(const Listado &l, const QList<int> &filas, Entregas &e,
                        const Progreso &progreso, const AlEnviar &alEnviar)
{
    ResumenEnvio resumen;
    const int total = int(filas.size());
    // The receipts are written a few at a time (together, which is much
    // quicker) and mailed by a thread of their own while the next ones are
    // written; each outcome is taken in order with its mark, and the results
    // file rewritten once outcomes have come in (at most five times a second,
    // as it grows with the run; the marks are set one by one) and at the end.
    constexpr int kLote = 32;
    QElapsedTimer ultimaEscritura;
    ultimaEscritura.start();
    bool porEscribir = false;
    const auto escribe = [&](bool ya) {
        if (porEscribir && (ya || ultimaEscritura.elapsed() >= 200)) {
            escribeResultados(e);
            ultimaEscritura.restart();
            porEscribir = false;
        }
    };
    const Ajustes a;
    // Our record of what went: without it a later pending-only run could mail
    // a receipt again, so nothing goes.
    const Result<std::unique_ptr<RegistroEnvios>> registro = RegistroEnvios::abre();
    if (!registro) {
        MsgStop(registro.error().message + QStringLiteral("\n") + registro.error().detail);
        for (const int fila : filas)
            noEnviado(e, l.filas.at(fila), registro.error().message);
        resumen.noEnviados = total;
        escribeResultados(e);
        return resumen;
    }
    // Once the settings name a password column the receipts lack, none can go.
    std::optional<QString> sinClave;
    QStringList escritos; // every receipt written for this run, removed at its end
    Remitente remitente(registro->get());
    int preparados = 0;
    const auto toma = [&](Remitente::Pedido &p) {
        const Envio envio = p.motivo.isEmpty() ? cierra(l, p.fila, e, p.mensaje, p.registro)
                                               : noEnviado(e, l.filas.at(p.fila), p.motivo);
        ++(envio.enviado ? resumen.enviados : resumen.noEnviados);
        porEscribir = true;
        if (alEnviar)
            alEnviar(p.fila, envio);
    };
    for (;;) {
        // Every outcome in so far, then the results file once for all of them.
        while (std::optional<Remitente::Pedido> p = remitente.siguiente(false))
            toma(*p);
        escribe(false);
        if (!resumen.cancelado && preparados < total && remitente.pendientes() < 2 * kLote) {
            const QList<int> lote = filas.mid(preparados, kLote);
            preparados += int(lote.size());
            QList<int> aEscribir;
            QStringList motivos;
            for (const int fila : lote) {
                motivos.append(sinClave ? *sinClave : sinEnvio(l.filas.at(fila), a));
                if (motivos.last().isEmpty())
                    aEscribir.append(fila);
            }
            const QList<Result<QString>> pdfs = exportaRecibos(l, aEscribir);
            for (const Result<QString> &pdf : pdfs) {
                if (pdf)
                    escritos.append(*pdf);
                else if (a.proteccion.activa &&
                         pdf.error().message == mensajeSinColumnaClave(a.proteccion))
                    sinClave = pdf.error().message;
            }
            qsizetype escrito = 0;
            for (qsizetype i = 0; i < lote.size(); ++i) {
                const int fila = lote.at(i);
                const int n = preparados - int(lote.size()) + int(i) + 1;
                if (progreso && !progreso(n, total, texto(l.filas.at(fila), ColNombre))) {
                    resumen.cancelado = true;
                    break;
                }
                Remitente::Pedido p;
                p.fila = fila;
                p.motivo = motivos.at(i);
                if (p.motivo.isEmpty()) {
                    const Result<QString> &pdf = pdfs.at(escrito++);
                    if (pdf) {
                        p.mensaje = mensaje(l, fila, *pdf, a);
                        p.salida = p.mensaje.salida();
                        p.clave = claveEnvio(l, fila);
                    } else {
                        p.motivo = pdf.error().message;
                    }
                }
                remitente.encola(std::move(p));
            }
            continue;
        }
        std::optional<Remitente::Pedido> p = remitente.siguiente(true);
        if (!p)
            break;
        toma(*p);
        escribe(false);
    }
    if (porEscribir || resumen.cancelado || total == 0)
        escribeResultados(e);
    // The sender removes each receipt once handed over; these are the ones a
    // cancelled run wrote and never handed over.
    for (const QString &pdf : std::as_const(escritos))
        QFile::remove(pdf);
    return resumen;
}

ResumenEnvio enviaTodos(const Listado &l, Entregas &e, const Progreso &progreso,
                        Seleccion seleccion)
{
    ResumenEnvio resumen;
    if (l.vacio()) {
        MsgInfo(mensajeSinRecibosEnviar());
        return resumen;
    }
    if (!FormatoMail::exists()) {
        MsgInfo(mensajeSinFormato());
        return resumen;
    }
    // One mailing of a list at a time: a second one would mail every receipt again.
    const Result<std::unique_ptr<BloqueoEnvio>> bloqueo = BloqueoEnvio::toma(l);
    if (!bloqueo) {
        MsgStop(bloqueo.error().message, tituloAtencion());
        return resumen;
    }
    QList<int> filas;
    if (seleccion == Seleccion::Pendientes) {
        const Result<QList<MarcaEnvio>> marcas = marcasEnvio(l);
        if (!marcas)
            return resumen;
        for (int fila = 0; fila < l.filas.size(); ++fila) {
            if (marcas->at(fila) == MarcaEnvio::Enviado)
                ++resumen.yaEnviados;
            else
                filas.append(fila);
        }
    } else {
        for (int fila = 0; fila < l.filas.size(); ++fila)
            filas.append(fila);
    }
    const qsizetype antes = e.noEnviados.size();
    const int yaEnviados = resumen.yaEnviados;
    resumen = enviaFilas(l, filas, e, progreso);
    resumen.yaEnviados = yaEnviados;
    const QString cr = QStringLiteral("\r");
    const QString revise = QStringLiteral(" Revise la lista en el archivo RecibosEnviados.rtf");
    if (e.noEnviados.size() > antes)
        MsgInfo(QStringLiteral(" Los siguientes correos electronicos no pudieron ser enviados,") +
                cr + QStringLiteral(" revise que el empleado tenga una cuenta de correo valida,") +
                cr + QStringLiteral(" y vuelva a enviarlo.") + cr +
                e.noEnviados.mid(antes).join(QString()) + cr + revise + cr + resumen.texto());
    else if (resumen.enviados > 0)
        MsgInfo(QStringLiteral(" Correos electronicos enviados. ") + cr + revise + cr +
                resumen.texto());
    else
        MsgInfo(resumen.texto());
    return resumen;
}

} // namespace Recibos
