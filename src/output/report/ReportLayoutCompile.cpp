/*
 * Turns the loaded template into the compiled layout used when printing. compile makes a
 * CompiledBand per band and marks pages reached through subreports. For each page it links child
 * bands, sorts the bands by top and groups them into levels with buildLevels, and only then
 * compiles band expressions and objects. It then links chart collectors, sizes aggregate and
 * collector state, compiles template variables and flags bands that show the page number. Text and
 * box looks are shared through addTextLook and addBoxLook, and choosePaper can replace each page's
 * paper from two variables.
 */
#include "output/report/ReportLayoutPrivate.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace Report::LayoutDetail {

namespace {

// Trims the text and removes the brackets only when the whole text is one bracketed expression.
// For example, [a + b] gives a + b, while [a] and [b] splits into more than one part and comes
// back only trimmed.
QString stripBrackets(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        const QList<TextPart> parts = splitText(t);
        if (parts.size() == 1 && parts.first().isExpression)
            return parts.first().text;
    }
    return t;
}

// Recursive search for a TotalPages system node anywhere in the tree, skipping null arguments.
bool containsTotalPages(const ExprNode &node)
{
    if (node.kind == ExprNode::Kind::System &&
        static_cast<SystemValue>(node.code) == SystemValue::TotalPages)
        return true;
    for (const auto &a : node.args) {
        if (a && containsTotalPages(*a))
            return true;
    }
    return false;
}

} // namespace

// ---- compiling ------------------------------------------------------------------------

void Layout::compile()
{
    // Page names are matched ignoring case when subreports name their targets.
    QHash<QString, int> pageByName;
    for (int i = 0; i < m_report.pages.size(); ++i)
        pageByName.insert(m_report.pages[i].name.toLower(), i);
    m_pages.resize(static_cast<size_t>(m_report.pages.size()));

    std::vector<std::vector<CompiledBand *>> pageBands(m_pages.size());
    for (int pi = 0; pi < m_report.pages.size(); ++pi) {
        const Page &page = m_report.pages[pi];
        m_pages[pi].page = &page;
        for (const Band &band : page.bands) {
            m_bands.emplace_back();
            CompiledBand &cb = m_bands.back();
            cb.band = &band;
            cb.page = pi;
            pageBands[pi].push_back(&cb);
            // Only named data bands can be found by name later, by aggregates and chart series.
            if (band.isData() && !band.name.isEmpty())
                m_bandsByName.insert(band.name.toLower(), &cb);
        }
    }
    // Pages shown through a subreport are not printed on their own.
    for (const Page &page : m_report.pages) {
        for (const Band &band : page.bands) {
            for (const ReportObject &o : band.objects) {
                if (o.kind == ReportObject::Kind::Subreport) {
                    // An unknown target is ignored here; the subreport object reports it later in
                    // compile.
                    const int target = pageByName.value(o.subreportPage.toLower(), -1);
                    if (target >= 0)
                        m_pages[target].isSubreport = true;
                }
            }
        }
    }
    for (size_t pi = 0; pi < m_pages.size(); ++pi) {
        CompiledPage &cp = m_pages[pi];
        std::vector<CompiledBand *> &bands = pageBands[pi];
        // Children by name, with loops cut.
        for (CompiledBand *cb : bands) {
            if (cb->band->childName.isEmpty())
                continue;
            for (CompiledBand *other : bands) {
                if (other != cb && other->band->kind == Band::Kind::Child &&
                    other->band->name.compare(cb->band->childName, Qt::CaseInsensitive) == 0) {
                    bool loops = false;
                    for (CompiledBand *p = cb; p; p = p->parent)
                        loops = loops || p == other;
                    if (loops || other->parent) {
                        m_log.error(
                            QStringLiteral(
                                "la banda hija %1 se repite en una cadena; se imprime una vez")
                                .arg(other->band->name));
                    } else {
                        cb->child = other;
                        other->parent = cb;
                    }
                    break;
                }
            }
            // This also fires when the child was found but refused above, after the repeat
            // message.
            if (!cb->child)
                m_log.error(QStringLiteral("banda %1: no existe la banda hija %2")
                                .arg(cb->band->name, cb->band->childName));
        }
        // The stable sort keeps bands with equal top in template order. buildLevels depends on
        // this top-to-bottom order to pair headers and footers with data bands.
        std::stable_sort(bands.begin(), bands.end(),
                         [](const CompiledBand *a, const CompiledBand *b) {
                             return a->band->top < b->band->top;
                         });
        buildLevels(cp, bands);
    }
    // Objects last: aggregates need to know the data bands.
    for (CompiledBand &cb : m_bands)
        compileBand(cb);
    // Subreport objects name their pages.
    for (CompiledBand &cb : m_bands) {
        for (CompiledObject &co : cb.objects) {
            if (co.obj->kind == ReportObject::Kind::Subreport) {
                co.subreportPage = pageByName.value(co.obj->subreportPage.toLower(), -1);
                if (co.subreportPage < 0 || co.subreportPage == cb.page)
                    m_log.error(QStringLiteral("%1: la página %2 del subreporte no existe")
                                    .arg(co.obj->name, co.obj->subreportPage));
            }
        }
    }
    // Each collector learns the series that feeds it, whose x and y feedCollectors evaluates.
    for (CompiledBand &cb : m_bands) {
        for (CompiledObject &co : cb.objects) {
            for (const SeriesSource &s : co.series) {
                if (s.collector >= 0)
                    m_collectors[static_cast<size_t>(s.collector)].series = &s;
            }
        }
    }
    m_aggState.assign(m_aggregates.size(), AggregateState());
    m_collectorState.assign(m_collectors.size(), CollectorState());
    // Aggregates whose container chain ends in a page header or footer are listed as page totals.
    for (size_t id = 0; id < m_aggregates.size(); ++id) {
        const CompiledBand *top = m_aggregates[id].container;
        while (top->parent)
            top = top->parent;
        if (top->band->kind == Band::Kind::PageFooter || top->band->kind == Band::Kind::PageHeader)
            m_pageTotals.push_back(static_cast<int>(id));
    }
    // One slot per variable, in declaration order, so indices match findVariable. Unnamed or blank
    // variables get a null slot. Variables are bound with no scope.
    for (int i = 0; i < m_variables.size(); ++i) {
        const TemplateVariable &v = m_variables[i];
        if (v.name.isEmpty() || v.value.trimmed().isEmpty()) {
            m_variableExprs.push_back(nullptr);
            continue;
        }
        const QString owner = QStringLiteral("variable %1").arg(v.name);
        QString error;
        ExprPtr e = parseExpression(v.value, &error);
        if (!e) {
            // A text passed in quotes that itself holds a quote cannot be read as
            // an expression; show the text the program meant.
            QString raw = v.value.trimmed();
            // Only outer single quotes are removed, so a value written as 'a'b' shows as a'b.
            if (raw.size() >= 2 && raw.startsWith(QLatin1Char('\'')) &&
                raw.endsWith(QLatin1Char('\'')))
                raw = raw.mid(1, raw.size() - 2);
            m_log.note(
                QStringLiteral("el valor de la %1 no es una expresión; se muestra como texto")
                    .arg(owner));
            e = std::make_unique<ExprNode>();
            e->kind = ExprNode::Kind::Literal;
            e->value = Value(raw);
        } else {
            bind(e, nullptr, owner);
        }
        m_variableExprs.push_back(std::move(e));
    }
    // Sized after every slot exists, so variableValue can index any variable.
    m_variableBusy.assign(m_variableExprs.size(), false);
    m_variableFaults.assign(m_variableExprs.size(), VariableFault::None);
    // A band is flagged when an expression segment of any of its objects shows the page number,
    // directly or through variables.
    for (CompiledBand &cb : m_bands) {
        for (const CompiledObject &co : cb.objects) {
            for (const Segment &seg : co.segments)
                cb.showsPageNumber = cb.showsPageNumber || (seg.expr && showsPageNumber(*seg.expr));
        }
    }
}

// Whether an expression shows the page number, through the variables it names
// too (walked without recursion: a template may chain thousands of them).
bool Layout::showsPageNumber(const ExprNode &root) const
{
    // Depth-first search with an explicit stack. seen lets each variable expand only once, so
    // cycles among variables end.
    std::vector<const ExprNode *> todo{&root};
    std::vector<bool> seen(m_variableExprs.size(), false);
    while (!todo.empty()) {
        const ExprNode *node = todo.back();
        todo.pop_back();
        if (node->kind == ExprNode::Kind::System &&
            static_cast<SystemValue>(node->code) == SystemValue::Page)
            return true;
        if (node->kind == ExprNode::Kind::Variable && node->index >= 0 &&
            node->index < static_cast<int>(m_variableExprs.size()) && !seen[node->index] &&
            m_variableExprs[node->index]) {
            seen[node->index] = true;
            todo.push_back(m_variableExprs[node->index].get());
        }
        for (const auto &arg : node->args) {
            if (arg)
                todo.push_back(arg.get());
        }
    }
    return false;
}

// Walks a page's bands from top to bottom, holding headers and group headers until a data band
// opens a Level that takes them. A DetailData band nests under the last MasterData; a detail with
// no master above it becomes a top level. Group footers and footers attach to the latest level,
// otherwise to the last master. Each attached band's ownerData points at its data band, which
// defaultSource and bindAggregate use.
void Layout::buildLevels(CompiledPage &cp, const std::vector<CompiledBand *> &bands)
{
    CompiledBand *pendingHeader = nullptr;
    std::vector<CompiledBand *> pendingGroups;
    Level *lastMaster = nullptr;
    Level *lastLevel = nullptr;
    // Keeps the first band of each one-per-page kind and notes any later one as skipped.
    const auto single = [&](CompiledBand *&slot, CompiledBand *cb) {
        if (slot)
            m_log.note(QStringLiteral("se omite la banda %1: la página ya tiene una %2")
                           .arg(cb->band->name, bandKindName(cb->band->kind)));
        else
            slot = cb;
    };
    const auto attachGroupFooter = [&](Level *level, CompiledBand *cb) {
        // Fills the innermost empty footer slot. With group headers G1 and G2, the first footer
        // closes G2 and the next closes G1.
        for (size_t i = level->groupHeaders.size(); i-- > 0;) {
            if (!level->groupFooters[i]) {
                level->groupFooters[i] = cb;
                cb->ownerData = level->data;
                return true;
            }
        }
        return false;
    };
    for (CompiledBand *cb : bands) {
        switch (cb->band->kind) {
        case Band::Kind::ReportTitle:
            single(cp.title, cb);
            break;
        case Band::Kind::PageHeader:
            single(cp.pageHeader, cb);
            break;
        case Band::Kind::PageFooter:
            single(cp.pageFooter, cb);
            break;
        case Band::Kind::ReportSummary:
            single(cp.summary, cb);
            break;
        case Band::Kind::Child:
            break;
        case Band::Kind::Header:
            // Only the last header before a data band is kept; earlier ones are noted as skipped.
            if (pendingHeader)
                m_log.note(QStringLiteral("se omite el encabezado %1: le sigue otro encabezado")
                               .arg(pendingHeader->band->name));
            pendingHeader = cb;
            break;
        case Band::Kind::GroupHeader:
            pendingGroups.push_back(cb);
            break;
        case Band::Kind::MasterData:
        case Band::Kind::DetailData: {
            const bool detail = cb->band->kind == Band::Kind::DetailData && lastMaster;
            // Levels live in deques, so the pointers held in lastMaster and lastLevel stay valid
            // as more levels are appended.
            std::deque<Level> &target = detail ? lastMaster->details : cp.levels;
            target.emplace_back();
            Level &level = target.back();
            level.data = cb;
            level.header = pendingHeader;
            level.groupHeaders = pendingGroups;
            level.groupFooters.assign(pendingGroups.size(), nullptr);
            cb->ownerData = cb;
            if (pendingHeader)
                pendingHeader->ownerData = cb;
            for (CompiledBand *g : pendingGroups)
                g->ownerData = cb;
            pendingHeader = nullptr;
            pendingGroups.clear();
            if (!detail)
                lastMaster = &level;
            lastLevel = &level;
            break;
        }
        case Band::Kind::GroupFooter:
            // Tried on the latest level first, then on the last master if that is a different
            // level.
            if (!(lastLevel && attachGroupFooter(lastLevel, cb)) &&
                !(lastMaster && lastMaster != lastLevel && attachGroupFooter(lastMaster, cb)))
                m_log.note(
                    QStringLiteral("se omite el pie de grupo %1: no tiene encabezado de grupo")
                        .arg(cb->band->name));
            break;
        case Band::Kind::Footer:
            if (lastLevel && !lastLevel->footer) {
                lastLevel->footer = cb;
                cb->ownerData = lastLevel->data;
            } else if (lastMaster && !lastMaster->footer) {
                lastMaster->footer = cb;
                cb->ownerData = lastMaster->data;
            } else {
                m_log.note(QStringLiteral("se omite el pie %1: no tiene banda de datos")
                               .arg(cb->band->name));
            }
            break;
        }
    }
    if (pendingHeader)
        m_log.note(QStringLiteral("se omite el encabezado %1: no tiene banda de datos debajo")
                       .arg(pendingHeader->band->name));
    for (CompiledBand *g : pendingGroups)
        m_log.note(QStringLiteral("se omite el grupo %1: no tiene banda de datos debajo")
                       .arg(g->band->name));
}

void Layout::compileBand(CompiledBand &cb)
{
    const Band &band = *cb.band;
    // Only data bands with a rowCount of 0 are tied to a data set here.
    if (band.isData() && band.rowCount == 0) {
        cb.dataSet = findDataSet(band.dataSet);
        if (cb.dataSet < 0)
            m_log.note(QStringLiteral(
                           "banda %1: el conjunto de datos «%2» no está enlazado; no imprime filas")
                           .arg(band.name, band.dataSet));
    }
    if (band.kind == Band::Kind::GroupHeader) {
        const QString condition = stripBrackets(band.condition);
        if (condition.isEmpty())
            m_log.error(QStringLiteral("grupo %1: no tiene condición").arg(band.name));
        else
            cb.condition = compileExpression(
                condition, &cb, QStringLiteral("condición del grupo %1").arg(band.name));
    }
    if (!band.visibleExpression.isEmpty())
        cb.visible =
            compileExpression(stripBrackets(band.visibleExpression), &cb,
                              QStringLiteral("banda %1 (VisibleExpression)").arg(band.name));
    if (band.isData() && !band.filter.trimmed().isEmpty())
        cb.filter = compileExpression(stripBrackets(band.filter), &cb,
                                      QStringLiteral("filtro de %1").arg(band.name));
    // Sized first so that each CompiledObject sits at the same index as its ReportObject.
    cb.objects.resize(static_cast<size_t>(band.objects.size()));
    for (int i = 0; i < band.objects.size(); ++i) {
        cb.objects[i].obj = &band.objects[i];
        compileObject(cb, cb.objects[i]);
    }
}

// Deduplicates text looks by a key built from every property that goes into a TextLook. The first
// object with a given combination appends a look, and later ones reuse its index in
// m_doc.textLooks.
int Layout::addTextLook(const ReportObject &o)
{
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(o.font.name)
                            .arg(o.font.pixelHeight)
                            .arg(o.font.style)
                            .arg(o.font.color.rgba())
                            .arg(static_cast<int>(o.hAlign))
                            .arg(static_cast<int>(o.vAlign))
                            .arg(o.gapX)
                            .arg(o.gapY)
                            .arg(o.lineSpacing);
    const auto it = m_looks.constFind(key);
    if (it != m_looks.constEnd())
        return *it;
    TextLook look;
    look.font = makeFont(o.font);
    look.metrics = QFontMetricsF(look.font);
    look.color = o.font.color;
    look.hAlign = o.hAlign;
    look.vAlign = o.vAlign;
    look.gapX = o.gapX;
    look.gapY = o.gapY;
    look.lineSpacing = o.lineSpacing;
    // The line height is the font height plus the extra spacing; a height of 14 with spacing 2
    // gives 16.
    look.lineHeight = look.metrics.height() + o.lineSpacing;
    m_doc.textLooks.append(look);
    const int index = static_cast<int>(m_doc.textLooks.size() - 1);
    m_looks.insert(key, index);
    return index;
}

// Linear search for an equal frame and fill, appending a new look when none matches.
int Layout::addBoxLook(const FrameSpec &frame, const QColor &fill)
{
    for (int i = 0; i < m_doc.boxLooks.size(); ++i) {
        if (m_doc.boxLooks[i].frame == frame && m_doc.boxLooks[i].fill == fill)
            return i;
    }
    m_doc.boxLooks.append({frame, fill});
    return static_cast<int>(m_doc.boxLooks.size() - 1);
}

void Layout::compileObject(CompiledBand &cb, CompiledObject &co)
{
    const ReportObject &o = *co.obj;
    // owner names the object in log messages, falling back to its band when the object is unnamed.
    const QString owner = o.name.isEmpty() ? QStringLiteral("banda %1").arg(cb.band->name) : o.name;
    if (!o.visibleExpression.isEmpty())
        co.visible = compileExpression(stripBrackets(o.visibleExpression), &cb,
                                       owner + QStringLiteral(" (VisibleExpression)"));
    switch (o.kind) {
    case ReportObject::Kind::Memo: {
        co.textLook = addTextLook(o);
        if (o.frame.sides || o.fill.isValid())
            co.boxLook = addBoxLook(o.frame, o.fill);
        if (!o.highlightCondition.isEmpty()) {
            co.highlight = compileExpression(stripBrackets(o.highlightCondition), &cb,
                                             owner + QStringLiteral(" (Highlight.Condition)"));
            // The highlight look is a copy of the object with only the highlight colour and style
            // applied. Its fill falls back to the normal fill.
            ReportObject marked = o;
            if (o.highlightFontColor.isValid())
                marked.font.color = o.highlightFontColor;
            if (o.highlightFontStyle >= 0)
                marked.font.style = o.highlightFontStyle;
            co.highlightTextLook = addTextLook(marked);
            const QColor fill = o.highlightFill.isValid() ? o.highlightFill : o.fill;
            if (o.frame.sides || fill.isValid())
                co.highlightBoxLook = addBoxLook(o.frame, fill);
        }
        // With expressions off, the text prints as written and no segments are built.
        if (!o.allowExpressions) {
            co.constText = o.text;
            break;
        }
        // Matches an expression followed by whitespace and a format tag. For example, Total #N0.00
        // gives the expression Total, the numeric kind and the format 0.00. The letter is
        // case-insensitive, and b selects Boolean.
        static const QRegularExpression inlineFormat(
            QStringLiteral("^(.*\\S)\\s+#([nNdDbB])(.+)$"),
            QRegularExpression::DotMatchesEverythingOption);
        for (const TextPart &part : splitText(o.text, o.openDelimiter, o.closeDelimiter)) {
            Segment seg;
            seg.isExpression = part.isExpression;
            if (!part.isExpression) {
                seg.literal = part.text;
                // constText gathers only the literal parts; co.constant is cleared once any
                // expression appears.
                co.constText += part.text;
                co.segments.push_back(std::move(seg));
                continue;
            }
            QString expr = part.text;
            const QRegularExpressionMatch m = inlineFormat.match(expr);
            if (m.hasMatch()) {
                expr = m.captured(1);
                seg.hasFormat = true;
                const QChar k = m.captured(2).at(0).toLower();
                seg.format.kind = k == QLatin1Char('n')   ? DisplayFormat::Kind::Numeric
                                  : k == QLatin1Char('d') ? DisplayFormat::Kind::DateTime
                                                          : DisplayFormat::Kind::Boolean;
                seg.format.formatStr = m.captured(3);
            }
            seg.expr = compileExpression(expr, &cb, owner);
            co.constant = false;
            co.segments.push_back(std::move(seg));
        }
        break;
    }
    case ReportObject::Kind::Picture:
        if (!o.picture.isNull()) {
            m_doc.images.append(o.picture);
            co.image = static_cast<int>(m_doc.images.size() - 1);
        }
        if (o.frame.sides)
            co.boxLook = addBoxLook(o.frame, QColor());
        break;
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Shape:
        // Lines are never filled; shapes use the object's fill.
        co.boxLook = addBoxLook(o.frame, o.kind == ReportObject::Kind::Shape ? o.fill : QColor());
        break;
    case ReportObject::Kind::Chart: {
        if (o.frame.sides)
            co.boxLook = addBoxLook(o.frame, QColor());
        co.chartKind = compileExpression(stripBrackets(o.chartKind), &cb,
                                         owner + QStringLiteral(" (ChartKind)"));
        for (const ChartSeriesSpec &desc : o.series) {
            SeriesSource s;
            s.source = desc.source;
            s.title = desc.title;
            s.sortOrder = desc.sortOrder;
            s.topN = desc.topN;
            s.topNCaption = desc.topNCaption;
            if (desc.source == ChartSeriesSpec::Source::Fixed) {
                // Fixed values are split on semicolons, and a comma counts as a decimal point, so
                // 1,5; 2 gives 1.5 and 2. A piece that does not parse becomes 0.
                s.fixedLabels = desc.xSource.split(QLatin1Char(';'));
                for (const QString &v : desc.ySource.split(QLatin1Char(';'))) {
                    bool ok = false;
                    const double x = QString(v)
                                         .replace(QLatin1Char(','), QLatin1Char('.'))
                                         .trimmed()
                                         .toDouble(&ok);
                    s.fixedValues.append(ok ? x : 0.0);
                }
                co.series.push_back(std::move(s));
                continue;
            }
            CompiledBand *dataBand = nullptr;
            // A Band series uses its named data band, or else the first data band bound to the
            // named data set. Without either, the series is dropped with an error.
            if (desc.source == ChartSeriesSpec::Source::Band) {
                dataBand = findDataBand(desc.dataBand);
                if (!dataBand) {
                    for (CompiledBand &b : m_bands) {
                        if (b.band->isData() &&
                            b.band->dataSet.compare(desc.dataSet, Qt::CaseInsensitive) == 0) {
                            dataBand = &b;
                            break;
                        }
                    }
                }
                if (!dataBand) {
                    m_log.error(QStringLiteral("%1: la serie no tiene banda de datos").arg(owner));
                    continue;
                }
            }
            s.dataSet = dataBand ? dataBand->dataSet : findDataSet(desc.dataSet);
            // A series with no bound data set is kept without x and y, so chartData gives it no
            // points.
            if (s.dataSet < 0) {
                m_log.note(
                    QStringLiteral("%1: el conjunto de datos «%2» de la gráfica no está enlazado")
                        .arg(owner, desc.dataSet));
                co.series.push_back(std::move(s));
                continue;
            }
            // Expressions are bound in the data band's scope, so their aggregates default to that
            // band.
            CompiledBand *scope = dataBand ? dataBand : &cb;
            s.x = compileExpression(stripBrackets(desc.xSource), scope,
                                    owner + QStringLiteral(" (XSource)"));
            s.y = compileExpression(stripBrackets(desc.ySource), scope,
                                    owner + QStringLiteral(" (YSource)"));
            co.series.push_back(std::move(s));
            // A band series gets a collector, listed on the data band and on the chart's band;
            // resetAfter on the chart's band clears it.
            if (dataBand) {
                const int id = static_cast<int>(m_collectors.size());
                co.series.back().collector = id;
                m_collectors.push_back(Collector{nullptr});
                dataBand->collectors.append(id);
                cb.collectorResets.append(id);
            }
        }
        break;
    }
    case ReportObject::Kind::Subreport:
        break;
    }
}

// Parses and binds text. A parse failure is logged and gives an invalid node marked with the text.
// TotalPages used inside a larger expression sets m_twoPasses, but a bare TotalPages does not.
ExprPtr Layout::compileExpression(const QString &text, CompiledBand *scope, const QString &owner)
{
    QString error;
    ExprPtr e = parseExpression(text, &error);
    if (!e) {
        m_log.error(QStringLiteral("%1: expresión inválida «%2»: %3").arg(owner, text, error));
        return invalidNode(errorMarker(text));
    }
    if (!(e->kind == ExprNode::Kind::System &&
          static_cast<SystemValue>(e->code) == SystemValue::TotalPages) &&
        containsTotalPages(*e))
        m_twoPasses = true; // arithmetic on the page count needs it known
    bind(e, scope, owner);
    return e;
}

// The variables PaperSize and Orientation, when given, choose the paper of
// every page: a paper code as the printer settings number them (1 Letter,
// 5 Legal, 8 A3, 9 A4, 11 A5; 256 the template's own size) or its name, and
// poPortrait / poLandscape. Margins and bands stay as the template has them.
void Layout::choosePaper()
{
    // Reads a variable by name as trimmed text. A missing variable or an error value gives an
    // empty string.
    const auto text = [&](const char *name) {
        const int index = findVariable(QString(), QLatin1String(name));
        if (index < 0)
            return QString();
        const Value v = variableValue(index);
        return v.isError() ? QString() : v.toText().trimmed();
    };
    const QString size = text("PaperSize");
    const QString orientation = text("Orientation");
    if (size.isEmpty() && orientation.isEmpty())
        return;
    struct Paper
    {
        QStringList names;
        double width;
        double height;
    };
    static const QList<Paper> papers = {
        {{"1", "letter", "carta"}, 215.9, 279.4},
        {{"5", "legal", "oficio"}, 215.9, 355.6},
        {{"8", "a3"}, 297.0, 420.0},
        {{"9", "a4"}, 210.0, 297.0},
        {{"11", "a5"}, 148.0, 210.0},
    };
    const Paper *paper = nullptr;
    // An empty size, or 256, keeps the template's paper without a note.
    bool known = size.isEmpty() || size == QLatin1String("256");
    for (const Paper &p : papers) {
        // Matched ignoring case, so A4 or 9 both pick 210 by 297.
        if (p.names.contains(size.toLower())) {
            paper = &p;
            known = true;
        }
    }
    if (!known)
        m_log.note(QStringLiteral("el tamaño de papel «%1» no se conoce; se usa el de la plantilla")
                       .arg(size));
    std::optional<bool> landscape;
    const QString o = orientation.toLower();
    if (o == QLatin1String("polandscape") || o == QLatin1String("horizontal") ||
        o == QLatin1String("landscape"))
        landscape = true;
    else if (o == QLatin1String("poportrait") || o == QLatin1String("vertical") ||
             o == QLatin1String("portrait"))
        landscape = false;
    else if (!o.isEmpty())
        m_log.note(QStringLiteral("la orientación «%1» no se conoce; se usa la de la plantilla")
                       .arg(orientation));
    if (!paper && !landscape)
        return;
    for (CompiledPage &cp : m_pages) {
        // The new paper goes on a bandless copy of the page kept in m_paper. cp.page points at
        // that copy, while the compiled bands still refer to the original page's bands.
        Page page = *cp.page;
        page.bands.clear();
        // With no orientation given, the page's own landscape setting is kept.
        const bool turned = landscape.value_or(page.landscape);
        // With no known paper, the template's size is reused short side first, so only the
        // orientation changes; 210 by 297 turned gives 297 by 210.
        double w = paper ? paper->width : std::min(page.paperWidth, page.paperHeight);
        double h = paper ? paper->height : std::max(page.paperWidth, page.paperHeight);
        if (turned)
            std::swap(w, h);
        page.paperWidth = w;
        page.paperHeight = h;
        page.landscape = turned;
        m_paper.push_back(std::move(page));
        cp.page = &m_paper.back();
    }
}

} // namespace Report::LayoutDetail
