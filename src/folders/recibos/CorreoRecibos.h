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

// "Fecha:yyyymmdd Codigo:C Nomina:name Mail:address\n", each value on one line
// (a line break in it becomes a blank).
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
// has accepted the message the receipt is written in our record (RegistroEnvios)
// and gets the mark "enviado" in the database (ModificaQuelvaroMarcasRecibos);
// a mark refused is told with mensajeErrorMarca(), and the mail still counts
// as sent. The receipt's PDF is removed once the message has been handed over.
Envio enviaRecibo(const Listado &l, int fila, Entregas &e);

// Whether a receipt of the list was mailed before, as the database's marks
// and our own record (RegistroEnvios) say. The database's marks belong to the
// receipt's CFDI; a receipt without one is sent when our record has it, and
// SinCfdi otherwise.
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

// The mailing itself: rows filas of the list in that order. The receipts are
// written a few at a time while the sender's thread mails the ones before over
// one connection; that thread writes each outcome's send log line and our
// record of each receipt that went the moment the server answers (so a run
// killed outright leaves unrecorded at most the message on its way), and
// removes the receipt's PDF. Each outcome is then taken in order with its mark,
// and the results file is rewritten as outcomes come in (at most five times a
// second) and whole at the end, also of a cancelled run. Nothing goes when our
// record cannot be opened, or when RECIBOCLAVE names no column of the receipts
// (told once).
ResumenEnvio enviaFilas(const Listado &l, const QList<int> &filas, Entregas &e,
                        const Progreso &progreso = {}, const AlEnviar &alEnviar = {});

// "Envia Mail Seleccionado": mails row fila and says "Recibo enviado." only
// when the server took it, otherwise why not.
bool enviaUno(const Listado &l, int fila, Entregas &e);

// "Enviar Mail a Todos": every receipt of the list, or only the pending ones,
// mailed with enviaFilas, so that a second run with Seleccion::Pendientes
// mails only the rest. Shows the not-sent list, or that all were sent, and a
// summary. Nothing is sent when the marks could not be read for a
// pending-only run, or when another mailing of the same list is running in
// this working folder (BloqueoEnvio: mensajeEnvioEnCurso()).
ResumenEnvio enviaTodos(const Listado &l, Entregas &e, const Progreso &progreso = {},
                        Seleccion seleccion = Seleccion::Todos);

// Messages, exactly as the folder shows them.
QString mensajeSinRecibosEnviar(); // "No existen recibos para enviar"
QString mensajeSinFormato();       // FormatoMail.txt missing
QString mensajeSinConfiguracion(); // "Faltan datos de configuración del mail de envío"
QString mensajeErrorMarca();       // "Error al actualizar las marcar del recibo"

} // namespace Recibos
