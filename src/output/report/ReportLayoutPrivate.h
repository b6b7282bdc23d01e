#pragma once

// The layout's inner parts, shared by the files that make it up: compiling a
// template (ReportLayoutCompile.cpp), binding names and evaluating
// (ReportLayoutBind.cpp), building a band's items (ReportLayoutDraw.cpp),
// placing them on pages (ReportLayoutPaginate.cpp), walking the data
// (ReportLayoutRun.cpp) and gathering chart data (ReportLayoutChart.cpp).
// Nothing outside those files includes it.

#include "output/report/ReportExpression.h"
#include "output/report/ReportLayout.h"

#include <QHash>

#include <deque>
#include <vector>

namespace Report::LayoutDetail {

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
    ExprPtr visible;   // printed only where true
    ExprPtr highlight; // where true, the highlight looks replace the usual ones
    int highlightTextLook = -1;
    int highlightBoxLook = -1;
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
    ExprPtr visible; // printed only where true
    // Totals of a heading over the rows below it, worked out before it prints.
    QList<int> lookAhead;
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
    bool hidden = false; // the data band is hidden: its heading and footer go with it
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
    bool bandShown(const CompiledBand *cb);
    void totalAhead(Level &level, CompiledBand *heading, int upToGroup);
    void choosePaper();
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
    std::deque<Page> m_paper;                     // pages on the paper a variable chose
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

} // namespace Report::LayoutDetail
