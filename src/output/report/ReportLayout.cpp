#include "output/report/ReportLayout.h"

#include "output/report/ReportExpression.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace Report {

namespace {

// Stands in for the page count until the last page is known.
constexpr QChar kTotalPagesMark = QChar(0xE000);
// Rows read from one data set before the layout gives up on a source that
// never reaches its end.
constexpr qint64 kMaxRows = 50'000'000;
constexpr quint8 kFixTotalPages = 0x80; // item flag, private to the layout
// One value of a variable may name other variables, and those others: a
// template could chain thousands of them, or double its work at each step.
// Counted from the variable a band names: the levels of the expressions
// walked at once (the stack they need), and the variables worked out.
constexpr int kMaxVariableLevels = 2000;
constexpr int kMaxVariableExpansions = 10000;

struct Segment
{
    bool isExpression = false;
    QString literal;
    ExprPtr expr;
    bool hasFormat = false;
    DisplayFormat format;
};

struct CompiledBand;

struct SeriesSource
{
    ChartSeriesSpec::Source source = ChartSeriesSpec::Source::DataSet;
    ExprPtr x;
    ExprPtr y;
    int dataSet = -1;
    int collector = -1;
    QStringList fixedLabels;
    QList<double> fixedValues;
    QString title;
    int sortOrder = 0;
    int topN = 0;
    QString topNCaption;
};

struct CompiledObject
{
    const ReportObject *obj = nullptr;
    // Memo
    std::vector<Segment> segments;
    bool constant = true;
    QString constText;
    bool cached = false;
    QString cachedLines;
    int cachedLineCount = 0;
    bool cachedOverflow = false;
    int textLook = -1;
    int boxLook = -1;
    QString lastText; // for suppressed repeats
    // Picture
    int image = -1;
    // Chart
    ExprPtr chartKind;
    std::vector<SeriesSource> series;
    // Subreport
    int subreportPage = -1;
};

struct CompiledBand
{
    const Band *band = nullptr;
    int page = 0;
    std::vector<CompiledObject> objects;
    CompiledBand *child = nullptr;
    CompiledBand *parent = nullptr; // the band that names this one as its child
    CompiledBand *ownerData = nullptr;
    int dataSet = -1;
    ExprPtr condition;
    ExprPtr filter;
    QList<int> accumulate;       // aggregates this data band feeds before it prints
    QList<int> accumulateAtEmit; // page totals, fed when the row lands on a page
    QList<int> resets;           // aggregates shown in this band
    QList<int> collectors;       // band-fed chart series
    QList<int> collectorResets;
    bool showsPageNumber = false; // a memo shows [Page#]: its items cannot move to another page
};

struct Level
{
    CompiledBand *data = nullptr;
    CompiledBand *header = nullptr;
    CompiledBand *footer = nullptr;
    std::vector<CompiledBand *> groupHeaders;
    std::vector<CompiledBand *> groupFooters;
    std::deque<Level> details;
    int lineCounter = 0;
    std::vector<Value> groupValues;
    int cachedPosition = -1;
    std::vector<Value> cachedValues;
};

struct CompiledPage
{
    const Page *page = nullptr;
    CompiledBand *title = nullptr;
    CompiledBand *pageHeader = nullptr;
    CompiledBand *pageFooter = nullptr;
    CompiledBand *summary = nullptr;
    std::deque<Level> levels;
    bool isSubreport = false;
};

struct Aggregate
{
    Function function = Function::Sum;
    const ExprNode *arg = nullptr;
    int flags = 0;
    CompiledBand *source = nullptr;
    CompiledBand *container = nullptr;
};

struct AggregateState
{
    Number sum;
    qint64 count = 0;
    Value min;
    Value max;
    bool any = false;
};

struct Collector
{
    const SeriesSource *series = nullptr;
};

struct CollectorState
{
    QStringList labels;
    QList<double> values;
};

struct BuiltBand
{
    double height = 0;
    QList<PageItem> items;
    QList<const CompiledObject *> charts;     // items with payload -1 waiting for their data
    QList<const CompiledObject *> subreports; // run after the band is placed
};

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

class Layout : public EvalContext
{
public:
    Layout(const ReportTemplate &report, const QList<ReportDataSet *> &dataSets,
           const QList<TemplateVariable> &variables, LoadLog &log, const QDateTime &now,
           int totalPages)
        : m_report(report), m_dataSets(dataSets), m_variables(variables), m_log(log), m_now(now),
          m_totalPages(totalPages)
    {
    }

    PreparedReport run();
    bool needsSecondPass() const { return m_twoPasses; }

    // EvalContext
    Value fieldValue(int dataSet, int field) override;
    Value variableValue(int index) override;
    Value systemValue(SystemValue which) override;
    Value aggregateValue(int id) override;

private:
    // ---- compiling ----
    void compile();
    void buildLevels(CompiledPage &cp, const std::vector<CompiledBand *> &bands);
    void compileBand(CompiledBand &cb);
    void compileObject(CompiledBand &cb, CompiledObject &co);
    ExprPtr compileExpression(const QString &text, CompiledBand *scope, const QString &owner);
    void bind(ExprPtr &node, CompiledBand *scope, const QString &owner);
    void bindAggregate(ExprPtr &node, CompiledBand *scope, const QString &owner);
    ExprPtr resolveQualified(const QString &qualifier, const QString &name, const QString &owner,
                             const QString &shown);
    ExprPtr resolveName(const ExprNode &node, const QString &owner);
    int findDataSet(const QString &name) const;
    int findVariable(const QString &category, const QString &name) const;
    CompiledBand *findDataBand(const QString &name) const;
    CompiledBand *defaultSource(CompiledBand *scope) const;
    int addTextLook(const ReportObject &o);
    int addBoxLook(const FrameSpec &frame, const QColor &fill);

    // ---- laying out ----
    void runPage(int pageIndex);
    void runLevel(Level &level);
    void runGroups(Level &level, size_t g);
    void printRow(Level &level);
    bool groupChanged(Level &level, size_t upTo);
    const std::vector<Value> &groupValuesHere(Level &level);
    void accumulate(const QList<int> &ids, bool visible);
    void feedCollectors(const QList<int> &ids);
    void resetAfter(CompiledBand *cb);

    void newPage();
    void startPage(bool withHeaders);
    void keepBefore(CompiledBand *cb);
    bool showsPageNumber(const ExprNode &root) const;
    void moveKeptBands();
    void printPageHeader();
    void finishPage(bool last);
    bool showBand(CompiledBand *cb, bool body = true);
    void placeFixed(CompiledBand *cb); // page header / footer / reprints: no page break
    BuiltBand build(CompiledBand *cb);
    double buildMemo(CompiledObject &co, BuiltBand &out, bool stretch);
    void place(BuiltBand &b);
    void emitSplit(BuiltBand &b);
    void emitItems(const QList<PageItem> &items, double dy,
                   const QList<const CompiledObject *> &charts);
    ChartData chartData(const CompiledObject &co);
    void runSubreports(const BuiltBand &b, double bandTop, int bandPage);
    QString memoText(CompiledObject &co);

    bool stopped() const { return m_stop; }

    struct Snapshot
    {
        qsizetype pages = 0;
        qsizetype items = 0;
        double y = 0;
        double bottom = 0;
        bool body = false;
        int pageNumber = 0;
        std::vector<AggregateState> aggregates;
        std::vector<CollectorState> collectors;
        size_t reprint = 0;
        qsizetype fixups = 0;
        qsizetype charts = 0;
        int position = 0;
        int lineCounter = 0;
    };
    Snapshot snapshot(Level &level);
    void rollback(const Snapshot &s, Level &level);

    // The bands at the foot of the page that must not be parted from the band
    // that comes next: headings (group or column headings) go over to the next
    // page with their first row, and a group's last row goes over with the
    // footers that close it, so that no heading stands without a row under it.
    struct KeepBlock
    {
        bool active = false;
        bool heading = false; // only headings so far: the next row joins in
        bool movable = false; // the page holds rows above it: moving it gains room
        qsizetype items = 0;  // where its items begin on the last page
        double y = 0;
        CompiledBand *row = nullptr;            // its row, in the page totals
        std::vector<CompiledBand *> reprint;    // the headings reprinted as it began
        std::vector<AggregateState> pageTotals; // as they stood before its row
    };

    const ReportTemplate &m_report;
    const QList<ReportDataSet *> &m_dataSets;
    QList<TemplateVariable> m_variables;
    mutable QHash<QString, QList<int>> m_variablesByName; // case-folded name: positions
    LoadLog &m_log;
    QDateTime m_now;
    int m_totalPages; // -1 while unknown

    std::deque<CompiledBand> m_bands;
    std::vector<CompiledPage> m_pages;
    QHash<QString, CompiledBand *> m_bandsByName; // lower-case names of data bands
    std::vector<Aggregate> m_aggregates;
    std::vector<AggregateState> m_aggState;
    std::vector<Collector> m_collectors;
    std::vector<CollectorState> m_collectorState;
    std::vector<ExprPtr> m_variableExprs;
    std::vector<bool> m_variableBusy;
    // A variable whose value passed a limit: it shows as an error from then on.
    enum class VariableFault : quint8 { None, TooDeep, TooMuchWork, TooLong };
    std::vector<VariableFault> m_variableFaults;
    VariableFault m_fault = VariableFault::None; // met while working one value out
    int m_variableDepth = 0;
    int m_variableLevels = 0;
    int m_variableExpansions = 0;
    QHash<QString, int> m_looks; // memo looks shared by identical memos
    bool m_twoPasses = false;

    PreparedReport m_doc;
    const CompiledPage *m_page = nullptr;
    QRectF m_printable;
    double m_y = 0;
    double m_bottom = 0;
    double m_offsetX = 0;
    bool m_pageHasBody = false;
    int m_pageNumber = 0;
    int m_line = 0;
    std::vector<CompiledBand *> m_reprint;
    KeepBlock m_keep;
    std::vector<int> m_pageTotals;   // aggregates of page headers and footers
    QList<QPair<int, int>> m_fixups; // (page, item) showing the page count
    bool m_sawTotalPages = false;
    bool m_stop = false;
    bool m_scratchPage = false; // the page past the limit, dropped at the end
    qint64 m_rows = 0;
};

// ---- compiling ------------------------------------------------------------------------

void Layout::compile()
{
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
            if (band.isData() && !band.name.isEmpty())
                m_bandsByName.insert(band.name.toLower(), &cb);
        }
    }
    // Pages shown through a subreport are not printed on their own.
    for (const Page &page : m_report.pages) {
        for (const Band &band : page.bands) {
            for (const ReportObject &o : band.objects) {
                if (o.kind == ReportObject::Kind::Subreport) {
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
            if (!cb->child)
                m_log.error(QStringLiteral("banda %1: no existe la banda hija %2")
                                .arg(cb->band->name, cb->band->childName));
        }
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
    for (size_t id = 0; id < m_aggregates.size(); ++id) {
        const CompiledBand *top = m_aggregates[id].container;
        while (top->parent)
            top = top->parent;
        if (top->band->kind == Band::Kind::PageFooter || top->band->kind == Band::Kind::PageHeader)
            m_pageTotals.push_back(static_cast<int>(id));
    }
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
    m_variableBusy.assign(m_variableExprs.size(), false);
    m_variableFaults.assign(m_variableExprs.size(), VariableFault::None);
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

void Layout::buildLevels(CompiledPage &cp, const std::vector<CompiledBand *> &bands)
{
    CompiledBand *pendingHeader = nullptr;
    std::vector<CompiledBand *> pendingGroups;
    Level *lastMaster = nullptr;
    Level *lastLevel = nullptr;
    const auto single = [&](CompiledBand *&slot, CompiledBand *cb) {
        if (slot)
            m_log.note(QStringLiteral("se omite la banda %1: la página ya tiene una %2")
                           .arg(cb->band->name, bandKindName(cb->band->kind)));
        else
            slot = cb;
    };
    const auto attachGroupFooter = [&](Level *level, CompiledBand *cb) {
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
    if (band.isData() && !band.filter.trimmed().isEmpty())
        cb.filter = compileExpression(stripBrackets(band.filter), &cb,
                                      QStringLiteral("filtro de %1").arg(band.name));
    cb.objects.resize(static_cast<size_t>(band.objects.size()));
    for (int i = 0; i < band.objects.size(); ++i) {
        cb.objects[i].obj = &band.objects[i];
        compileObject(cb, cb.objects[i]);
    }
}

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
    look.lineHeight = look.metrics.height() + o.lineSpacing;
    m_doc.textLooks.append(look);
    const int index = static_cast<int>(m_doc.textLooks.size() - 1);
    m_looks.insert(key, index);
    return index;
}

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
    const QString owner = o.name.isEmpty() ? QStringLiteral("banda %1").arg(cb.band->name) : o.name;
    switch (o.kind) {
    case ReportObject::Kind::Memo: {
        co.textLook = addTextLook(o);
        if (o.frame.sides || o.fill.isValid())
            co.boxLook = addBoxLook(o.frame, o.fill);
        if (!o.allowExpressions) {
            co.constText = o.text;
            break;
        }
        static const QRegularExpression inlineFormat(
            QStringLiteral("^(.*\\S)\\s+#([nNdDbB])(.+)$"),
            QRegularExpression::DotMatchesEverythingOption);
        for (const TextPart &part : splitText(o.text, o.openDelimiter, o.closeDelimiter)) {
            Segment seg;
            seg.isExpression = part.isExpression;
            if (!part.isExpression) {
                seg.literal = part.text;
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
            if (s.dataSet < 0) {
                m_log.note(
                    QStringLiteral("%1: el conjunto de datos «%2» de la gráfica no está enlazado")
                        .arg(owner, desc.dataSet));
                co.series.push_back(std::move(s));
                continue;
            }
            CompiledBand *scope = dataBand ? dataBand : &cb;
            s.x = compileExpression(stripBrackets(desc.xSource), scope,
                                    owner + QStringLiteral(" (XSource)"));
            s.y = compileExpression(stripBrackets(desc.ySource), scope,
                                    owner + QStringLiteral(" (YSource)"));
            co.series.push_back(std::move(s));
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

int Layout::findDataSet(const QString &name) const
{
    for (int i = 0; i < m_dataSets.size(); ++i) {
        if (m_dataSets[i]->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Layout::findVariable(const QString &category, const QString &name) const
{
    if (m_variablesByName.isEmpty()) {
        // A template may declare thousands of variables: looked up by name.
        for (int i = 0; i < m_variables.size(); ++i) {
            if (!m_variables[i].name.isEmpty())
                m_variablesByName[m_variables[i].name.toCaseFolded()].append(i);
        }
    }
    const auto it = m_variablesByName.constFind(name.toCaseFolded());
    if (it == m_variablesByName.constEnd())
        return -1;
    for (int i : *it) {
        if (category.isNull() ||
            m_variables[i].category.compare(category, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

CompiledBand *Layout::findDataBand(const QString &name) const
{
    return m_bandsByName.value(name.trimmed().toLower(), nullptr);
}

CompiledBand *Layout::defaultSource(CompiledBand *scope) const
{
    CompiledBand *b = scope;
    while (b && b->parent)
        b = b->parent;
    if (b && b->ownerData)
        return b->ownerData;
    const int page = b ? b->page : 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const CompiledBand &cb : m_bands) {
            if (cb.band->kind == Band::Kind::MasterData && (pass == 1 || cb.page == page) &&
                !m_pages[cb.page].isSubreport)
                return const_cast<CompiledBand *>(&cb);
        }
    }
    return nullptr;
}

ExprPtr Layout::resolveQualified(const QString &qualifier, const QString &name,
                                 const QString &owner, const QString &shown)
{
    const int ds = findDataSet(qualifier);
    if (ds >= 0) {
        const int field = m_dataSets[ds]->fieldIndex(name);
        if (field >= 0) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Field;
            n->index = ds;
            n->index2 = field;
            return n;
        }
        m_log.error(QStringLiteral("%1: el campo %2 no existe").arg(owner, shown));
        return invalidNode(errorMarker(shown));
    }
    const int var = findVariable(qualifier, name);
    if (var >= 0) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Variable;
        n->index = var;
        n->name = name;
        return n;
    }
    bool declared = m_report.dataSets.contains(qualifier, Qt::CaseInsensitive);
    for (const CompiledBand &cb : m_bands)
        declared = declared || cb.band->dataSet.compare(qualifier, Qt::CaseInsensitive) == 0;
    if (declared)
        m_log.error(
            QStringLiteral("%1: %2 no se puede leer: el conjunto de datos «%3» no está enlazado")
                .arg(owner, shown, qualifier));
    else
        m_log.error(QStringLiteral("%1: %2 no es un campo ni una variable").arg(owner, shown));
    return invalidNode(errorMarker(shown));
}

ExprPtr Layout::resolveName(const ExprNode &node, const QString &owner)
{
    const QString &name = node.name;
    const int var = findVariable(QString(), name);
    if (var >= 0) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Variable;
        n->index = var;
        n->name = name;
        return n;
    }
    static const QHash<QString, SystemValue> system = {
        {QStringLiteral("date"), SystemValue::Date},
        {QStringLiteral("time"), SystemValue::Time},
        {QStringLiteral("page"), SystemValue::Page},
        {QStringLiteral("totalpages"), SystemValue::TotalPages},
        {QStringLiteral("line"), SystemValue::Line},
    };
    const auto it = system.constFind(name.toLower());
    if (it != system.constEnd()) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::System;
        n->code = static_cast<quint8>(*it);
        return n;
    }
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0 && findDataSet(name.left(dot)) >= 0)
        return resolveQualified(name.left(dot), name.mid(dot + 1), owner, name);
    m_log.error(QStringLiteral("%1: %2 no es un campo, una variable ni un valor del sistema")
                    .arg(owner, name));
    return invalidNode(errorMarker(name));
}

void Layout::bind(ExprPtr &node, CompiledBand *scope, const QString &owner)
{
    if (!node)
        return;
    switch (node->kind) {
    case ExprNode::Kind::Qualified:
        node = resolveQualified(node->qualifier, node->name, owner, describeReference(*node));
        return;
    case ExprNode::Kind::Name:
        node = resolveName(*node, owner);
        return;
    case ExprNode::Kind::Call:
        if (isAggregate(static_cast<Function>(node->code))) {
            bindAggregate(node, scope, owner);
            return;
        }
        break;
    default:
        break;
    }
    for (auto &arg : node->args)
        bind(arg, scope, owner);
}

void Layout::bindAggregate(ExprPtr &node, CompiledBand *scope, const QString &owner)
{
    const auto fn = static_cast<Function>(node->code);
    const bool count = fn == Function::Count;
    const size_t bandArg = count ? 0 : 1;
    const size_t flagArg = bandArg + 1;
    const QString fnName = node->name.isEmpty() ? QStringLiteral("agregado") : node->name;
    if (!scope) {
        m_log.error(QStringLiteral("%1: %2 sólo puede usarse en una banda").arg(owner, fnName));
        node = invalidNode(errorMarker(fnName));
        return;
    }
    CompiledBand *source = nullptr;
    if (node->args.size() > bandArg) {
        const ExprNode &b = *node->args[bandArg];
        if (b.kind == ExprNode::Kind::Name)
            source = findDataBand(b.name);
        if (!source) {
            const QString shown = b.kind == ExprNode::Kind::Name ? b.name : QStringLiteral("?");
            m_log.error(QStringLiteral("%1: %2 no es una banda de datos (en %3)")
                            .arg(owner, shown, fnName));
            node = invalidNode(errorMarker(fnName + QLatin1Char('(') + shown + QLatin1Char(')')));
            return;
        }
    } else {
        source = defaultSource(scope);
    }
    if (!source) {
        m_log.error(QStringLiteral("%1: %2 no tiene banda de datos que sumar").arg(owner, fnName));
        node = invalidNode(errorMarker(fnName));
        return;
    }
    int flags = 0;
    if (node->args.size() > flagArg) {
        const ExprNode &f = *node->args[flagArg];
        if (f.kind == ExprNode::Kind::Literal && f.value.isNumber())
            flags = static_cast<int>(f.value.toNumber().truncated());
        else
            m_log.error(
                QStringLiteral("%1: las opciones de %2 deben ser un número").arg(owner, fnName));
    }
    if (!count)
        bind(node->args[0], source, owner);
    Aggregate agg;
    agg.function = fn;
    agg.arg = count ? nullptr : node->args[0].get();
    agg.flags = flags;
    agg.source = source;
    agg.container = scope;
    const int id = static_cast<int>(m_aggregates.size());
    m_aggregates.push_back(agg);
    CompiledBand *top = scope;
    while (top->parent)
        top = top->parent;
    const bool pageTotal =
        top->band->kind == Band::Kind::PageFooter || top->band->kind == Band::Kind::PageHeader;
    (pageTotal ? source->accumulateAtEmit : source->accumulate).append(id);
    if (!pageTotal)
        scope->resets.append(id);
    node->kind = ExprNode::Kind::Aggregate;
    node->index = id;
}

// ---- evaluation -----------------------------------------------------------------------

Value Layout::fieldValue(int dataSet, int field)
{
    if (dataSet < 0 || dataSet >= m_dataSets.size())
        return Value();
    ReportDataSet *ds = m_dataSets[dataSet];
    if (ds->eof())
        return Value();
    return Value::fromVariant(ds->value(field));
}

Value Layout::variableValue(int index)
{
    if (index < 0 || index >= static_cast<int>(m_variableExprs.size()) || !m_variableExprs[index])
        return Value();
    const QString &name = m_variables[index].name;
    if (m_variableFaults[index] != VariableFault::None) {
        // A variable that names it is at fault too.
        if (m_variableDepth > 0 && m_fault == VariableFault::None)
            m_fault = m_variableFaults[index];
        return Value::error(errorMarker(name));
    }
    if (m_variableBusy[index]) {
        m_log.error(QStringLiteral("la variable %1 se refiere a sí misma").arg(name));
        return Value::error(errorMarker(name));
    }
    const bool outermost = m_variableDepth == 0;
    if (outermost) {
        m_fault = VariableFault::None;
        m_variableExpansions = 0;
    }
    const ExprNode &expr = *m_variableExprs[index];
    if (m_fault == VariableFault::None && m_variableLevels + expr.height > kMaxVariableLevels)
        m_fault = VariableFault::TooDeep;
    if (m_fault == VariableFault::None && ++m_variableExpansions > kMaxVariableExpansions)
        m_fault = VariableFault::TooMuchWork;
    Value v;
    if (m_fault == VariableFault::None) {
        m_variableBusy[index] = true;
        ++m_variableDepth;
        m_variableLevels += expr.height;
        v = evaluate(expr, *this);
        m_variableLevels -= expr.height;
        --m_variableDepth;
        m_variableBusy[index] = false;
        if (m_fault == VariableFault::None && v.isError() && v.errorMarker() == textTooLongMarker())
            m_fault = VariableFault::TooLong;
    }
    if (m_fault == VariableFault::None)
        return v;
    // Once a limit is met every pending step gives up at once; the variable the
    // band named takes the blame and shows as an error, as a missing field does.
    if (outermost) {
        m_variableFaults[index] = m_fault;
        switch (m_fault) {
        case VariableFault::TooDeep:
            m_log.error(QStringLiteral("la variable %1 anida variables a más de %2 niveles; se "
                                       "muestra como error")
                            .arg(name)
                            .arg(kMaxVariableLevels));
            break;
        case VariableFault::TooMuchWork:
            m_log.error(QStringLiteral("la variable %1 necesita calcular más de %2 variables; se "
                                       "muestra como error")
                            .arg(name)
                            .arg(kMaxVariableExpansions));
            break;
        case VariableFault::TooLong:
            m_log.error(QStringLiteral("el valor de la variable %1 pasa de %2 caracteres; se "
                                       "muestra como error")
                            .arg(name)
                            .arg(kMaxTextLength));
            break;
        case VariableFault::None:
            break;
        }
        m_fault = VariableFault::None;
    }
    return Value::error(errorMarker(name));
}

Value Layout::systemValue(SystemValue which)
{
    switch (which) {
    case SystemValue::Page:
        return Value::number(m_pageNumber);
    case SystemValue::TotalPages:
        if (m_totalPages >= 0)
            return Value::number(m_totalPages);
        m_sawTotalPages = true;
        return Value(QString(kTotalPagesMark));
    case SystemValue::Line:
        return Value::number(m_line);
    case SystemValue::Date:
        return Value(QDateTime(m_now.date(), QTime(0, 0)));
    case SystemValue::Time:
        return Value(QDateTime(QDate(1899, 12, 30), m_now.time()));
    }
    return Value();
}

Value Layout::aggregateValue(int id)
{
    if (id < 0 || id >= static_cast<int>(m_aggregates.size()))
        return Value();
    const Aggregate &a = m_aggregates[id];
    const AggregateState &s = m_aggState[id];
    switch (a.function) {
    case Function::Sum:
        return Value(s.sum);
    case Function::Count:
        return Value::number(s.count);
    case Function::Avg: {
        if (s.count == 0)
            return Value::number(0);
        const auto r = s.sum.dividedBy(Number::fromInteger(s.count));
        return r ? Value(*r) : Value::number(0);
    }
    case Function::Min:
        return s.any ? s.min : Value::number(0);
    case Function::Max:
        return s.any ? s.max : Value::number(0);
    default:
        return Value();
    }
}

void Layout::accumulate(const QList<int> &ids, bool visible)
{
    for (int id : ids) {
        const Aggregate &a = m_aggregates[id];
        if (!visible && !(a.flags & 1))
            continue;
        AggregateState &s = m_aggState[id];
        if (a.function == Function::Count) {
            ++s.count;
            continue;
        }
        const Value v = evaluate(*a.arg, *this);
        if (v.isNull() || v.isError())
            continue;
        ++s.count;
        if (a.function == Function::Sum || a.function == Function::Avg) {
            s.sum = s.sum.plus(v.toNumber());
        } else if (!s.any) {
            s.min = v;
            s.max = v;
        } else {
            if (Value::compare(v, s.min) < 0)
                s.min = v;
            if (Value::compare(v, s.max) > 0)
                s.max = v;
        }
        s.any = true;
    }
}

void Layout::feedCollectors(const QList<int> &ids)
{
    for (int id : ids) {
        const SeriesSource *s = m_collectors[static_cast<size_t>(id)].series;
        if (!s)
            continue;
        CollectorState &st = m_collectorState[static_cast<size_t>(id)];
        st.labels.append(s->x ? evaluate(*s->x, *this).toText() : QString());
        st.values.append(s->y ? evaluate(*s->y, *this).toNumber().toDouble() : 0.0);
    }
}

void Layout::resetAfter(CompiledBand *cb)
{
    for (int id : cb->resets) {
        if (!(m_aggregates[id].flags & 2))
            m_aggState[id] = AggregateState();
    }
    for (int id : cb->collectorResets)
        m_collectorState[id] = CollectorState();
}

QString Layout::memoText(CompiledObject &co)
{
    if (co.constant)
        return co.constText;
    const ReportObject &o = *co.obj;
    QString out;
    for (const Segment &seg : co.segments) {
        if (!seg.isExpression) {
            out += seg.literal;
            continue;
        }
        const Value v = evaluate(*seg.expr, *this);
        if (v.isError()) {
            out += v.errorMarker();
            continue;
        }
        if (o.hideZeros && v.isNumber() && v.toNumber().isZero())
            continue;
        out += Format::applyDisplayFormat(seg.hasFormat ? seg.format : o.displayFormat, v);
    }
    return out;
}

// ---- building bands ---------------------------------------------------------------------

double Layout::buildMemo(CompiledObject &co, BuiltBand &out, bool stretch)
{
    const ReportObject &o = *co.obj;
    m_sawTotalPages = false;
    QString text = memoText(co);
    const bool fixTotal = m_sawTotalPages;
    if (o.suppressRepeated) {
        if (text == co.lastText)
            text.clear();
        else
            co.lastText = text;
    }
    const TextLook &look = m_doc.textLooks[co.textLook];
    QRectF rect = o.rect;
    QString lines;
    int lineCount = 0;
    bool overflow = false;
    if (!text.isEmpty()) {
        const double width = o.autoWidth ? 1e9 : rect.width() - 2 * o.gapX;
        if (co.constant && co.cached) {
            lines = co.cachedLines;
            lineCount = co.cachedLineCount;
            overflow = co.cachedOverflow;
        } else {
            lines = wrapText(text, look.metrics, width, o.wordWrap && !o.autoWidth, &lineCount,
                             &overflow);
            if (co.constant) {
                co.cached = true;
                co.cachedLines = lines;
                co.cachedLineCount = lineCount;
                co.cachedOverflow = overflow;
            }
        }
        if (o.autoWidth) {
            double w = 0;
            for (const QString &l :
                 lines.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]"))))
                w = std::max(w, look.metrics.horizontalAdvance(l));
            rect.setWidth(w + 2 * o.gapX + 1);
            overflow = false;
        }
    }
    double grow = 0;
    const double needed = lineCount * look.lineHeight - o.lineSpacing + 2 * o.gapY;
    if (stretch && lineCount > 0 && o.stretchMode != StretchMode::None && needed > rect.height())
        grow = needed - rect.height();
    if (lines.isEmpty() && co.boxLook < 0)
        return grow;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.look = co.textLook;
    item.box = co.boxLook;
    item.rect = rect;
    item.text = lines;
    if (overflow || (lineCount > 0 && needed > rect.height() + grow + 0.5))
        item.flags |= PageItem::Clip;
    if (fixTotal)
        item.flags |= kFixTotalPages;
    out.items.append(item);
    return grow;
}

BuiltBand Layout::build(CompiledBand *cb)
{
    BuiltBand out;
    const Band &band = *cb->band;
    QList<double> growth; // per memo item appended, in order
    QList<int> memoItem;  // item index of each grown object, -1 when none
    QList<const CompiledObject *> owners;
    for (CompiledObject &co : cb->objects) {
        const ReportObject &o = *co.obj;
        if (!o.visible)
            continue;
        const qsizetype before = out.items.size();
        switch (o.kind) {
        case ReportObject::Kind::Memo:
            growth.append(buildMemo(co, out, band.stretched));
            break;
        case ReportObject::Kind::Line: {
            PageItem item;
            item.kind = PageItem::Kind::Line;
            item.box = co.boxLook;
            item.rect = o.rect;
            if (!o.diagonal) {
                // A straight line runs along its longer side.
                if (std::fabs(o.rect.width()) >= std::fabs(o.rect.height()))
                    item.rect.setHeight(0);
                else
                    item.rect.setWidth(0);
            }
            out.items.append(item);
            growth.append(0);
            break;
        }
        case ReportObject::Kind::Shape: {
            PageItem item;
            item.kind = PageItem::Kind::Shape;
            item.shape = static_cast<quint8>(o.shape);
            item.box = co.boxLook;
            item.rect = o.rect;
            out.items.append(item);
            growth.append(0);
            break;
        }
        case ReportObject::Kind::Picture: {
            if (co.image < 0 && co.boxLook < 0) {
                growth.append(0);
                break;
            }
            PageItem item;
            item.kind = PageItem::Kind::Image;
            item.payload = co.image;
            item.box = co.boxLook;
            QRectF r = o.rect;
            if (co.image >= 0) {
                const QSizeF natural = m_doc.images[co.image].size();
                QSizeF size = natural;
                if (o.pictureStretched) {
                    size = o.keepAspectRatio ? natural.scaled(r.size(), Qt::KeepAspectRatio)
                                             : r.size();
                }
                QRectF target(r.topLeft(), size);
                if (o.pictureCentered)
                    target.moveCenter(r.center());
                item.rect = target;
            } else {
                item.rect = r;
            }
            out.items.append(item);
            growth.append(0);
            break;
        }
        case ReportObject::Kind::Chart: {
            PageItem item;
            item.kind = PageItem::Kind::Chart;
            item.box = co.boxLook;
            item.rect = o.rect;
            item.payload = -2 - static_cast<int>(out.charts.size()); // data drawn when placed
            out.items.append(item);
            out.charts.append(&co);
            growth.append(0);
            break;
        }
        case ReportObject::Kind::Subreport:
            out.subreports.append(&co);
            growth.append(0);
            break;
        }
        const bool added = out.items.size() > before;
        memoItem.append(added ? static_cast<int>(out.items.size() - 1) : -1);
        owners.append(&co);
    }
    // Objects below a grown one move down with it.
    double height = band.height;
    bool anyGrowth = false;
    for (double g : growth)
        anyGrowth = anyGrowth || g > 0;
    if (anyGrowth) {
        const int n = static_cast<int>(owners.size());
        QList<double> shift(n, 0.0);
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return owners[a]->obj->rect.top() < owners[b]->obj->rect.top();
        });
        for (int oi = 0; oi < n; ++oi) {
            const int i = order[static_cast<size_t>(oi)];
            const ReportObject &o = *owners[i]->obj;
            if (o.kind == ReportObject::Kind::Memo && o.shiftMode == ShiftMode::Never)
                continue;
            for (int oj = 0; oj < oi; ++oj) {
                const int j = order[static_cast<size_t>(oj)];
                const ReportObject &above = *owners[j]->obj;
                if (growth[j] <= 0 && shift[j] <= 0)
                    continue;
                if (above.rect.bottom() > o.rect.top() + 0.5)
                    continue;
                if (o.kind == ReportObject::Kind::Memo &&
                    o.shiftMode == ShiftMode::WhenOverlapped &&
                    (above.rect.right() <= o.rect.left() || above.rect.left() >= o.rect.right()))
                    continue;
                shift[i] = std::max(shift[i], shift[j] + growth[j]);
            }
        }
        for (int i = 0; i < n; ++i) {
            if (memoItem[i] < 0)
                continue;
            PageItem &item = out.items[memoItem[i]];
            item.rect.translate(0, shift[i]);
            item.rect.setHeight(item.rect.height() + growth[i]);
            height = std::max(height, item.rect.bottom());
        }
        // Max-height memos reach down to the band's new bottom.
        for (int i = 0; i < n; ++i) {
            if (memoItem[i] >= 0 && owners[i]->obj->kind == ReportObject::Kind::Memo &&
                owners[i]->obj->stretchMode == StretchMode::MaxHeight) {
                PageItem &item = out.items[memoItem[i]];
                item.rect.setBottom(std::max(item.rect.bottom(), height));
            }
        }
    } else if (band.stretched) {
        for (int i = 0; i < owners.size(); ++i) {
            if (memoItem[i] >= 0 && owners[i]->obj->kind == ReportObject::Kind::Memo &&
                owners[i]->obj->stretchMode == StretchMode::MaxHeight)
                out.items[memoItem[i]].rect.setBottom(
                    std::max(out.items[memoItem[i]].rect.bottom(), height));
        }
    }
    out.height = height;
    return out;
}

// ---- placing bands ------------------------------------------------------------------------

void Layout::emitItems(const QList<PageItem> &items, double dy,
                       const QList<const CompiledObject *> &charts)
{
    PreparedPage &page = m_doc.pages.last();
    const int pageIndex = static_cast<int>(m_doc.pages.size() - 1);
    const double dx = m_printable.left() + m_offsetX;
    for (PageItem item : items) {
        item.rect.translate(dx, dy);
        if (item.kind == PageItem::Kind::Chart && item.payload <= -2) {
            const int k = -2 - item.payload;
            item.payload = -1;
            if (k < charts.size()) {
                m_doc.charts.append(chartData(*charts[k]));
                item.payload = static_cast<int>(m_doc.charts.size() - 1);
            }
        }
        if (item.flags & kFixTotalPages) {
            item.flags &= ~kFixTotalPages;
            m_fixups.append({pageIndex, static_cast<int>(page.items.size())});
        }
        page.items.append(std::move(item));
    }
}

void Layout::place(BuiltBand &b)
{
    emitItems(b.items, m_y, b.charts);
    m_y += b.height;
}

void Layout::emitSplit(BuiltBand &b)
{
    // Items still to place, in band coordinates.
    QList<PageItem> pending = b.items;
    double offset = 0;
    int guard = 0;
    while (!pending.isEmpty() && !m_stop) {
        const double avail = m_bottom - m_y;
        if (avail < 1 || ++guard > kMaxReportPages) {
            emitItems(pending, m_y - offset, b.charts); // a page too small to split on
            pending.clear();
            break;
        }
        const double cut = offset + avail;
        QList<PageItem> now;
        QList<PageItem> later;
        for (PageItem item : pending) {
            if (item.rect.bottom() <= cut + 0.01) {
                now.append(item);
                continue;
            }
            if (item.rect.top() >= cut) {
                later.append(item);
                continue;
            }
            if (item.kind == PageItem::Kind::Text && item.look >= 0) {
                const TextLook &look = m_doc.textLooks[item.look];
                const double room = cut - item.rect.top() - look.gapY + look.lineSpacing;
                const int fit =
                    std::max(0, static_cast<int>(std::floor(room / look.lineHeight + 1e-6)));
                // Find where line number `fit` starts.
                qsizetype pos = 0;
                int seen = 0;
                for (; pos < item.text.size() && seen < fit; ++pos) {
                    if (item.text[pos] == QLatin1Char('\n') || item.text[pos] == kWrapBreak)
                        ++seen;
                }
                if (fit > 0 && seen == fit && pos < item.text.size()) {
                    PageItem head = item;
                    head.text = item.text.left(pos - 1);
                    head.rect.setBottom(cut);
                    head.flags |= PageItem::Clip;
                    now.append(head);
                    PageItem tail = item;
                    tail.text = item.text.mid(pos);
                    tail.rect.setTop(cut);
                    later.append(tail);
                    continue;
                }
                if (fit > 0 && seen < fit) {
                    now.append(item); // every line fits; only the box runs on
                    continue;
                }
            }
            if (item.rect.height() <= m_printable.height() * 0.9) {
                item.rect.moveTop(cut);
                later.append(item);
            } else {
                now.append(item); // taller than any page: printed as it falls
            }
        }
        emitItems(now, m_y - offset, b.charts);
        pending = later;
        if (pending.isEmpty()) {
            m_y += b.height - offset;
            break;
        }
        offset = cut;
        newPage();
    }
}

ChartData Layout::chartData(const CompiledObject &co)
{
    ChartData data;
    data.title = co.obj->chartTitle;
    int kind = 3;
    if (co.chartKind) {
        const Value v = evaluate(*co.chartKind, *this);
        kind = static_cast<int>(v.toNumber().truncated());
        if (v.isError() || kind < 1 || kind > 4) {
            m_log.error(QStringLiteral(
                            "%1: la clase de gráfica «%2» no es 1, 2, 3 ni 4; se dibuja de barras")
                            .arg(co.obj->name, v.toText()));
            kind = 3;
        }
    }
    data.kind = static_cast<ChartKind>(kind);
    for (const SeriesSource &s : co.series) {
        ChartData::Series series;
        series.name = s.title;
        if (s.source == ChartSeriesSpec::Source::Fixed) {
            series.labels = s.fixedLabels;
            series.values = s.fixedValues;
        } else if (s.collector >= 0) {
            series.labels = m_collectorState[s.collector].labels;
            series.values = m_collectorState[s.collector].values;
        } else if (s.dataSet >= 0 && s.x && s.y) {
            ReportDataSet *ds = m_dataSets[s.dataSet];
            const int back = ds->position();
            ds->first();
            qint64 guard = 0;
            while (!ds->eof() && ++guard < kMaxRows) {
                series.labels.append(evaluate(*s.x, *this).toText());
                series.values.append(evaluate(*s.y, *this).toNumber().toDouble());
                ds->next();
            }
            ds->moveTo(back);
        }
        arrangeSeries(series, s.sortOrder, s.topN, s.topNCaption);
        data.series.append(series);
    }
    return data;
}

void Layout::placeFixed(CompiledBand *cb)
{
    for (; cb; cb = cb->child) {
        if (!cb->band->visible)
            return;
        BuiltBand b = build(cb);
        place(b);
        resetAfter(cb);
    }
}

bool Layout::showBand(CompiledBand *cb, bool body)
{
    bool shown = false;
    for (bool first = true; cb && !m_stop; cb = cb->child, first = false) {
        const Band &band = *cb->band;
        if (!band.visible)
            break;
        // Whether the band goes over with the kept bands above it: whatever
        // follows headings; a footer after a row when the next page would
        // repeat headings above it and nothing else.
        const Band::Kind kind = band.kind;
        const bool glued =
            first && m_keep.active &&
            (m_keep.heading || ((kind == Band::Kind::GroupFooter || kind == Band::Kind::Footer) &&
                                !m_reprint.empty()));
        if (band.startNewPage && m_pageHasBody) {
            if (glued && m_keep.movable)
                moveKeptBands();
            else
                newPage();
        }
        BuiltBand b = build(cb);
        if (b.height > m_bottom - m_y + 0.01 && m_pageHasBody && !(glued && !m_keep.movable)) {
            // Kept bands at the top of a page already gain nothing on the next:
            // the band is split below them.
            if (glued)
                moveKeptBands();
            else
                newPage();
            b = build(cb); // page numbers may have changed
        }
        if (first)
            keepBefore(cb);
        else if (cb->showsPageNumber)
            m_keep.movable = false; // a child band goes with its parent
        const int bandPage = static_cast<int>(m_doc.pages.size() - 1);
        const double bandTop = m_y;
        if (b.height > m_bottom - m_y + 0.01)
            emitSplit(b);
        else
            place(b);
        if (body)
            m_pageHasBody = true;
        if (band.isData()) {
            accumulate(cb->accumulateAtEmit, true);
        }
        if (!b.subreports.isEmpty()) {
            runSubreports(b, bandTop, bandPage);
            m_keep.active = false;
        }
        resetAfter(cb);
        shown = true;
    }
    return shown;
}

// Called as a band is about to be placed: it begins kept bands, joins them or
// ends them.
void Layout::keepBefore(CompiledBand *cb)
{
    const Band &band = *cb->band;
    const bool heading = band.kind == Band::Kind::GroupHeader || band.kind == Band::Kind::Header;
    // Items that show their page number stay on the page they were made for.
    if (cb->showsPageNumber)
        m_keep.movable = false;
    if (band.kind == Band::Kind::GroupFooter || band.kind == Band::Kind::Footer)
        return; // it joins the kept bands, if any
    if (!heading && !band.isData()) {
        m_keep.active = false;
        return;
    }
    if (m_keep.active && m_keep.heading) {
        // Further headings, and then the first row, join the headings above.
        if (band.isData()) {
            m_keep.heading = false;
            m_keep.row = cb;
        }
        return;
    }
    // A heading after other bands, or a row after rows: kept bands begin here.
    m_keep.active = true;
    m_keep.heading = heading;
    m_keep.movable = m_pageHasBody && !cb->showsPageNumber;
    m_keep.items = m_doc.pages.last().items.size();
    m_keep.y = m_y;
    m_keep.row = heading ? nullptr : cb;
    m_keep.reprint.assign(m_reprint.begin(), m_reprint.end());
    m_keep.pageTotals.clear();
    for (int id : m_pageTotals)
        m_keep.pageTotals.push_back(m_aggState[static_cast<size_t>(id)]);
}

// Takes the kept bands off the foot of this page and places them at the top of
// the next one, below its page header and the headings it repeats as they
// stood when the kept bands began.
void Layout::moveKeptBands()
{
    KeepBlock keep = std::move(m_keep);
    m_keep = KeepBlock();
    const int from = static_cast<int>(m_doc.pages.size() - 1);
    QList<PageItem> &items = m_doc.pages.last().items;
    QList<PageItem> moved = items.mid(keep.items);
    items.resize(keep.items);
    QList<qsizetype> counted; // moved items that show the page count
    for (qsizetype i = 0; i < m_fixups.size();) {
        if (m_fixups[i].first == from && m_fixups[i].second >= keep.items) {
            counted.append(m_fixups[i].second - keep.items);
            m_fixups.removeAt(i);
        } else {
            ++i;
        }
    }
    const double height = m_y - keep.y;
    // This page's totals end before the kept row.
    for (size_t k = 0; k < m_pageTotals.size() && k < keep.pageTotals.size(); ++k)
        m_aggState[static_cast<size_t>(m_pageTotals[k])] = keep.pageTotals[k];
    std::vector<CompiledBand *> reprint = std::move(m_reprint);
    m_reprint = keep.reprint;
    newPage();
    m_reprint = std::move(reprint);

    const int to = static_cast<int>(m_doc.pages.size() - 1);
    QList<PageItem> &target = m_doc.pages.last().items;
    const qsizetype base = target.size();
    const double dy = m_y - keep.y;
    for (PageItem &item : moved) {
        item.rect.translate(0, dy);
        target.append(std::move(item));
    }
    for (qsizetype offset : counted)
        m_fixups.append({to, static_cast<int>(base + offset)});
    keep.items = base;
    keep.y = m_y;
    keep.movable = false; // at the top of its page now
    m_y += height;
    m_pageHasBody = true;
    if (keep.row)
        accumulate(keep.row->accumulateAtEmit, true);
    m_keep = std::move(keep);
}

void Layout::runSubreports(const BuiltBand &b, double bandTop, int bandPage)
{
    const double bandBottom = m_y;
    for (const CompiledObject *co : b.subreports) {
        if (co->subreportPage < 0 || m_stop)
            continue;
        CompiledPage &sub = m_pages[static_cast<size_t>(co->subreportPage)];
        if (static_cast<int>(m_doc.pages.size() - 1) == bandPage)
            m_y = bandTop + co->obj->rect.top();
        const double savedOffset = m_offsetX;
        m_offsetX += co->obj->rect.left();
        for (Level &level : sub.levels)
            runLevel(level);
        m_offsetX = savedOffset;
        if (static_cast<int>(m_doc.pages.size() - 1) == bandPage)
            m_y = std::max(m_y, bandBottom);
    }
}

void Layout::printPageHeader()
{
    const CompiledBand *ph = m_page->pageHeader;
    if (ph && (m_pageNumber > 1 || ph->band->printOnFirstPage)) {
        const double saved = m_offsetX;
        m_offsetX = 0;
        placeFixed(const_cast<CompiledBand *>(ph));
        m_offsetX = saved;
    }
}

void Layout::newPage()
{
    m_keep.active = false;
    finishPage(false);
    startPage(true);
}

void Layout::startPage(bool withHeaders)
{
    if (m_doc.pages.size() >= kMaxReportPages) {
        if (!m_stop)
            m_log.error(QStringLiteral("el reporte pasa de %1 páginas; se detuvo ahí")
                            .arg(kMaxReportPages));
        m_stop = true;
        if (m_scratchPage) {
            m_doc.pages.last().items.clear();
            m_y = m_printable.top();
            return;
        }
        // What is still placed on the way out lands on a page that is dropped.
        m_scratchPage = true;
    }
    const Page &page = *m_page->page;
    PreparedPage p;
    p.width = page.widthPx();
    p.height = page.heightPx();
    m_doc.pages.append(std::move(p));
    ++m_pageNumber;
    m_y = m_printable.top();
    m_bottom = m_printable.bottom() - (m_page->pageFooter && m_page->pageFooter->band->visible
                                           ? m_page->pageFooter->band->height
                                           : 0.0);
    m_pageHasBody = false;
    if (!withHeaders)
        return;
    printPageHeader();
    for (CompiledBand *cb : m_reprint) {
        const double saved = m_offsetX;
        placeFixed(cb);
        m_offsetX = saved;
    }
}

void Layout::finishPage(bool last)
{
    CompiledBand *pf = m_page->pageFooter;
    if (pf && pf->band->visible && (m_pageNumber > 1 || pf->band->printOnFirstPage) &&
        (!last || pf->band->printOnLastPage)) {
        const double savedY = m_y;
        const double savedOffset = m_offsetX;
        m_offsetX = 0;
        BuiltBand b = build(pf);
        m_y = m_printable.bottom() - b.height;
        place(b);
        m_y = savedY;
        m_offsetX = savedOffset;
    }
    // Page totals start again on every page.
    for (size_t id = 0; id < m_aggregates.size(); ++id) {
        CompiledBand *top = m_aggregates[id].container;
        while (top->parent)
            top = top->parent;
        if ((top->band->kind == Band::Kind::PageFooter ||
             top->band->kind == Band::Kind::PageHeader) &&
            !(m_aggregates[id].flags & 2))
            m_aggState[id] = AggregateState();
    }
}

// ---- data ----------------------------------------------------------------------------------

const std::vector<Value> &Layout::groupValuesHere(Level &level)
{
    ReportDataSet *ds = m_dataSets[level.data->dataSet];
    if (level.cachedPosition != ds->position()) {
        level.cachedValues.clear();
        for (CompiledBand *g : level.groupHeaders)
            level.cachedValues.push_back(g->condition ? evaluate(*g->condition, *this) : Value());
        level.cachedPosition = ds->position();
    }
    return level.cachedValues;
}

bool Layout::groupChanged(Level &level, size_t upTo)
{
    const std::vector<Value> &now = groupValuesHere(level);
    for (size_t j = 0; j <= upTo && j < now.size(); ++j) {
        const Value &a = now[j];
        const Value &b = level.groupValues[j];
        if (a.type() != b.type() && !(a.isNull() || b.isNull()))
            return true;
        if (Value::compare(a, b) != 0)
            return true;
    }
    return false;
}

void Layout::printRow(Level &level)
{
    if (++m_rows > kMaxRows) {
        if (!m_stop)
            m_log.error(QStringLiteral("la banda %1 pasa de %2 filas; se detuvo ahí")
                            .arg(level.data->band->name)
                            .arg(kMaxRows));
        m_stop = true;
        return;
    }
    CompiledBand *data = level.data;
    if (data->filter && !evaluate(*data->filter, *this).toBool())
        return;
    m_line = ++level.lineCounter;
    accumulate(data->accumulate, data->band->visible);
    feedCollectors(data->collectors);
    if (data->band->visible) {
        showBand(data);
    } else {
        accumulate(data->accumulateAtEmit, false);
    }
    for (Level &detail : level.details) {
        runLevel(detail);
        m_line = level.lineCounter;
    }
}

Layout::Snapshot Layout::snapshot(Level &level)
{
    Snapshot s;
    s.pages = m_doc.pages.size();
    s.items = m_doc.pages.isEmpty() ? 0 : m_doc.pages.last().items.size();
    s.y = m_y;
    s.bottom = m_bottom;
    s.body = m_pageHasBody;
    s.pageNumber = m_pageNumber;
    s.aggregates = m_aggState;
    s.collectors = m_collectorState;
    s.reprint = m_reprint.size();
    s.fixups = m_fixups.size();
    s.charts = m_doc.charts.size();
    s.position = m_dataSets[level.data->dataSet]->position();
    s.lineCounter = level.lineCounter;
    return s;
}

void Layout::rollback(const Snapshot &s, Level &level)
{
    m_doc.pages.resize(s.pages);
    if (!m_doc.pages.isEmpty())
        m_doc.pages.last().items.resize(s.items);
    m_y = s.y;
    m_bottom = s.bottom;
    m_pageHasBody = s.body;
    m_pageNumber = s.pageNumber;
    m_aggState = s.aggregates;
    m_collectorState = s.collectors;
    m_reprint.resize(s.reprint);
    m_fixups.resize(s.fixups);
    m_doc.charts.resize(s.charts);
    m_dataSets[level.data->dataSet]->moveTo(s.position);
    level.cachedPosition = -1;
    level.lineCounter = s.lineCounter;
    m_keep.active = false;
}

void Layout::runGroups(Level &level, size_t g)
{
    ReportDataSet *ds = m_dataSets[level.data->dataSet];
    const size_t groups = level.groupHeaders.size();
    if (g == groups) {
        for (;;) {
            printRow(level);
            ds->next();
            if (ds->eof() || m_stop)
                return;
            if (groups > 0 && groupChanged(level, groups - 1))
                return;
        }
    }
    for (;;) {
        CompiledBand *header = level.groupHeaders[g];
        const bool keep = header->band->keepTogether;
        Snapshot before;
        if (keep)
            before = snapshot(level);
        for (int attempt = 0; attempt < 2; ++attempt) {
            level.groupValues.resize(groups);
            level.groupValues[g] = groupValuesHere(level)[g];
            if (g + 1 == groups)
                level.lineCounter = 0; // line numbers start again in each group
            const size_t reprintMark = m_reprint.size();
            showBand(header);
            if (header->band->reprintOnNewPage)
                m_reprint.push_back(header);
            runGroups(level, g + 1);
            if (CompiledBand *footer = level.groupFooters[g]) {
                ds->prior(); // the footer shows the group's last row
                level.cachedPosition = -1;
                showBand(footer);
                ds->next();
                level.cachedPosition = -1;
            }
            m_reprint.resize(reprintMark);
            const bool brokeAcross = static_cast<qsizetype>(m_doc.pages.size()) > before.pages;
            if (!keep || attempt == 1 || !brokeAcross || !before.body || m_stop)
                break;
            // The group did not fit where it began: start it on a new page.
            rollback(before, level);
            newPage();
        }
        if (ds->eof() || m_stop)
            return;
        if (g > 0 && groupChanged(level, g - 1))
            return;
    }
}

void Layout::runLevel(Level &level)
{
    CompiledBand *data = level.data;
    const int rowCount = data->band->rowCount;
    if (rowCount > 0) {
        showBand(level.header);
        level.lineCounter = 0;
        for (int i = 0; i < rowCount && !m_stop; ++i)
            printRow(level);
        showBand(level.footer);
        return;
    }
    if (data->dataSet < 0)
        return;
    ReportDataSet *ds = m_dataSets[data->dataSet];
    ds->first();
    level.cachedPosition = -1;
    level.lineCounter = 0;
    if (ds->eof())
        return;
    const size_t reprintMark = m_reprint.size();
    showBand(level.header);
    if (level.header && level.header->band->reprintOnNewPage)
        m_reprint.push_back(level.header);
    runGroups(level, 0);
    m_reprint.resize(reprintMark);
    // Footers and the summary read the last row.
    ds->prior();
    level.cachedPosition = -1;
    showBand(level.footer);
}

void Layout::runPage(int pageIndex)
{
    const CompiledPage &cp = m_pages[static_cast<size_t>(pageIndex)];
    // Each report page begins on a new sheet; the one before is closed first.
    if (!m_doc.pages.isEmpty())
        finishPage(false);
    m_page = &cp;
    m_printable = cp.page->printableRect();
    m_offsetX = 0;
    m_reprint.clear();
    startPage(false);
    if (cp.page->titleBeforeHeader) {
        showBand(cp.title);
        printPageHeader();
    } else {
        printPageHeader();
        showBand(cp.title);
    }
    for (Level &level : const_cast<CompiledPage &>(cp).levels) {
        if (m_stop)
            break;
        runLevel(level);
    }
    showBand(cp.summary);
}

PreparedReport Layout::run()
{
    compile();
    m_doc.title.clear();
    // A title or page header that shows a field reads the first row, whatever
    // position the source was handed over in.
    for (ReportDataSet *ds : m_dataSets)
        ds->first();
    int last = -1;
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) {
        if (!m_pages[i].isSubreport)
            last = i;
    }
    for (int i = 0; i < static_cast<int>(m_pages.size()) && !m_stop; ++i) {
        if (m_pages[i].isSubreport)
            continue;
        runPage(i);
    }
    if (!m_doc.pages.isEmpty() && m_page)
        finishPage(true);
    if (m_scratchPage && m_doc.pages.size() > 1)
        m_doc.pages.removeLast();
    Q_UNUSED(last);
    if (m_doc.pages.isEmpty()) {
        PreparedPage blank;
        const Page &page = m_report.pages.isEmpty() ? Page() : m_report.pages.first();
        blank.width = page.widthPx();
        blank.height = page.heightPx();
        m_doc.pages.append(blank);
    }
    const QString total = QString::number(m_doc.pages.size());
    for (const auto &fix : m_fixups) {
        if (fix.first < m_doc.pages.size() && fix.second < m_doc.pages[fix.first].items.size())
            m_doc.pages[fix.first].items[fix.second].text.replace(kTotalPagesMark, total);
    }
    return std::move(m_doc);
}

} // namespace

QString wrapText(const QString &text, const QFontMetricsF &metrics, double width, bool wrap,
                 int *lineCount, bool *overflow)
{
    *lineCount = 0;
    *overflow = false;
    if (text.isEmpty())
        return QString();
    width = std::max(width, 1.0);
    QString out;
    out.reserve(text.size() + 8);
    const QList<QStringView> paragraphs = QStringView(text).split(QLatin1Char('\n'));
    for (qsizetype pi = 0; pi < paragraphs.size(); ++pi) {
        if (pi > 0)
            out += QLatin1Char('\n');
        const QStringView para = paragraphs[pi];
        ++*lineCount;
        if (para.isEmpty())
            continue;
        const QString paraText = para.toString();
        const double full = metrics.horizontalAdvance(paraText);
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
                qsizetype take = 1;
                while (take < rest.size() &&
                       metrics.horizontalAdvance(rest.left(take + 1)) <= width + 0.01)
                    ++take;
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
    if (first.needsSecondPass()) {
        Layout second(report, dataSets, variables, log, now, prepared.pageCount());
        prepared = second.run();
    }
    return prepared;
}

} // namespace Report
