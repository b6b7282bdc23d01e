// recibos: the payroll receipts folder without its page. The options are the
// page's filters with the page's defaults (the latest year, its first payroll
// type, its first period); one action: the list as CSV, the printed list to a
// PDF, one receipt to a PDF, or mail one receipt or every listed one (one line
// per receipt and a summary; exit 1 when any was not sent; each receipt the
// server took gets the mark "enviado" in the database and a row in our own
// record, and --solo-pendientes leaves out those either holds as sent; a
// second group mailing of the same list stops while the first runs). Needs --usuario with the permission of
// the "Recibos de nómina" button (K1) and --empresas: the receipts are those of the companies
// chosen in the session.
//
//   recibos [--clase nomina|aguinaldo|fondo|otro] [--ayo AAAA] [--tipo NN]
//           [--periodo-de N] [--periodo-a N]
//           (--lista | --lista-pdf FILE | --enviar-todos [--solo-pendientes] |
//            --enviar-cfdi |
//            --recibo CODE --empresa N --periodo P
//              [--pdf FILE | --enviar | --cfdi-xml FILE | --cfdi-pdf FILE | --enviar-cfdi])
//
// --cfdi-xml / --cfdi-pdf write the receipt's invoice file as the database
// holds it and set its mark ("xmlDescargado" / "descargado") once the file is
// written whole; --enviar-cfdi mails the invoice files of one receipt or of
// every listed one.

#include "cli/Cli.h"
#include "cli/CliSesion.h"
#include "cli/Csv.h"
#include "cli/PdfFilePresenter.h"
#include "core/Conteos.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "folders/recibos/CfdiRecibos.h"
#include "folders/recibos/CorreoRecibos.h"
#include "folders/recibos/Recibos.h"
#include "folders/recibos/RegistroEnvios.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/SmtpClient.h"
#include "output/report/ReportPresenter.h"
#include "output/report/frReportManager.h"

#include <QDir>
#include <QRegularExpression>

#include <optional>

namespace {

using Clase = ParametrosRecibos::Clase;

using Cli::PdfFilePresenter;

bool isNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    return digits.match(text).hasMatch();
}

// The list item whose leading number is n, or empty.
QString itemNumero(const QStringList &items, int n)
{
    for (const QString &item : items) {
        if (Recibos::numero(item) == n)
            return item;
    }
    return QString();
}

// The filter the options give, checked against the page's lists; nullopt after
// printing the message.
std::optional<ParametrosRecibos> filtro(Clase clase, const QString &ayo, const QString &tipo,
                                        const QString &periodoDe, const QString &periodoA)
{
    ParametrosRecibos p;
    p.clase = clase;
    const QStringList ayos = Recibos::ayos();
    p.ayo = ayo.isEmpty() ? ayos.value(0) : ayo;
    if (ayos.isEmpty() || !ayos.contains(p.ayo)) {
        Cli::err() << (ayos.isEmpty()
                           ? QStringLiteral("Las empresas elegidas no tienen recibos.")
                           : QStringLiteral(
                                 "No hay recibos del año %1; los años con recibos son: %2.")
                                 .arg(p.ayo, ayos.join(QStringLiteral(", "))))
                   << Qt::endl;
        return std::nullopt;
    }
    const QStringList tipos = Recibos::tiposNomina(p.ayo);
    p.tipoNomina = tipo.isEmpty() ? tipos.value(0) : itemNumero(tipos, tipo.toInt());
    if (p.tipoNomina.isEmpty()) {
        Cli::err() << QStringLiteral("No hay recibos del tipo de nómina %1 en %2; los tipos con "
                                     "recibos son: %3.")
                          .arg(tipo, p.ayo, tipos.join(QStringLiteral(", ")))
                   << Qt::endl;
        return std::nullopt;
    }
    const QStringList periodos = Recibos::periodos(p.ayo, p.tipoNomina);
    p.periodoDe = periodoDe.isEmpty() ? periodos.value(0) : itemNumero(periodos, periodoDe.toInt());
    p.periodoA = periodoA.isEmpty() ? p.periodoDe : itemNumero(periodos, periodoA.toInt());
    if (p.periodoDe.isEmpty() || p.periodoA.isEmpty()) {
        Cli::err() << QStringLiteral("No hay recibos del periodo %1 de %2 en %3; los periodos con "
                                     "recibos van del %4 al %5.")
                          .arg(p.periodoDe.isEmpty() ? periodoDe : periodoA, p.tipoNomina, p.ayo,
                               periodos.value(0), periodos.value(periodos.size() - 1))
                   << Qt::endl;
        return std::nullopt;
    }
    return p;
}

// The line of one receipt: "Codigo:C Empresa:E Periodo:P Mail:M " and its
// outcome, on one line whatever the values hold.
void lineaRecibo(const Row &row, const QString &resultado)
{
    const auto valor = [&row](int col) {
        return SmtpClient::singleLine(row.value(col).toString().trimmed());
    };
    Cli::out() << QStringLiteral("Codigo:%1 Empresa:%2 Periodo:%3 Mail:%4 ")
                      .arg(valor(Recibos::ColCodigo), valor(Recibos::ColEmpresa),
                           valor(Recibos::ColPeriodo), valor(Recibos::ColMail))
               << SmtpClient::singleLine(resultado) << Qt::endl;
}

// The mailing's summary, also kept as the command's counts; 0 when all that
// were tried went.
int termina(const Recibos::ResumenEnvio &resumen)
{
    Cli::out() << resumen.texto() << Qt::endl;
    Conteos::anota(QString(), QStringLiteral("enviados"), resumen.enviados);
    Conteos::anota(QString(), QStringLiteral("no enviados"), resumen.noEnviados);
    Conteos::anota(QString(), QStringLiteral("ya enviados"), resumen.yaEnviados);
    return resumen.noEnviados == 0 ? 0 : 1;
}

// What a mailing sends: the receipts or their CFDI files.
enum class Envio { Recibo, Cfdi };

// Mails the receipts (or their CFDI files) of the rows given, one line each,
// and a summary; the results file of the receipts is written after each one
// when todos. With soloPendientes the receipts the database marks as sent are
// left out ("Ya enviado"). 0 when all that were tried went.
int enviaRecibos(const Recibos::Listado &l, const QList<int> &filas, bool todos,
                 bool soloPendientes, Envio que = Envio::Recibo)
{
    const bool recibos = que == Envio::Recibo;
    if (recibos && !FormatoMail::exists()) {
        Cli::err() << Recibos::mensajeSinFormato() << Qt::endl;
        return 1;
    }
    // One group mailing of a list at a time, from the marks read to the last message.
    std::unique_ptr<Recibos::BloqueoEnvio> bloqueo;
    if (todos) {
        Result<std::unique_ptr<Recibos::BloqueoEnvio>> tomado = Recibos::BloqueoEnvio::toma(l);
        if (!tomado) {
            Cli::err() << tomado.error().message << Qt::endl;
            return 1;
        }
        bloqueo = std::move(tomado).value();
    }
    QList<Recibos::MarcaEnvio> marcas;
    if (soloPendientes) {
        const Result<QList<Recibos::MarcaEnvio>> leidas = Recibos::marcasEnvio(l);
        if (!leidas)
            return 1;
        marcas = *leidas;
    }
    Recibos::Entregas e;
    Recibos::ResumenEnvio resumen;
    if (recibos && todos) {
        // The group mailing's own way, written in batches and sent on one
        // connection; a line for each receipt as its outcome comes in, and for
        // those sent before in their place among them.
        const auto yaEnviado = [&](int fila) {
            return soloPendientes && marcas.at(fila) == Recibos::MarcaEnvio::Enviado;
        };
        QList<int> pendientes;
        for (const int fila : filas) {
            if (!yaEnviado(fila))
                pendientes.append(fila);
        }
        qsizetype dicho = 0; // filas told so far
        const auto diceHasta = [&](qsizetype fin) {
            for (; dicho < fin; ++dicho) {
                if (yaEnviado(filas.at(dicho)))
                    lineaRecibo(l.filas.at(filas.at(dicho)), QStringLiteral("Ya enviado"));
            }
        };
        resumen =
            Recibos::enviaFilas(l, pendientes, e, {}, [&](int fila, const Recibos::Envio &envio) {
                diceHasta(filas.indexOf(fila, dicho));
                ++dicho;
                lineaRecibo(l.filas.at(fila), envio.enviado
                                                  ? QStringLiteral("Enviado")
                                                  : QStringLiteral("No enviado: ") + envio.motivo);
            });
        diceHasta(filas.size());
        const int yaEnviados = int(filas.size() - pendientes.size());
        resumen.yaEnviados = yaEnviados;
        return termina(resumen);
    }
    for (const int fila : filas) {
        const Row &row = l.filas.at(fila);
        if (soloPendientes && marcas.at(fila) == Recibos::MarcaEnvio::Enviado) {
            lineaRecibo(row, QStringLiteral("Ya enviado"));
            ++resumen.yaEnviados;
            continue;
        }
        const Recibos::Envio envio =
            recibos ? Recibos::enviaRecibo(l, fila, e) : Recibos::enviaCfdi(l, fila, e);
        lineaRecibo(row, envio.enviado ? QStringLiteral("Enviado")
                                       : QStringLiteral("No enviado: ") + envio.motivo);
        ++(envio.enviado ? resumen.enviados : resumen.noEnviados);
        if (recibos && todos && !Recibos::guardaLista(e))
            Cli::err() << QStringLiteral("No se pudo escribir el archivo ")
                       << Recibos::archivoResultados() << Qt::endl;
    }
    if (recibos && todos && filas.size() == resumen.yaEnviados && !Recibos::guardaLista(e))
        Cli::err() << QStringLiteral("No se pudo escribir el archivo ")
                   << Recibos::archivoResultados() << Qt::endl;
    return termina(resumen);
}

// The list as CSV: the grid's headings, then one line per receipt.
void escribeLista(const Recibos::Listado &l)
{
    Cli::out() << Csv::line(Recibos::encabezados()) << '\n';
    for (const Row &row : l.filas) {
        QStringList fields;
        for (int c = 0; c < Recibos::NumColumnas; ++c) {
            const QVariant v = row.value(c);
            if (c >= Recibos::ColDias && c <= Recibos::ColNeto && !v.isNull())
                fields << QString::number(v.toDouble(), 'f', 2);
            else if (v.typeId() == QMetaType::QString)
                fields << Csv::field(v.toString().trimmed());
            else
                fields << Csv::field(v);
        }
        Cli::out() << fields.join(QLatin1Char(',')) << '\n';
    }
    Cli::out().flush();
}

int verbRecibos(const QStringList &args)
{
    Cli::ArgReader reader(args);
    const QString clase = reader.option(QStringLiteral("--clase"), QStringLiteral("nomina"));
    const QString ayo = reader.option(QStringLiteral("--ayo"));
    const QString tipo = reader.option(QStringLiteral("--tipo"));
    const QString periodoDe = reader.option(QStringLiteral("--periodo-de"));
    const QString periodoA = reader.option(QStringLiteral("--periodo-a"));
    const bool lista = reader.flag(QStringLiteral("--lista"));
    const QString listaPdf = reader.option(QStringLiteral("--lista-pdf"));
    const QString recibo = reader.option(QStringLiteral("--recibo"));
    const QString empresa = reader.option(QStringLiteral("--empresa"));
    const QString periodo = reader.option(QStringLiteral("--periodo"));
    const QString pdf = reader.option(QStringLiteral("--pdf"));
    const bool enviar = reader.flag(QStringLiteral("--enviar"));
    const bool enviarTodos = reader.flag(QStringLiteral("--enviar-todos"));
    const bool soloPendientes = reader.flag(QStringLiteral("--solo-pendientes"));
    const QString cfdiXml = reader.option(QStringLiteral("--cfdi-xml"));
    const QString cfdiPdf = reader.option(QStringLiteral("--cfdi-pdf"));
    const bool enviarCfdi = reader.flag(QStringLiteral("--enviar-cfdi"));
    if (!reader.error().isEmpty())
        return Cli::usage(reader.error());
    if (!reader.leftovers().isEmpty())
        return Cli::usage(QStringLiteral("Argumento desconocido: ") + reader.leftovers().first());

    const QStringList clases{QStringLiteral("nomina"), QStringLiteral("aguinaldo"),
                             QStringLiteral("fondo"), QStringLiteral("otro")};
    const auto c = Cli::eleccion(QStringLiteral("--clase"), clase, clases);
    if (!c)
        return 2;
    for (const auto &[name, value] :
         {std::pair{"--ayo", ayo}, std::pair{"--tipo", tipo}, std::pair{"--periodo-de", periodoDe},
          std::pair{"--periodo-a", periodoA}, std::pair{"--recibo", recibo},
          std::pair{"--empresa", empresa}, std::pair{"--periodo", periodo}}) {
        if (!value.isEmpty() && !isNumber(value))
            return Cli::usage(
                QStringLiteral("%1 toma un número, no «%2».").arg(QLatin1String(name), value));
    }
    const int acciones = int(lista) + int(!listaPdf.isEmpty()) + int(!recibo.isEmpty()) +
                         int(enviarTodos) + int(enviarCfdi && recibo.isEmpty());
    if (acciones != 1)
        return Cli::usage(QStringLiteral("Indique una acción: --lista, --lista-pdf ARCHIVO, "
                                         "--enviar-todos, --enviar-cfdi o --recibo CODIGO "
                                         "--empresa N --periodo P."));
    if (enviar && (recibo.isEmpty() || !pdf.isEmpty()))
        return Cli::usage(QStringLiteral("--enviar se usa con --recibo y sin --pdf."));
    if (recibo.isEmpty() && (!cfdiXml.isEmpty() || !cfdiPdf.isEmpty()))
        return Cli::usage(QStringLiteral("--cfdi-xml y --cfdi-pdf solo se usan con --recibo."));
    if (int(!pdf.isEmpty()) + int(enviar) + int(!cfdiXml.isEmpty()) + int(!cfdiPdf.isEmpty()) +
            int(enviarCfdi) >
        1)
        return Cli::usage(QStringLiteral("Con --recibo, una sola de --pdf, --enviar, --cfdi-xml, "
                                         "--cfdi-pdf o --enviar-cfdi."));
    if (soloPendientes && !enviarTodos)
        return Cli::usage(QStringLiteral("--solo-pendientes se usa con --enviar-todos."));
    if (!recibo.isEmpty() && (empresa.isEmpty() || periodo.isEmpty()))
        return Cli::usage(QStringLiteral("--recibo necesita --empresa N y --periodo P."));
    if (recibo.isEmpty() && (!empresa.isEmpty() || !periodo.isEmpty() || !pdf.isEmpty()))
        return Cli::usage(
            QStringLiteral("--empresa, --periodo y --pdf solo se usan con --recibo."));

    if (!CliSesion::inicia(true, CliSesion::recibos(QStringLiteral("consultar los recibos"))))
        return CliSesion::codigoFallo();

    // A receipt's period is one of the range; without --periodo-de the range is that period.
    const std::optional<ParametrosRecibos> p =
        filtro(static_cast<Clase>(*c), ayo, tipo,
               periodoDe.isEmpty() && !periodo.isEmpty() ? periodo : periodoDe, periodoA);
    if (!p)
        return 1;
    const Recibos::Listado l = Recibos::cargarListado(*p);

    if (lista) {
        escribeLista(l);
        return 0;
    }
    if (enviarTodos) {
        if (l.vacio()) {
            Cli::err() << Recibos::mensajeSinRecibosEnviar() << Qt::endl;
            return 1;
        }
        QList<int> filas;
        for (int i = 0; i < l.filas.size(); ++i)
            filas << i;
        return enviaRecibos(l, filas, true, soloPendientes);
    }
    if (enviarCfdi && recibo.isEmpty()) {
        if (l.vacio()) {
            Cli::err() << Recibos::mensajeSinRecibosEnviar() << Qt::endl;
            return 1;
        }
        QList<int> filas;
        for (int i = 0; i < l.filas.size(); ++i)
            filas << i;
        return enviaRecibos(l, filas, true, false, Envio::Cfdi);
    }
    if (!listaPdf.isEmpty()) {
        const QString target = QDir(Paths::workDir()).absoluteFilePath(listaPdf);
        PdfFilePresenter presenter(target);
        ScopedReportPresenter scoped(&presenter);
        if (!Recibos::imprimeLista(l, 0) || !presenter.written())
            return 1;
        Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
        return 0;
    }

    int fila = -1;
    for (int i = 0; fila < 0 && i < l.filas.size(); ++i) {
        const Row &row = l.filas.at(i);
        if (row.value(Recibos::ColCodigo).toLongLong() == recibo.toLongLong() &&
            row.value(Recibos::ColEmpresa).toLongLong() == empresa.toLongLong() &&
            row.value(Recibos::ColPeriodo).toLongLong() == periodo.toLongLong())
            fila = i;
    }
    if (fila < 0) {
        Cli::err() << QStringLiteral("No hay recibo del código %1 de la empresa %2 en el periodo "
                                     "%3 de %4 %5 (recibos de %6).")
                          .arg(recibo, empresa, periodo, p->tipoNomina, p->ayo,
                               Recibos::nombreClase(p->clase))
                   << Qt::endl;
        return 1;
    }
    if (enviar)
        return enviaRecibos(l, {fila}, false, false);
    if (enviarCfdi)
        return enviaRecibos(l, {fila}, false, false, Envio::Cfdi);
    if (!cfdiXml.isEmpty() || !cfdiPdf.isEmpty()) {
        const bool xml = !cfdiXml.isEmpty();
        const QString target = QDir(Paths::workDir()).absoluteFilePath(xml ? cfdiXml : cfdiPdf);
        const Result<QString> written = Recibos::guardaCfdi(
            l, fila, xml ? Recibos::ParteCfdi::Xml : Recibos::ParteCfdi::Pdf, target);
        if (!written)
            return 1;
        Cli::out() << QDir::toNativeSeparators(*written) << Qt::endl;
        return 0;
    }
    if (pdf.isEmpty()) {
        // The file the mail attaches, under its own name in the working folder.
        const Result<QString> written = Recibos::exportaRecibo(l, fila);
        if (!written)
            return 1;
        Cli::out() << QDir::toNativeSeparators(*written) << Qt::endl;
        return 0;
    }
    const QString target = QDir(Paths::workDir()).absoluteFilePath(pdf);
    PdfFilePresenter presenter(target);
    ScopedReportPresenter scoped(&presenter);
    if (!Recibos::imprimeRecibo(l, fila) || !presenter.written())
        return 1;
    Cli::out() << QDir::toNativeSeparators(target) << Qt::endl;
    return 0;
}

} // namespace

void registraVerbosRecibosNomina()
{
    Cli::registraVerbo(
        {"recibos",
         "recibos [--clase nomina|aguinaldo|fondo|otro] [--ayo AAAA] [--tipo NN]\n"
         "                           [--periodo-de N] [--periodo-a N]\n"
         "                           (--lista | --lista-pdf ARCHIVO |\n"
         "                            --enviar-todos [--solo-pendientes] | --enviar-cfdi |\n"
         "                            --recibo CODIGO --empresa N --periodo P\n"
         "                            [--pdf ARCHIVO | --enviar | --cfdi-xml ARCHIVO |\n"
         "                             --cfdi-pdf ARCHIVO | --enviar-cfdi])\n"
         "                           los recibos de nómina de las empresas elegidas, como la\n"
         "                           carpeta \"Recibos de Nomina\": la lista en CSV, la lista en\n"
         "                           PDF o un recibo en PDF (sin --pdf, con el nombre del archivo\n"
         "                           que se envía por correo), o los envía por correo, uno o "
         "todos\n"
         "                           (una línea por recibo y un resumen; sale con 1 si alguno no\n"
         "                           se envió); cada recibo que el servidor acepta queda marcado\n"
         "                           como enviado en la base de datos y en EnvioRecibos.db, y\n"
         "                           --solo-pendientes deja fuera los ya enviados, tengan o no\n"
         "                           CFDI; --cfdi-xml y --cfdi-pdf\n"
         "                           escriben el XML o el PDF del CFDI del recibo (y lo marcan\n"
         "                           como descargado), --enviar-cfdi envía por correo los\n"
         "                           archivos CFDI de un recibo o de todos (--usuario con el\n"
         "                           permiso K1, y --empresas)",
         verbRecibos});
}
