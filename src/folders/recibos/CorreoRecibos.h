#pragma once

#include "core/Result.h"
#include "folders/recibos/Recibos.h"

#include <QString>
#include <QStringList>

#include <functional>

// Mailing payroll receipts, without widgets: each receipt is written afresh to
// its own PDF and mailed to the employee's address with the body of
// "./FormatoMail.txt". The page and quelvaro-cli call the same functions;
// messages go through the message sink.
namespace Recibos {

// What the mailing of one folder has done so far. The lists grow for the life
// of the folder; each entry is one lineaConfirmado() line, and a receipt not
// sent carries its reason after " Motivo:".
struct Entregas
{
    QStringList enviados;
    QStringList noEnviados;
};

// "Fecha:yyyymmdd Codigo:C Nomina:name Mail:address\n".
QString lineaConfirmado(const QString &codigo, const QString &nombre, const QString &mail);

// The mail body of row fila: the template with its placeholders replaced
// (<NombreEmpresa>, <PeriodoInicial>, <PeriodoFinal>, <TipoNomina>, <AutorMail>,
// <PuestoAutor>), with the sender's name and position given.
QString textoMail(const QString &plantilla, const Listado &l, int fila, const QString &autor,
                  const QString &puesto);

// The results file ".\RecibosEnviados.rtf" in the working folder.
QString archivoResultados();
// Writes both lists to it (sections ENVIADOS and NO-ENVIADOS, key Lista),
// replacing it whole; false when it could not be written.
bool guardaLista(const Entregas &e);

// The outcome of mailing one receipt.
struct Envio
{
    bool enviado = false;
    QString motivo;       // why it was not sent; empty when it was
    bool marcado = false; // the database took the mark "enviado"
};

// Records the receipt of row fila as not sent, with its reason, in e.
Envio anotaNoEnviado(Entregas &e, const Row &row, const QString &motivo);

// Mails the receipt of row fila and records it in e. Nothing is sent without a
// freshly written PDF, an address and complete mail settings. Once the server
// has accepted the message the receipt gets the mark "enviado" in the database
// (ModificaQuelvaroMarcasRecibos); a mark refused is told with
// mensajeErrorMarca(), and the mail still counts as sent.
Envio enviaRecibo(const Listado &l, int fila, Entregas &e);

// Whether a receipt of the list was mailed before, as the database's marks
// say. The marks belong to the receipt's CFDI: a receipt without one has none,
// so it is never taken as sent.
enum class MarcaEnvio { Pendiente, Enviado, SinCfdi };

// The mark of every row of the list, in its order (one query per payroll and
// period of the list). The error when the marks could not be read; its message
// has been shown.
Result<QList<MarcaEnvio>> marcasEnvio(const Listado &l);

// Which receipts a group mailing takes: all of them, or only those the
// database does not mark as sent.
enum class Seleccion { Todos, Pendientes };

// Called before each message with its number (from 1), the count and the
// employee, as it is handed to the sender (a few messages may still be on
// their way); returning false stops the run there: that one and the rest are
// not sent.
using Progreso = std::function<bool(int n, int total, const QString &empleado)>;

struct ResumenEnvio
{
    int enviados = 0;
    int noEnviados = 0;
    int yaEnviados = 0; // left out: marked as sent before the run
    bool cancelado = false;
    // "Enviados: 3, no enviados: 1." and, when some were left out, " Ya
    // enviados antes: 5."; " Envío cancelado." after a cancelled run.
    QString texto() const;
};

// Called with each receipt's outcome, in the order of the rows, once it is known.
using AlEnviar = std::function<void(int fila, const Envio &envio)>;

// The mailing itself, asking and telling nothing: rows filas of the list in
// that order. The receipts are written a few at a time while the sender's
// thread mails the ones before over one connection; each outcome is taken in
// order with its mark (so a cancelled or broken run leaves the marks true to
// what was sent), and the results file is rewritten as outcomes come in (at
// most five times a second) and whole at the end, also of a cancelled run.
ResumenEnvio enviaFilas(const Listado &l, const QList<int> &filas, Entregas &e,
                        const Progreso &progreso = {}, const AlEnviar &alEnviar = {});

// "Envia Mail Seleccionado": mails row fila and says "Recibo enviado." only
// when the server took it, otherwise why not.
bool enviaUno(const Listado &l, int fila, Entregas &e);

// "Enviar Mail a Todos": every receipt of the list, or only the pending ones,
// mailed with enviaFilas, so that a second run with Seleccion::Pendientes
// mails only the rest. Shows the not-sent list, or that all were sent, and a
// summary. Nothing is sent when the marks could not be read for a
// pending-only run.
ResumenEnvio enviaTodos(const Listado &l, Entregas &e, const Progreso &progreso = {},
                        Seleccion seleccion = Seleccion::Todos);

// Messages, exactly as the folder shows them.
QString mensajeSinRecibosEnviar(); // "No existen recibos para enviar"
QString mensajeSinFormato();       // FormatoMail.txt missing
QString mensajeSinConfiguracion(); // "Faltan datos de configuración del mail de envío"
QString mensajeErrorMarca();       // "Error al actualizar las marcar del recibo"

} // namespace Recibos
