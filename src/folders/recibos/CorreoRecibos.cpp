#include "folders/recibos/CorreoRecibos.h"

#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/SaveFile.h"
#include "folders/recibos/PdfProtegido.h"
#include "gateway/mdlData.h"
#include "gateway/mdlNomina.h"
#include "output/mail/FormatoMail.h"
#include "output/mail/TEnviaMail.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>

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

} // namespace

Envio anotaNoEnviado(Entregas &e, const Row &row, const QString &motivo)
{
    QString linea = lineaConfirmado(texto(row, ColCodigo), row.value(ColNombre).toString(),
                                    row.value(ColMail).toString());
    linea.insert(linea.size() - 1, QStringLiteral(" Motivo:") + motivo);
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
    return QStringLiteral("Fecha:%1 Codigo:%2 Nomina:%3 Mail:%4\n")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), codigo, nombre, mail);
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
    const QString codigo = texto(row, ColCodigo);
    if (row.value(ColMail).isNull())
        return noEnviado(
            e, row,
            QStringLiteral("El empleado %1 no tiene registrado su correo electronico").arg(codigo));
    const QString mail = texto(row, ColMail);
    if (mail.isEmpty() || mail == QLatin1String("NIL"))
        return noEnviado(e, row, QStringLiteral("sin correo electronico"));
    if (!FormatoMail::exists())
        return noEnviado(e, row, mensajeSinFormato());

    TEnviaMail sender;
    if (!sender.CargaConfiguracionMail() || !sender.ValidaDatosServidor())
        return noEnviado(e, row, mensajeSinConfiguracion());
    const Result<QString> pdf = exportaRecibo(l, fila);
    if (!pdf)
        return noEnviado(e, row, pdf.error().message);

    sender.titulo = QStringLiteral("Recibo de Nomina");
    sender.correoDeEmpleado = mail;
    sender.TextoMail =
        textoMail(FormatoMail::read(), l, fila, sender.NombreMail, sender.PuestoMail);
    const Proteccion proteccion = proteccionRecibos();
    if (proteccion.activa)
        sender.TextoMail += avisoProteccion(proteccion);
    sender.AddAttach(*pdf);
    if (!sender.EnviaMail())
        return noEnviado(e, row, sender.ultimoError());
    e.enviados.append(
        lineaConfirmado(codigo, row.value(ColNombre).toString(), row.value(ColMail).toString()));
    return {true, QString(), marcaEnviado(l, fila)};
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
    const int total = int(filas.size());
    const qsizetype antes = e.noEnviados.size();
    for (int n = 0; n < total; ++n) {
        const int fila = filas.at(n);
        if (progreso && !progreso(n + 1, total, texto(l.filas.at(fila), ColNombre))) {
            resumen.cancelado = true;
            break;
        }
        if (enviaRecibo(l, fila, e).enviado)
            ++resumen.enviados;
        else
            ++resumen.noEnviados;
        escribeResultados(e);
    }
    if (resumen.cancelado || total == 0)
        escribeResultados(e);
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
