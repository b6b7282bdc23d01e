#pragma once

// The executive summaries' PDFs read back as text, and their tables: the
// figures of each month's (or each place's) line added column by column, and
// the figures of the table's "Total" line.

#include "support/PdfText.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ResumenTexto {

// A printed figure in hundredths ("1,234.50" or "1,234").
inline qint64 hundredths(QString figure)
{
    figure.remove(QLatin1Char(','));
    const QStringList parts = figure.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 +
           parts.value(1).leftJustified(2, QLatin1Char('0')).toLongLong();
}

// Each table of the text: the figures of its month lines added column by
// column, and the figures of its "Total" line. Tables whose footer is the
// month's close are left out.
struct Tabla
{
    QList<qint64> sumas;
    QList<qint64> total;
    int meses = 0;
};

inline QList<Tabla> tablas(const QString &text)
{
    static const QRegularExpression mes(QStringLiteral(
        "^(Enero|Febrero|Marzo|Abril|Mayo|Junio|Julio|Agosto|Septiembre|Octubre|Noviembre|"
        "Diciembre)\\s"));
    static const QRegularExpression lugar(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+[A-Z]"));
    static const QRegularExpression cifra(QStringLiteral("(?<=\\s)[\\d,]+(\\.\\d\\d)?(?=\\s|$)"));
    QList<Tabla> out;
    Tabla actual;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Al cierre de "))) {
            actual = Tabla();
            continue;
        }
        // A month's line, or a place of a top-10 list ("  1   2 USUARIO …").
        const bool esMes = mes.match(line).hasMatch() || lugar.match(line).hasMatch();
        const bool esTotal = line.startsWith(QLatin1String("Total "));
        if (!esMes && !esTotal)
            continue;
        QList<qint64> figuras;
        // The last figures of the line, right to left: the summed columns end every line.
        for (auto it = cifra.globalMatch(line); it.hasNext();)
            figuras.append(hundredths(it.next().captured(0)));
        if (esMes) {
            ++actual.meses;
            if (actual.sumas.size() < figuras.size())
                actual.sumas.resize(figuras.size());
            for (int i = 0; i < figuras.size(); ++i)
                actual.sumas[i] += figuras.at(i);
            continue;
        }
        actual.total = figuras;
        out.append(actual);
        actual = Tabla();
    }
    return out;
}

} // namespace ResumenTexto
