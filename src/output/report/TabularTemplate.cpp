/*
 * Builds a tabular report template from bound data sets. analyseFields samples rows of a set to
 * decide, per field, whether it is numeric, has fractions, deserves a total and how many
 * characters it needs. makeTabularTemplate turns those findings into bands: a title with the
 * company lines it finds among the variables, then for each set a repeated column header, a data
 * band and a footer with totals and a record count, and finally a page footer with print time and
 * page numbers. Sampling moves the data set's cursor and leaves it on the first row again.
 */
#include "output/report/TabularTemplate.h"

#include "output/report/ReportValue.h"

#include <QRegularExpression>

#include <cmath>

namespace Report {

namespace {

constexpr int kFontPx = 12;
// A column's natural width is max(4, chars) times this plus 8 pixels of padding, before all
// columns are scaled to the printable width.
constexpr double kCharPx = 6.6; // average width of a character of the column font
constexpr double kRowHeight = 18;

// Only integer and floating storage types count; a number held as text is treated as another kind,
// and one such value makes the whole column non-numeric.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Whole numbers in a column named like a key (codigo, clave, año, periodo …)
// are not amounts: a total of them means nothing.
bool namesAKey(const QString &caption)
{
    static const QStringList prefixes = {"cod",     "cód",  "clave", "num",     "núm",
                                         "empresa", "ano",  "año",   "ayo",     "periodo",
                                         "mes",     "tipo", "folio", "registro"};
    // Lower-cased and split on every run of non-letters: "Codigo empleado" gives "codigo" and
    // "empleado", and "codigo" starts with "cod", so the column is a key; "Importe neto" matches
    // nothing.
    const QStringList tokens = caption.toLower().split(
        QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
    for (const QString &t : tokens) {
        // These two must match a whole token, so that "Nombre" or "Identificador" are not taken as
        // keys by prefix.
        if (t == QLatin1String("id") || t == QLatin1String("no"))
            return true;
        for (const QString &p : prefixes) {
            if (t.startsWith(p))
                return true;
        }
    }
    return false;
}

// Every cell of the template starts from this: 12-pixel font, centred vertically, 4 pixels of
// horizontal gap; callers then change font, alignment, fill or frame.
ReportObject memoObject(const QString &name, const QRectF &rect, const QString &text)
{
    ReportObject o;
    o.kind = ReportObject::Kind::Memo;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.font.pixelHeight = kFontPx;
    o.vAlign = VAlign::Center;
    o.gapX = 4; // a number against the next column's text needs air
    return o;
}

QString fieldRef(const QString &dataSet, const QString &field)
{
    // For set Datos and field importe.003 this gives Datos."importe.003".
    return QStringLiteral("%1.\"%2\"").arg(dataSet, field);
}

} // namespace

QString fieldCaption(const QString &field)
{
    QString base = field;
    // Strips a trailing dot plus three digits: "salario__diario.012" becomes "salario__diario",
    // then "salario  diario", and simplified() leaves "Salario diario" after capitalising.
    static const QRegularExpression position(QStringLiteral("\\.\\d{3}$"));
    base.remove(position);
    base.replace(QLatin1Char('_'), QLatin1Char(' '));
    base = base.simplified();
    // A name that is only a suffix, such as ".003", ends empty and is returned as it is.
    if (!base.isEmpty())
        base[0] = base[0].toUpper();
    return base;
}

QList<FieldInfo> analyseFields(ReportDataSet &dataSet, int sampleRows)
{
    QList<FieldInfo> infos;
    const QStringList fields = dataSet.fields();
    // These flags are indexed like fields, and infos is filled in the same order, so index i names
    // the same field in all four lists.
    QList<bool> sawNumber(fields.size(), false);
    QList<bool> sawOther(fields.size(), false);
    QList<bool> sawFraction(fields.size(), false);
    for (const QString &f : fields) {
        FieldInfo info;
        info.name = f;
        info.caption = fieldCaption(f);
        // The caption sets the starting width, with at least 4 characters; samples can only widen
        // it.
        info.chars = std::max(4, static_cast<int>(info.caption.size()));
        infos.append(info);
    }
    // Sampling always starts at the first row, wherever the caller left the cursor.
    dataSet.first();
    for (int row = 0; row < sampleRows && !dataSet.eof(); ++row) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = dataSet.value(i);
            // Null values say nothing about type: a column whose sampled values are all null ends
            // neither numeric nor with a fraction.
            if (v.isNull() || !v.isValid())
                continue;
            const Value value = Value::fromVariant(v);
            // Measured on the same text a memo shows without a display format.
            int length = static_cast<int>(value.toText().trimmed().size());
            if (isNumber(v)) {
                sawNumber[i] = true;
                const Number n = value.toNumber();
                if (!n.isInteger())
                    sawFraction[i] = true;
                // Room for separators and decimals: a sample of 8 characters gets 8/3 + 3 = 5
                // more, 13 in all.
                length += length / 3 + 3; // grouping and decimals
            } else {
                sawOther[i] = true;
            }
            infos[i].chars = std::max(infos[i].chars, length);
        }
        dataSet.next();
    }
    // Rewound again so that the caller reads the set from its first row.
    dataSet.first();
    for (int i = 0; i < infos.size(); ++i) {
        // Numeric only when every non-null sample was a number; a single text value makes it a
        // text column.
        infos[i].numeric = sawNumber[i] && !sawOther[i];
        infos[i].decimals = sawFraction[i];
        // A total for fractional columns always, and for whole-number columns unless the caption
        // names a key: "Codigo" with values 1, 2, 3 gets no total, "Codigo" with 1.5 gets one.
        infos[i].total = infos[i].numeric && (infos[i].decimals || !namesAKey(infos[i].caption));
        // Capped at 40 characters so that one long text cannot take the whole page before scaling.
        infos[i].chars = std::min(infos[i].chars, 40);
    }
    return infos;
}

ReportTemplate makeTabularTemplate(const QList<ReportDataSet *> &dataSets,
                                   const QList<TemplateVariable> &variables,
                                   const TabularOptions &options)
{
    ReportTemplate t;
    Page page;
    page.name = QStringLiteral("Page1");
    page.paperSize = 1; // letter, the paper of the payroll offices
    page.paperWidth = options.landscape ? 279.4 : 215.9;
    page.paperHeight = options.landscape ? 215.9 : 279.4;
    page.landscape = options.landscape;
    // The printable width; every column, heading and footer cell is laid out within it.
    const double width = page.printableRect().width();

    // Title, and the company lines the program passed.
    Band title;
    title.kind = Band::Kind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.top = 0;
    double y = 0;
    // Full-width heading; an empty title option gives "Reporte".
    ReportObject heading =
        memoObject(QStringLiteral("Titulo"), QRectF(0, y, width, 24),
                   options.title.isEmpty() ? QStringLiteral("Reporte") : options.title);
    heading.font.pixelHeight = 16;
    heading.font.style = 1;
    heading.hAlign = HAlign::Center;
    title.objects.append(heading);
    y += 26;
    // Each company line is looked up by variable name, case-insensitively, and shown with its
    // prefix.
    const struct
    {
        const char *name;
        const char *prefix;
    } companyLines[] = {
        {"Nombre.Empresa", ""}, {"RFC.Empresa", "RFC: "}, {"RP.Empresa", "Registro patronal: "}};
    // Only the first matching variable is used per line; a line with no matching variable leaves
    // no gap, because y advances only when a memo is added.
    for (const auto &line : companyLines) {
        for (const TemplateVariable &v : variables) {
            if (v.name.compare(QLatin1String(line.name), Qt::CaseInsensitive) != 0)
                continue;
            // A variable without a category is written as <name>, otherwise as category."name".
            const QString ref = v.category.isEmpty()
                                    ? QStringLiteral("<%1>").arg(v.name)
                                    : QStringLiteral("%1.\"%2\"").arg(v.category, v.name);
            ReportObject m = memoObject(QStringLiteral("Empresa%1").arg(title.objects.size()),
                                        QRectF(0, y, width, kRowHeight),
                                        QString::fromUtf8(line.prefix) + QLatin1Char('[') + ref +
                                            QLatin1Char(']'));
            m.hAlign = HAlign::Center;
            // The line without a prefix, the company name, is bold.
            if (*line.prefix == '\0')
                m.font.style = 1;
            title.objects.append(m);
            y += kRowHeight;
            break;
        }
    }
    // With all three company lines: 26 + 3 × 18 + 8 = 88.
    title.height = y + 8;
    page.bands.append(title);

    int number = 0;
    for (ReportDataSet *ds : dataSets) {
        ++number;
        QList<FieldInfo> fields;
        // Exclusions are keyed as set name, a dot and field name, e.g. "Datos.importe.003".
        for (const FieldInfo &f : analyseFields(*ds)) {
            if (!options.excluded.contains(ds->name() + QLatin1Char('.') + f.name))
                fields.append(f);
        }
        // A set with every field excluded gets no bands and is not listed in the template's data
        // sets.
        if (fields.isEmpty())
            continue;
        t.dataSets.append(ds->name());
        QList<double> widths;
        double total = 0;
        for (const FieldInfo &f : fields) {
            // Example: natural widths 100 and 300 on a 200-wide page become 50 and 150; floor
            // keeps the sum within the width.
            widths.append(std::max(4, f.chars) * kCharPx + 8);
            total += widths.last();
        }
        // The columns share the printable width: narrowed to fit, or widened
        // to fill it so that the table reads across the page.
        for (double &w : widths)
            w = std::floor(w * width / total);
        const QString dataBand = QStringLiteral("MasterData%1").arg(number);
        // Set n gets header at 100n, data at 100n + 30 and footer at 100n + 60, so its bands stay
        // in that order after the previous set's, between the title at 0 and the page footer at
        // 100000.
        const double top = 100.0 * number;

        Band header;
        header.kind = Band::Kind::Header;
        header.name = QStringLiteral("Header%1").arg(number);
        header.top = top;
        // Column headings repeat at the top of each new page.
        header.reprintOnNewPage = true;
        double hy = 0;
        // With several sets, the set's name goes above its headings and pushes them down by 26.
        if (dataSets.size() > 1) {
            ReportObject caption = memoObject(QStringLiteral("Conjunto%1").arg(number),
                                              QRectF(0, 4, width, kRowHeight), ds->name());
            caption.font.style = 1;
            header.objects.append(caption);
            hy = 26;
        }
        Band data;
        data.kind = Band::Kind::MasterData;
        data.name = dataBand;
        data.top = top + 30;
        data.height = kRowHeight;
        data.dataSet = ds->name();
        // Together with ActualHeight on the cells, long texts can make the row grow.
        data.stretched = true;
        Band footer;
        footer.kind = Band::Kind::Footer;
        footer.name = QStringLiteral("Footer%1").arg(number);
        footer.top = top + 60;
        footer.height = kRowHeight + 10;

        double x = 0;
        bool labelled = false;
        for (int i = 0; i < fields.size(); ++i) {
            const FieldInfo &f = fields[i];
            // For set 1, column 3 the suffix is "1_3"; names stay unique across sets.
            const QString suffix = QStringLiteral("%1_%2").arg(number).arg(i + 1);
            const QRectF cell(x, 0, widths[i], kRowHeight);
            DisplayFormat format;
            // Fractional columns show two decimals and totalled whole columns get grouping; key
            // columns keep no format, so a code like 12345 prints without a separator.
            if (f.numeric && (f.decimals || f.total)) {
                format.kind = DisplayFormat::Kind::Numeric;
                format.formatStr =
                    f.decimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
            }
            ReportObject h =
                memoObject(QStringLiteral("Enc") + suffix, cell.translated(0, hy), f.caption);
            h.font.style = 1;
            h.fill = QColor(0xE8, 0xE8, 0xE8);
            h.frame.sides = FrameSpec::Top | FrameSpec::Bottom;
            h.hAlign = f.numeric ? HAlign::Right : HAlign::Left;
            header.objects.append(h);

            ReportObject d =
                memoObject(QStringLiteral("Dato") + suffix, cell,
                           QLatin1Char('[') + fieldRef(ds->name(), f.name) + QLatin1Char(']'));
            d.hAlign = f.numeric ? HAlign::Right : HAlign::Left;
            d.displayFormat = format;
            d.stretchMode = StretchMode::ActualHeight;
            data.objects.append(d);

            // For set Datos, field importe.003 the text is
            // [SUM(<Datos."importe.003">,MasterData1)], summing over this set's data band.
            if (f.total) {
                ReportObject s = memoObject(
                    QStringLiteral("Total") + suffix, cell.translated(0, 4),
                    QStringLiteral("[SUM(<%1>,%2)]").arg(fieldRef(ds->name(), f.name), dataBand));
                s.hAlign = HAlign::Right;
                s.font.style = 1;
                s.frame.sides = FrameSpec::Top;
                s.displayFormat = format;
                footer.objects.append(s);
            } else if (!labelled) {
                // The label takes the room up to the next total.
                double room = widths[i];
                // Example: text, text, total columns put the label at the first column with the
                // widths of the first two; the label is added once per set, at the first non-total
                // column.
                for (int k = i + 1; k < fields.size() && !fields[k].total; ++k)
                    room += widths[k];
                ReportObject s =
                    memoObject(QStringLiteral("Registros") + suffix, QRectF(x, 4, room, kRowHeight),
                               QStringLiteral("Total ([COUNT(%1)] registros)").arg(dataBand));
                s.font.style = 1;
                s.wordWrap = false;
                footer.objects.append(s);
                labelled = true;
            }
            x += widths[i];
        }
        // 20 without a set caption, 46 with one.
        header.height = hy + kRowHeight + 2;
        page.bands.append(header);
        page.bands.append(data);
        page.bands.append(footer);
    }

    Band pageFooter;
    pageFooter.kind = Band::Kind::PageFooter;
    pageFooter.name = QStringLiteral("PageFooter1");
    // Placed after every set's bands, whose tops never reach 100000 for any realistic number of
    // sets.
    pageFooter.top = 100000;
    pageFooter.height = 22;
    ReportObject printed =
        memoObject(QStringLiteral("Impreso"), QRectF(0, 4, width / 2, kRowHeight),
                   QStringLiteral("Impreso el [FormatDateTime('dd/mm/yyyy hh:nn', Now)]"));
    printed.font.pixelHeight = 10;
    ReportObject pages =
        memoObject(QStringLiteral("Paginas"), QRectF(width / 2, 4, width / 2, kRowHeight),
                   QStringLiteral("Página [Page#] de [TotalPages#]"));
    pages.font.pixelHeight = 10;
    pages.hAlign = HAlign::Right;
    pageFooter.objects = {printed, pages};
    page.bands.append(pageFooter);

    t.pages.append(page);
    return t;
}

} // namespace Report
