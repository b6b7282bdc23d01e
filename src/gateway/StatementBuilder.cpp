/*
 * Turns a template with brace slots into a server text and a traced text in one left-to-right
 * pass. The chained setters gather arguments, secrets and optional session values, and only
 * build() reads them. build() copies each fixed character to both texts, and writes each slot's
 * value to the server text and, unless the value is secret, to the traced text. A quote character
 * of the template flips whether the slots that follow lie inside a literal. That decides whether a
 * value has its quotes doubled or must read as a number. Any failure returns an Error whose detail
 * is the template, and buildOrReport shows its message in a stop box.
 */
#include "gateway/StatementBuilder.h"

#include "core/AppData.h"
#include "core/Messages.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

StatementBuilder::StatementBuilder(QString templateText) : m_template(std::move(templateText)) {}

StatementBuilder &StatementBuilder::arg(const QString &name, const QVariant &value)
{
    // A later arg or secret of the same name replaces the value. A name once marked secret stays
    // in m_secrets even if arg is called with it afterwards.
    m_args.insert(name, value);
    return *this;
}

StatementBuilder &StatementBuilder::secret(const QString &name, const QVariant &value)
{
    m_args.insert(name, value);
    m_secrets.insert(name);
    return *this;
}

StatementBuilder &StatementBuilder::key(const QString &key)
{
    // Overrides the AppData value that build() would otherwise read at the {key} slot; an empty
    // string still counts as set.
    m_key = key;
    return *this;
}

StatementBuilder &StatementBuilder::company(const QString &company)
{
    m_company = company;
    return *this;
}

QString StatementBuilder::valueText(const QVariant &value)
{
    // An invalid or null value gives empty text, which outside quotes then fails the number check
    // in build().
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The C locale and the shortest form give a point as separator and no padding: 2.50
        // becomes "2.5" and 3.0 becomes "3".
        return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    case QMetaType::QDateTime:
        // Only the date part of a date-time is written; the time is dropped.
        return value.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    default:
        return value.toString();
    }
}

bool StatementBuilder::isNumberText(const QString &text)
{
    // Digits with an optional sign and an optional fraction that has digits on both sides of the
    // point, with blanks allowed around them. " -12.5 " matches; "1e3", ".5" and "12." do not.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

namespace {

Error slotError(const QString &message, const QString &templateText)
{
    return Error{message, templateText};
}

QString dateText(const QVariant &value, bool *ok)
{
    *ok = true;
    // Tried in order: a valid QDate or QDateTime, then eight digits that form a real date, then an
    // ISO date text. Anything else sets ok to false and returns empty text.
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    const QString text = value.toString().trimmed();
    static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
    // Eight digits that are no calendar date, such as a month 13, fall through to the ISO attempt,
    // which rejects them too.
    if (eight.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid())
        return text;
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso.toString(QStringLiteral("yyyyMMdd"));
    *ok = false;
    return QString();
}

} // namespace

Result<BuiltStatement> StatementBuilder::build() const
{
    BuiltStatement out;
    bool inQuotes = false;
    const QString &t = m_template;
    // One pass over the template; after each slot, i jumps to its closing brace.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c != QLatin1Char('{')) {
            // Only quote characters of the template flip the state; quotes inside substituted
            // values never do.
            if (c == QLatin1Char('\''))
                inQuotes = !inQuotes;
            out.text += c;
            out.traced += c;
            continue;
        }
        // The first closing brace after the opening one ends the slot, so a slot cannot hold a
        // brace. A missing closing brace stops the whole build.
        const qsizetype close = t.indexOf(QLatin1Char('}'), i);
        if (close < 0)
            return slotError(QStringLiteral("La plantilla de la consulta está incompleta."), t);
        const QString slot = t.mid(i + 1, close - i - 1);
        i = close;
        // The text after the first colon is the form; a slot without a colon has an empty form.
        const qsizetype colon = slot.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? slot : slot.left(colon);
        const QString form = colon < 0 ? QString() : slot.mid(colon + 1);

        QString value;
        bool secret = false;
        // key and company are session values. They ignore the arguments and honour only the trim
        // form; any other form is treated as none.
        if (name == QLatin1String("key") || name == QLatin1String("company")) {
            std::optional<QString> held;
            if (name == QLatin1String("key"))
                held = m_key ? m_key : appData().oLlaveTemporal;
            else
                held = m_company ? m_company : appData().oEmpresa;
            if (!held)
                return slotError(name == QLatin1String("key")
                                     ? QStringLiteral("No se han elegido empresas en esta sesión.")
                                     : QStringLiteral("No se ha elegido una empresa en esta sesión."),
                                 t);
            value = form == QLatin1String("trim") ? held->trimmed() : *held;
        } else {
            if (!m_args.contains(name))
                return slotError(QStringLiteral("Falta el valor «%1» de la consulta.").arg(name), t);
            const QVariant &arg = m_args.value(name);
            // Secrecy affects only the traced text; the server text always carries the real value.
            secret = m_secrets.contains(name);
            if (form.isEmpty()) {
                value = valueText(arg);
            } else if (form == QLatin1String("trim")) {
                value = valueText(arg).trimmed();
            } else if (form == QLatin1String("yyyymmdd")) {
                bool ok = false;
                value = dateText(arg, &ok);
                if (!ok)
                    return slotError(QStringLiteral("«%1» no es una fecha válida para «%2»; la "
                                                    "consulta no se envió.")
                                         .arg(valueText(arg), name),
                                     t);
            } else if (form == QLatin1String("ident")) {
                value = valueText(arg);
                // With Unicode properties, \w takes letters of any script, digits and underscore.
                // The empty string also matches.
                static const QRegularExpression ident(QStringLiteral("^[\\w]*$"),
                                                      QRegularExpression::UseUnicodePropertiesOption);
                if (!ident.match(value).hasMatch())
                    return slotError(QStringLiteral("«%1» no es un nombre válido para «%2»; la "
                                                    "consulta no se envió.")
                                         .arg(value, name),
                                     t);
            } else {
                return slotError(QStringLiteral("La plantilla de la consulta tiene un dato "
                                                "desconocido: {%1}.")
                                     .arg(slot),
                                 t);
            }
        }

        // Inside quotes, "it's" goes out as "it''s". Outside quotes, any form but ident must read
        // as a number, so {n} with "5 OR 1=1" stops the statement.
        if (inQuotes) {
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
        } else if (form != QLatin1String("ident") && !isNumberText(value)) {
            return slotError(QStringLiteral("«%1» no es un número válido para «%2»; la consulta "
                                            "no se envió.")
                                 .arg(value, name),
                             t);
        }
        out.text += value;
        // The traced text shows a secret as ***, but the quoting and number checks above ran on
        // the real value.
        out.traced += secret ? QStringLiteral("***") : value;
    }
    return out;
}

std::optional<BuiltStatement> buildOrReport(const StatementBuilder &builder)
{
    // The box shows only the message, not the template kept as detail.
    Result<BuiltStatement> built = builder.build();
    if (!built) {
        MsgStop(built.error().message);
        return std::nullopt;
    }
    return std::move(built).value();
}
