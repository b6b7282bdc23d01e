/*
 * Wraps memo text into lines and drives the layout passes. wrapText splits the text into
 * paragraphs at '\n', keeps each paragraph whole when it fits or wrapping is off, and otherwise
 * fills lines greedily word by word, cutting words wider than the line. prepareReport runs one
 * Layout with a page count of -1 and, if that pass asks for it, a second Layout that is given the
 * first pass's page count.
 */
#include "output/report/ReportLayout.h"

#include "output/report/ReportLayoutPrivate.h"

#include <algorithm>

namespace Report {

using LayoutDetail::Layout;

QString wrapText(const QString &text, const QFontMetricsF &metrics, double width, bool wrap,
                 int *lineCount, bool *overflow)
{
    *lineCount = 0;
    *overflow = false;
    if (text.isEmpty())
        return QString();
    // Clamping to 1 keeps the fit tests and the character-cutting loop working with a positive
    // width, e.g. a width of 0 becomes 1.
    width = std::max(width, 1.0);
    QString out;
    out.reserve(text.size() + 8);
    const QList<QStringView> paragraphs = QStringView(text).split(QLatin1Char('\n'));
    for (qsizetype pi = 0; pi < paragraphs.size(); ++pi) {
        if (pi > 0)
            out += QLatin1Char('\n');
        const QStringView para = paragraphs[pi];
        // Every paragraph counts as a line, empty ones too, so "a\n\nb" yields a count of 3.
        ++*lineCount;
        if (para.isEmpty())
            continue;
        const QString paraText = para.toString();
        const double full = metrics.horizontalAdvance(paraText);
        // The 0.01 slack lets a text whose measured width lands a hair above the width still count
        // as fitting.
        if (full <= width + 0.01) {
            out += paraText;
            continue;
        }
        if (!wrap) {
            out += paraText;
            *overflow = true;
            continue;
        }
        // Greedy: as many words as fit; a word wider than the line is cut.
        QString line;
        double lineWidth = 0;
        const double space = metrics.horizontalAdvance(QLatin1Char(' '));
        // Trims trailing spaces, ends the line with a soft break and counts the line that follows.
        const auto flush = [&] {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out += line;
            out += kWrapBreak;
            ++*lineCount;
            line.clear();
            lineWidth = 0;
        };
        const QList<QStringView> words = para.split(QLatin1Char(' '));
        for (qsizetype wi = 0; wi < words.size(); ++wi) {
            const QString word = words[wi].toString();
            const double w = metrics.horizontalAdvance(word);
            // The first word on a line needs no space before it.
            const double need = line.isEmpty() ? w : lineWidth + space + w;
            if (need <= width + 0.01) {
                if (!line.isEmpty()) {
                    line += QLatin1Char(' ');
                    lineWidth += space;
                }
                line += word;
                lineWidth += w;
                continue;
            }
            if (!line.isEmpty())
                flush();
            if (w <= width + 0.01) {
                line = word;
                lineWidth = w;
                continue;
            }
            // Cut the long word where the line is full.
            QString rest = word;
            while (!rest.isEmpty()) {
                // Starting at one character means every cut moves forward, even when that one
                // character is wider than the line.
                qsizetype take = 1;
                while (take < rest.size() &&
                       metrics.horizontalAdvance(rest.left(take + 1)) <= width + 0.01)
                    ++take;
                // The remainder fits, so it stays open as the current line and later words may
                // join it.
                if (take >= rest.size()) {
                    line = rest;
                    lineWidth = metrics.horizontalAdvance(rest);
                    break;
                }
                if (metrics.horizontalAdvance(rest.left(take)) > width + 0.01)
                    *overflow = true; // not even one character fits
                line = rest.left(take);
                flush();
                rest = rest.mid(take);
            }
        }
        // The last line of the paragraph ends without a soft break.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line;
    }
    // A paragraph that was wrapped ended each line with kWrapBreak; the final
    // soft break before a flush of an empty line would leave an empty line.
    return out;
}

PreparedReport prepareReport(const ReportTemplate &report, const QList<ReportDataSet *> &dataSets,
                             const QList<TemplateVariable> &variables, LoadLog &log,
                             const QDateTime &now)
{
    Layout first(report, dataSets, variables, log, now, -1);
    PreparedReport prepared = first.run();
    // Both passes write to the same log; when there is a second pass, its result replaces the
    // first.
    if (first.needsSecondPass()) {
        Layout second(report, dataSets, variables, log, now, prepared.pageCount());
        prepared = second.run();
    }
    return prepared;
}

} // namespace Report
