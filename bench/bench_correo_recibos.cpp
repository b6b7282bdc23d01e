// 1,000 payroll receipts rendered to PDF and mailed, one message each, to a
// loopback SMTP server (Debian's aiosmtpd, as the mail tests run it), beside
// the same server taking 1,000 prebuilt messages of the same size over the
// same kind of connection (the server's intake rate: the ceiling).
//
// The receipts are those of the demo database (2024, fortnightly payroll,
// companies 1 to 3, the year's periods: 719 receipts, the first ones again up
// to 1,000), each with an address of its own; the path is the folder's: fresh PDF, body from the
// template, attach, send, the "enviado" mark in the database.

#include "support/SmtpTestServer.h"
#include "support/TestSession.h"

#include "core/Messages.h"
#include "folders/recibos/CorreoRecibos.h"
#include "folders/recibos/Recibos.h"
#include "output/mail/FormatoMail.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kRecibos = 1000;

struct Fixture
{
    std::unique_ptr<TestSession> session;
    MailTest::Server server;
    Recibos::Listado listado;
    QByteArray prebuilt; // one whole message, as the client sends it after DATA
    QString error;

    Fixture()
    {
        session = std::make_unique<TestSession>();
        session->installTemplates({"ReciboQuelvaro.fr3"});
        session->choose(4471, {1, 2, 3});
        // The payroll database is another machine's work in an office (SQL Server); the demo's
        // SQLite file stands in for it here, on the same two cores as the mail server, so its
        // commits are kept from syncing each mark to disk.
        appData().oAdo->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        appData().oAdo->Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        appData().oEncabezadoNombre = QStringLiteral("Quelvaro Demo SA");
        if (!server.start({}, {})) {
            error = server.error();
            return;
        }
        appData().oNomina->updateConfiguraEmail(
            QStringLiteral("127.0.0.1"), QStringLiteral("nominas@quelvaro.test"),
            QString::number(server.port()), QStringLiteral("No"), QString(), QString(),
            QStringLiteral("No"), QStringLiteral("Automatically"), QStringLiteral("Ana Ruiz"),
            QStringLiteral("Nóminas"), QStringLiteral("No"), QStringLiteral("No"), QString());
        FormatoMail::write(QStringLiteral("Estimado colaborador de <NombreEmpresa>:\n"
                                          "Le enviamos su recibo del <PeriodoInicial> al "
                                          "<PeriodoFinal> (<TipoNomina>).\n<AutorMail>\n"
                                          "<PuestoAutor>\n"));
        ParametrosRecibos p;
        p.ayo = QStringLiteral("2024");
        p.tipoNomina = QStringLiteral("04 Quincenal");
        p.periodoDe = QStringLiteral("1");
        for (int periodo = 1; periodo <= 24 && listado.filas.size() < kRecibos; ++periodo) {
            p.periodoA = QString::number(periodo);
            listado = Recibos::cargarListado(p);
        }
        if (listado.vacio()) {
            error = QStringLiteral("no receipts");
            return;
        }
        // Fewer receipts than needed: the list again from its start (rendered afresh each time).
        const RowSet todas = listado.filas;
        while (listado.filas.size() < kRecibos)
            listado.filas += todas;
        listado.filas = listado.filas.mid(0, kRecibos);
        for (int i = 0; i < kRecibos; ++i)
            listado.filas[i][Recibos::ColMail] = QStringLiteral("r%1@x.test").arg(i);

        // The prebuilt message: the same body and a PDF of a real receipt's size.
        const Result<QString> pdf = Recibos::exportaRecibo(listado, 0);
        QFile file(pdf ? *pdf : QString());
        if (!pdf || !file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no receipt PDF");
            return;
        }
        const QByteArray attachment = file.readAll().toBase64();
        prebuilt = "From: Ana Ruiz <nominas@quelvaro.test>\r\nTo: r0@x.test\r\n"
                   "Subject: Recibo de Nomina\r\nMIME-Version: 1.0\r\n"
                   "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                   "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
                   Recibos::textoMail(FormatoMail::read(), listado, 0, QStringLiteral("Ana Ruiz"),
                                      QStringLiteral("Nóminas"))
                       .toUtf8()
                       .replace("\n", "\r\n") +
                   "\r\n--b\r\nContent-Type: application/pdf; name=\"recibo.pdf\"\r\n"
                   "Content-Transfer-Encoding: base64\r\n"
                   "Content-Disposition: attachment; filename=\"recibo.pdf\"\r\n\r\n";
        for (qsizetype at = 0; at < attachment.size(); at += 76)
            prebuilt += attachment.mid(at, 76) + "\r\n";
        prebuilt += "--b--\r\n.\r\n";
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One SMTP exchange on a blocking socket: a reply whose code is expected.
bool reply(int fd, const char *code)
{
    QByteArray got;
    char c = 0;
    // Multi-line replies: read until a line whose fourth character is a blank.
    for (;;) {
        QByteArray line;
        while (::read(fd, &c, 1) == 1) {
            line += c;
            if (c == '\n')
                break;
        }
        if (line.size() < 4)
            return false;
        if (line.at(3) == ' ')
            return line.startsWith(code);
    }
}

bool say(int fd, const QByteArray &text)
{
    return ::write(fd, text.constData(), size_t(text.size())) == text.size();
}

// The prebuilt message to the server: connect, EHLO, MAIL, RCPT, DATA, QUIT.
bool sendPrebuilt(int port, const QByteArray &message)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                    reply(fd, "220") && say(fd, "EHLO bench\r\n") && reply(fd, "250") &&
                    say(fd, "MAIL FROM:<nominas@quelvaro.test>\r\n") && reply(fd, "250") &&
                    say(fd, "RCPT TO:<r0@x.test>\r\n") && reply(fd, "250") && say(fd, "DATA\r\n") &&
                    reply(fd, "354") && say(fd, message) && reply(fd, "250") &&
                    say(fd, "QUIT\r\n") && reply(fd, "221");
    ::close(fd);
    return ok;
}

// The group mailing ("Enviar Mail a Todos"): receipts written in batches while
// the sender's thread mails the ones before, outcomes, marks and results file
// after each message.
void BM_RecibosRenderizadosYEnviados(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    ScopedMessageRecorder quiet;
    for (auto _ : state) {
        Recibos::Entregas e;
        const Recibos::ResumenEnvio r = Recibos::enviaTodos(f.listado, e);
        if (r.enviados != kRecibos) {
            state.SkipWithError("a receipt was not sent");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecibos);
}

// The same receipts mailed one at a time ("Envia Mail Seleccionado" for each):
// written, sent and marked in turn.
void BM_RecibosUnoPorUno(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    ScopedMessageRecorder quiet;
    for (auto _ : state) {
        Recibos::Entregas e;
        int enviados = 0;
        for (int fila = 0; fila < kRecibos; ++fila)
            enviados += Recibos::enviaRecibo(f.listado, fila, e).enviado ? 1 : 0;
        if (enviados != kRecibos) {
            state.SkipWithError("a receipt was not sent");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecibos);
}

// The rendering alone: the same 1,000 receipts written to their PDFs, no mail,
// one by one as a single receipt is written.
void BM_RecibosSoloPdf(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    ScopedMessageRecorder quiet;
    for (auto _ : state) {
        for (int fila = 0; fila < kRecibos; ++fila) {
            if (!Recibos::exportaRecibo(f.listado, fila)) {
                state.SkipWithError("a receipt was not written");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecibos);
}

// The same in batches of state.range(0), as a group mailing writes them.
void BM_RecibosSoloPdfPorLotes(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    ScopedMessageRecorder quiet;
    const int lote = int(state.range(0));
    for (auto _ : state) {
        for (int desde = 0; desde < kRecibos; desde += lote) {
            QList<int> filas;
            for (int fila = desde; fila < std::min(desde + lote, kRecibos); ++fila)
                filas.append(fila);
            for (const Result<QString> &escrito : Recibos::exportaRecibos(f.listado, filas)) {
                if (!escrito) {
                    state.SkipWithError("a receipt was not written");
                    return;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecibos);
}

void BM_MensajesPrearmados(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kRecibos; ++i) {
            if (!sendPrebuilt(f.server.port(), f.prebuilt)) {
                state.SkipWithError("the server refused a prebuilt message");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecibos);
    state.counters["bytes_por_mensaje"] = double(f.prebuilt.size());
}

BENCHMARK(BM_MensajesPrearmados)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecibosSoloPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecibosSoloPdfPorLotes)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_RecibosRenderizadosYEnviados)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_RecibosUnoPorUno)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
