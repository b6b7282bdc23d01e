/*
 * Produces the SAT listing: for each distinct valid company RFC, it queries the employees of the
 * chosen movement, builds one Latin-1 record per employee and writes the file atomically, then
 * prints that company's listing with its own header. The salary indicator is decided on exact
 * decimal digits: exacto turns a database value into an Exacto, porEntero multiplies its digits
 * and comparaMagnitud compares two such numbers at different scales. Each company that gets no
 * file is collected with its reason, and one closing message reports the files written and the
 * companies left out.
 */
#include "folders/sat/Sat.h"

#include "app/mdlEmpresa.h"
#include "core/AppData.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/SaveFile.h"
#include "gateway/Modulos.h"
#include "gateway/TSQLQuery.h"
#include "gateway/mdlNomina.h"
#include "output/report/EncabezadoReporte.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <charconv>

namespace Sat {
namespace {

using Modulos::nomina;

// The movement's enum value, 1 or 2, is the movement type both listing procedures take.
int tipo(const ParametrosSat &p)
{
    return static_cast<int>(p.movimiento);
}

// A number as exact decimal digits: (negativo ? -1 : 1) × digitos × 10^-escala.
struct Exacto
{
    bool negativo = false;
    QByteArray digitos; // '0'-'9', at least one
    int escala = 0;     // never negative
};

// A salary column may be decimal with any scale, float, or text: each is read
// to the exact value it stands for. A double stands for the shortest decimal
// that reads back as it (what a float column holds, not its binary tail).
std::optional<Exacto> exacto(const QVariant &value)
{
    // A null salary gives no value, which indicadorIngreso turns into an empty indicator and
    // contenidoArchivo into an error.
    if (value.isNull())
        return std::nullopt;
    QString text;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Text may carry surrounding blanks from a padded column. Integer types need no trimming,
        // since their text is plain digits.
        text = value.toString().trimmed();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        text = value.toString();
        break;
    case QMetaType::Double:
    // std::to_chars with no precision writes the shortest text that reads back as the same value.
    // A float is formatted as a float, so 0.1f gives "0.1" and not the longer digits of its double
    // widening.
    case QMetaType::Float: {
        char buffer[64];
        const auto [end, error] =
            value.typeId() == QMetaType::Float
                ? std::to_chars(buffer, buffer + sizeof buffer, value.value<float>())
                : std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
        if (error != std::errc())
            return std::nullopt;
        text = QString::fromLatin1(buffer, end - buffer); // "inf" and "nan" are refused below
        break;
    }
    // Booleans, dates and any other types are not amounts.
    default:
        return std::nullopt;
    }
    // Plain digits with a sign, a point and a power of ten ("1.5e3"); no
    // grouping, no blanks inside. Bounded, so that no text makes work.
    static const QRegularExpression forma(
        QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,3}))?$"));
    // The length limit is checked together with the match, so any text longer than 64 characters
    // is refused whatever its form.
    const QRegularExpressionMatch m = forma.match(text);
    if (!m.hasMatch() || text.size() > 64)
        return std::nullopt;
    const QString entero = m.captured(2);
    const QString fraccion = m.captured(3);
    // A sign or a point alone, such as "-" or ".", matches the pattern but has no digit and is
    // refused.
    if (entero.isEmpty() && fraccion.isEmpty())
        return std::nullopt;
    Exacto e;
    e.negativo = m.captured(1) == QLatin1String("-");
    e.digitos = (entero + fraccion).toLatin1();
    // The exponent moves the decimal point. For "1.5e3": entero "1", fraccion "5", digitos "15",
    // escala 1 − 3 = −2, so two zeros are appended, giving "1500" at scale 0. For "7e-2": digitos
    // "7", escala 2, meaning 0.07.
    e.escala = int(fraccion.size()) - m.captured(4).toInt();
    if (e.escala < 0) {
        e.digitos.append(QByteArray(-e.escala, '0'));
        e.escala = 0;
    }
    return e;
}

QByteArray sinCerosIzquierda(QByteArray digitos)
{
    // Stops one short of the end, so an all-zero input such as "000" becomes "0" and never empty.
    qsizetype i = 0;
    while (i + 1 < digitos.size() && digitos.at(i) == '0')
        ++i;
    return digitos.mid(i);
}

// digitos × factor, both non-negative.
QByteArray porEntero(const QByteArray &digitos, int factor)
{
    QByteArray r;
    int acarreo = 0;
    // Schoolbook multiplication from the last digit, carrying the tens. For "250" × 365: 0 gives
    // '0' with carry 0; 5 gives 1825, so '5' with carry 182; 2 gives 730 + 182 = 912, so '2' with
    // carry 91. The loop below then prepends "91", giving "91250".
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int v = (digitos.at(i) - '0') * factor + acarreo;
        r.prepend(char('0' + v % 10));
        acarreo = v / 10;
    }
    for (; acarreo > 0; acarreo /= 10)
        r.prepend(char('0' + acarreo % 10));
    return sinCerosIzquierda(r);
}

// -1, 0, 1 for the magnitudes a × 10^-ea and b × 10^-eb.
int comparaMagnitud(QByteArray a, int ea, QByteArray b, int eb)
{
    // The number with the smaller scale gets zeros appended, so both become integers at the same
    // scale. For example, "91250" at scale 0 against "40000000" at scale 2 becomes "9125000"
    // against "40000000". Once leading zeros are gone, a longer string is larger, and equal
    // lengths compare digit by digit.
    if (ea < eb)
        a.append(QByteArray(eb - ea, '0'));
    else
        b.append(QByteArray(ea - eb, '0'));
    a = sinCerosIzquierda(a);
    b = sinCerosIzquierda(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Writes the file whole or leaves the one there as it was.
Result<void> escribe(const QString &archivo, const QByteArray &contenido)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. The byte count
    // is checked first so that a short write is never committed; an uncommitted QSaveFile is
    // discarded, leaving any earlier file untouched.
    QSaveFile file(archivo);
    if (!file.open(QIODevice::WriteOnly) || file.write(contenido) != contenido.size() ||
        !commitWhole(file))
        return Error{QStringLiteral("No se pudo escribir el archivo %1: %2.")
                         .arg(QDir::toNativeSeparators(archivo), file.errorString()),
                     archivo};
    return {};
}

} // namespace

QString plantillaListado()
{
    return QStringLiteral("ListadoSatPP.fr3");
}

QString nombreMovimiento(const ParametrosSat &p)
{
    return p.movimiento == ParametrosSat::Movimiento::EmpleadosActivos
               ? QStringLiteral("EMPLEADOS ACTIVOS")
               : QStringLiteral("ALTAS DEL MES");
}

QString tituloAtencion()
{
    return QStringLiteral("Atención!!!");
}

QString mensajeSinDatos()
{
    return QStringLiteral("El reporte no puede ser generado, no se encontro información.");
}

QString preguntaActivos()
{
    return QStringLiteral("Utilice esta opcion si no ha enviado esta informacion en todo el año");
}

QString tituloPregunta()
{
    return QStringLiteral("¿Desea Continuar?");
}

QString mensajeCancelado()
{
    return QStringLiteral("Proceso Cancelado");
}

QString mensajeSinInformacion()
{
    return QStringLiteral("No hay información a procesar.");
}

QString mensajeArchivos()
{
    return QStringLiteral("Se generaron los archivos: ");
}

bool rfcValido(const QString &rfc)
{
    // The letter class admits Ñ and &; lower case and any extra character fail the match.
    static const QRegularExpression forma(
        QStringLiteral("^[A-ZÑ&]{3,4}([0-9]{2})([0-9]{2})([0-9]{2})[A-Z0-9]{3}$"));
    const QRegularExpressionMatch m = forma.match(rfc);
    if (!m.hasMatch())
        return false;
    // The date of the RFC must exist in some century (29 February included).
    const int yy = m.captured(1).toInt();
    const int mm = m.captured(2).toInt();
    const int dd = m.captured(3).toInt();
    // The two-digit year is tried in both centuries, so a date part of 000229 passes through 2000,
    // a leap year. A date part of 010229 exists in neither century and fails.
    return QDate(1900 + yy, mm, dd).isValid() || QDate(2000 + yy, mm, dd).isValid();
}

QString indicadorIngreso(const QVariant &salarioDiario)
{
    const std::optional<Exacto> diario = exacto(salarioDiario);
    if (!diario)
        return QString();
    // The file carries no amount, only whether the base reaches the limit:
    // the product is compared exactly, whatever the salary's decimals.
    const QByteArray anual = porEntero(diario->digitos, 365);
    // The product keeps the salary's scale, and the limit is 40000000 at scale 2, that is
    // 400,000.00. A daily salary of 1095.89 gives 109589 × 365 = 39999985 at scale 2, which is
    // below the limit, so "2". A salary of 1095.90 gives 40000350, so "1". A negative salary
    // always gives "2".
    const bool llega = !diario->negativo && comparaMagnitud(anual, diario->escala,
                                                            QByteArrayLiteral("40000000"), 2) >= 0;
    return llega ? QStringLiteral("1") : QStringLiteral("2");
}

QString campo(const QVariant &value)
{
    QString text = value.toString();
    for (QChar &c : text) {
        // A pipe or a line break inside a value would otherwise split a field or a record of the
        // file.
        if (c == QLatin1Char('|') || c.category() == QChar::Other_Control ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

QString registro(const Row &row, const QString &rfc)
{
    // leftJustified with truncation both pads a short CURP and cuts a long one, so the field is
    // always 18 characters. The indicator does not go through campo, since it is only "1" or "2".
    return QStringList{
        campo(row.value(Curp)).leftJustified(18, QLatin1Char(' '), true),
        campo(row.value(Paterno)),
        campo(row.value(Materno)),
        campo(row.value(Nombres)),
        campo(row.value(FechaAlta)),
        indicadorIngreso(row.value(SalarioIntegrado)),
        campo(rfc),
    }
        .join(QLatin1Char('|'));
}

Result<QByteArray> contenidoArchivo(const RowSet &rows, const QString &rfc)
{
    QByteArray out;
    for (const Row &row : rows) {
        const QString codigo = row.value(Codigo).toString().trimmed();
        // The first employee whose salary is not a number fails the whole company, so no file is
        // built with a missing indicator.
        if (indicadorIngreso(row.value(SalarioIntegrado)).isEmpty())
            return Error{QStringLiteral("El salario diario integrado del empleado %1 («%2») no es "
                                        "un importe.")
                             .arg(codigo, row.value(SalarioIntegrado).toString()),
                         rfc};
        const QString linea = registro(row, rfc);
        for (const QChar c : linea) {
            // Any character above 0xFF is refused here, so toLatin1 below never has to replace a
            // character it cannot encode.
            if (c.unicode() > 0xFF)
                return Error{QStringLiteral("Los datos del empleado %1 llevan el carácter «%2», "
                                            "que el archivo del SAT no admite.")
                                 .arg(codigo, QString(c)),
                             rfc};
        }
        out += linea.toLatin1();
        out += "\r\n";
    }
    return out;
}

ReportVariables encabezadoEmpresa(const RowSet &empresas, const QVariant &empresa)
{
    for (const Row &row : empresas) {
        // Company numbers are compared as trimmed text, so a numeric column and a padded text
        // column still match.
        if (row.value(mdlEmpresa::Numero).toString().trimmed() != empresa.toString().trimmed())
            continue;
        const QString zunt = QStringLiteral("ZUNT");
        return {
            {zunt, QStringLiteral("Nombre.Empresa"),
             EncabezadoReporte::texto(row.value(mdlEmpresa::Nombre).toString().trimmed())},
            {zunt, QStringLiteral("RFC.Empresa"),
             EncabezadoReporte::texto(row.value(mdlEmpresa::RFC).toString().trimmed())},
            {zunt, QStringLiteral("REG_PAT.Empresa"),
             EncabezadoReporte::texto(
                 row.value(mdlEmpresa::RegistroPatronal).toString().trimmed())},
        };
    }
    // Reached only when no company has the number.
    return EncabezadoReporte::variables(EncabezadoReporte::Registro::RegPat,
                                        EncabezadoReporte::Blancos::Recortados);
}

Gateway::Rows carga(const ParametrosSat &p)
{
    return nomina().QuelvaroObtenListadoSAT2(tipo(p), QString());
}

Resultado generaArchivos(const ParametrosSat &p, const QDate &dia, Confirmacion confirmacion,
                         const std::function<void(const QString &archivo)> &escrito)
{
    Resultado resultado;
    const mdlNomina::Query rfcs = nomina().QuelvaroObtenRFC();
    // With no company RFC at all, nothing is written and the result is empty with completo false.
    if (!rfcs || rfcs->RecCount() == 0) {
        MsgStop(mensajeSinDatos(), tituloAtencion());
        return resultado;
    }
    // Only a listing of every active employee asks first, and only when the caller did not pass
    // Confirmado. A refusal closes the RFC query before returning.
    if (p.movimiento == ParametrosSat::Movimiento::EmpleadosActivos &&
        confirmacion == Confirmacion::Preguntar && !MsgYesNo(preguntaActivos(), tituloPregunta())) {
        MsgStop(mensajeCancelado(), tituloAtencion());
        rfcs->Close();
        return resultado;
    }

    // Each company's listing carries its own header.
    const RowSet empresas = mdlEmpresa().obtenListaEmpresas();
    const ReportVariables movimiento{{QStringLiteral("ZUNT"), QStringLiteral("Movimiento"),
                                      EncabezadoReporte::texto(nombreMovimiento(p))}};
    QStringList faltan;
    QSet<QString> vistos;
    for (const Row &fila : rfcs->allRows()) {
        const QString rfc = fila.value(0).toString().trimmed();
        const QVariant empresa = fila.value(1);
        const QString cual =
            QStringLiteral("La empresa %1 (RFC «%2»)").arg(empresa.toString().trimmed(), rfc);
        // An invalid RFC is recorded before the duplicate check, so each company that has one is
        // named in the closing message.
        if (!rfcValido(rfc)) {
            faltan.append(cual +
                          QStringLiteral(" no tiene un RFC válido; no se generó su archivo."));
            continue;
        }
        // Two companies under one RFC share its file, which holds both.
        if (vistos.contains(rfc))
            continue;
        vistos.insert(rfc);

        const mdlNomina::Query listado = nomina().QuelvaroObtenListadoSAT(tipo(p), rfc);
        if (!listado || listado->RecCount() == 0) {
            // A failed query and an empty one get different reasons, and the query is closed only
            // when it exists.
            faltan.append(cual + (listado.failed()
                                      ? QStringLiteral(": la consulta de sus empleados falló.")
                                      : QStringLiteral(" no tiene empleados que reportar.")));
            if (listado)
                listado->Close();
            continue;
        }
        const Result<QString> archivo = Paths::archivoSat(rfc, dia);
        Result<QByteArray> contenido = contenidoArchivo(listado->allRows(), rfc);
        Result<void> guardado;
        // The first failure wins, in order: no file name for the RFC, then content that cannot be
        // written, then the write itself.
        if (!archivo)
            guardado = archivo.error();
        else if (!contenido)
            guardado = contenido.error();
        else
            guardado = escribe(*archivo, *contenido);
        if (!guardado) {
            faltan.append(cual + QStringLiteral(": ") + guardado.error().message);
            listado->Close();
            continue;
        }
        // A file is recorded and announced only after it is fully written, and before its listing
        // is printed.
        resultado.archivos.append(*archivo);
        if (escrito)
            escrito(*archivo);
        // The cursor is put back on the first row before the listing reads the same query that
        // built the file.
        listado->GoTop();
        GeneraFastReports(plantillaListado(), std::nullopt, ReportSource(listado.get()), false,
                          encabezadoEmpresa(empresas, empresa) + movimiento);
        listado->Close();
    }
    rfcs->Close();

    QString lista;
    for (const QString &archivo : std::as_const(resultado.archivos))
        lista += QDir::toNativeSeparators(archivo) + QStringLiteral("\r\n");
    // completo holds only when no company was left out. A partial run shows the reasons first,
    // then the files that were written.
    resultado.completo = faltan.isEmpty();
    if (resultado.completo) {
        MsgInfo(mensajeArchivos() + QLatin1Char('\r') + lista, tituloAtencion());
        return resultado;
    }
    QString texto = mensajeSinInformacion() + QLatin1Char('\r') + faltan.join(QLatin1Char('\r'));
    if (!resultado.archivos.isEmpty())
        texto += QStringLiteral("\r\r") + mensajeArchivos() + QLatin1Char('\r') + lista;
    MsgStop(texto, tituloAtencion());
    return resultado;
}

} // namespace Sat
