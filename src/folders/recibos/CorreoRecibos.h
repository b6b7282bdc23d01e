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
    QString motivo; // why it was not sent; empty when it was
};

// Records the receipt of row fila as not sent, with its reason, in e.
Envio anotaNoEnviado(Entregas &e, const Row &row, const QString &motivo);

// Mails the receipt of row fila and records it in e. Nothing is sent without a
// freshly written PDF, an address and complete mail settings.
Envio enviaRecibo(const Listado &l, int fila, Entregas &e);

// Called before each message with its number (from 1), the count and the
// employee; returning false stops the run there.
using Progreso = std::function<bool(int n, int total, const QString &empleado)>;

struct ResumenEnvio
{
    int enviados = 0;
    int noEnviados = 0;
    bool cancelado = false;
    QString texto() const;
};

// "Envia Mail Seleccionado": mails row fila and says "Recibo enviado." only
// when the server took it, otherwise why not.
bool enviaUno(const Listado &l, int fila, Entregas &e);

// "Enviar Mail a Todos": every receipt of the list, in order. The results file
// is rewritten after each message, so a cancelled or broken run leaves it true
// to what was sent. Shows the not-sent list, or that all were sent, and a
// summary.
ResumenEnvio enviaTodos(const Listado &l, Entregas &e, const Progreso &progreso = {});

// Messages, exactly as the folder shows them.
QString mensajeSinRecibosEnviar(); // "No existen recibos para enviar"
QString mensajeSinFormato();       // FormatoMail.txt missing
QString mensajeSinConfiguracion(); // "Faltan datos de configuración del mail de envío"

} // namespace Recibos
