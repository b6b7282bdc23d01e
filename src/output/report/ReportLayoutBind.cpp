/*
 * Resolves the names in parsed expressions against the template's data sets, variables, system
 * values and data bands, then answers the resolved nodes while the report prints. bind walks an
 * expression tree and replaces Name and Qualified nodes with Field, Variable, System or Literal
 * nodes. It hands aggregate calls to bindAggregate, which registers them in m_aggregates and files
 * each id on the bands that feed, look ahead for or reset it. At print time, fieldValue,
 * variableValue, systemValue and aggregateValue give values for those nodes. accumulate and
 * feedCollectors take in a row, and resetAfter clears totals once their band has printed.
 */
#include "output/report/ReportLayoutPrivate.h"

namespace Report::LayoutDetail {

// Linear, case-insensitive search on the trimmed name. It returns the first match, or -1 when
// nothing matches, including when no data set was passed.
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
    // The name index is built on the first call, when it is still empty. Unnamed variables are
    // left out of it.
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
        // A null category, as resolveName passes, takes the first variable of that name. Any other
        // category must compare equal, ignoring case.
        if (category.isNull() ||
            m_variables[i].category.compare(category, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

CompiledBand *Layout::findDataBand(const QString &name) const
{
    // Keys are the lower-cased names that compile stored for named data bands. An unknown name
    // gives nullptr.
    return m_bandsByName.value(name.trimmed().toLower(), nullptr);
}

// Finds the data band that an aggregate with no band argument works over. It first tries the owner
// data band of the top band in the scope's child chain. Failing that, it takes the first
// MasterData band on that band's page, then on any page, skipping pages marked as subreports.
CompiledBand *Layout::defaultSource(CompiledBand *scope) const
{
    CompiledBand *b = scope;
    while (b && b->parent)
        b = b->parent;
    if (b && b->ownerData)
        return b->ownerData;
    // With no scope, page 0 is searched first.
    const int page = b ? b->page : 0;
    // Pass 0 keeps to the same page. Pass 1 accepts any page, so a page with no master band of its
    // own still finds one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CompiledBand &cb : m_bands) {
            if (cb.band->kind == Band::Kind::MasterData && (pass == 1 || cb.page == page) &&
                !m_pages[cb.page].isSubreport)
                return const_cast<CompiledBand *>(&cb);
        }
    }
    return nullptr;
}

// Resolves qualifier.name in this order: a field of a passed data set, then a variable whose
// category is the qualifier, then a data set the template declares but the caller did not pass.
// Anything else is logged and becomes an invalid node marked with shown, the reference as written.
ExprPtr Layout::resolveQualified(const QString &qualifier, const QString &name,
                                 const QString &owner, const QString &shown)
{
    const int ds = findDataSet(qualifier);
    if (ds >= 0) {
        const int field = m_dataSets[ds]->fieldIndex(name);
        if (field >= 0) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Field;
            // index is the data set's position and index2 the field's position, which fieldValue
            // reads back.
            n->index = ds;
            n->index2 = field;
            return n;
        }
        // A passed data set with no such field is an error at once, and variables of that category
        // are not tried.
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
    // Declared means listed in the report's data sets or named by any band.
    bool declared = m_report.dataSets.contains(qualifier, Qt::CaseInsensitive);
    for (const CompiledBand &cb : m_bands)
        declared = declared || cb.band->dataSet.compare(qualifier, Qt::CaseInsensitive) == 0;
    if (declared) {
        // A data set the template knows but the caller did not pass (an
        // employee with no courses): its bands print no rows, its fields
        // elsewhere are empty.
        m_log.note(
            QStringLiteral("el conjunto de datos «%1» no se pasó al reporte; sus campos quedan "
                           "vacíos")
                .arg(qualifier));
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Literal;
        n->value = Value();
        return n;
    }
    m_log.error(QStringLiteral("%1: %2 no es un campo ni una variable").arg(owner, shown));
    return invalidNode(errorMarker(shown));
}

// Resolves a bare name. A variable of any category comes first, so a variable named like a system
// value hides it. Next come the system values, matched ignoring case. Last comes a dotted name
// whose prefix is a passed data set.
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
    // dot > 0 rules out a leading dot, and the split is at the first dot, so a.b.c tries data set
    // a with field b.c. Only passed data sets get here, so resolveQualified can only take its
    // field branch.
    if (dot > 0 && findDataSet(name.left(dot)) >= 0)
        return resolveQualified(name.left(dot), name.mid(dot + 1), owner, name);
    m_log.error(QStringLiteral("%1: %2 no es un campo, una variable ni un valor del sistema")
                    .arg(owner, name));
    return invalidNode(errorMarker(name));
}

// Rewrites the tree in place. Qualified and Name nodes are replaced whole, without walking their
// arguments. Aggregate calls go to bindAggregate. Any other node has its arguments bound with the
// same scope.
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

// Count takes (band, flags) and the other aggregates take (value, band, flags), so the band
// argument is at position 0 or 1 and the flags follow it. The band must be a bare name of a data
// band. When it is absent, defaultSource of the scope is used.
void Layout::bindAggregate(ExprPtr &node, CompiledBand *scope, const QString &owner)
{
    const auto fn = static_cast<Function>(node->code);
    const bool count = fn == Function::Count;
    const size_t bandArg = count ? 0 : 1;
    const size_t flagArg = bandArg + 1;
    const QString fnName = node->name.isEmpty() ? QStringLiteral("agregado") : node->name;
    // Aggregates outside any band are errors; compile binds variables with no scope, so an
    // aggregate inside a variable lands here.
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
            // A band argument that is not a bare name is shown as ? in the message and the marker.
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
    // Bit 1 counts rows of a hidden band (see accumulate), and bit 2 keeps the total from
    // resetting (see resetAfter). Only a numeric literal is read, truncated, so 3.9 gives 3, which
    // sets both bits.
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
    // agg.arg points into the node's own first argument, which the node keeps after it turns into
    // an Aggregate node below.
    agg.arg = count ? nullptr : node->args[0].get();
    agg.flags = flags;
    agg.source = source;
    agg.container = scope;
    const int id = static_cast<int>(m_aggregates.size());
    m_aggregates.push_back(agg);
    // The top of the child chain decides how the total is fed.
    CompiledBand *top = scope;
    while (top->parent)
        top = top->parent;
    const bool pageTotal =
        top->band->kind == Band::Kind::PageFooter || top->band->kind == Band::Kind::PageHeader;
    // A heading above its own rows shows their total: worked out ahead, as
    // the heading is about to print.
    const bool heading =
        (top->band->kind == Band::Kind::GroupHeader || top->band->kind == Band::Kind::Header) &&
        top->ownerData == source;
    // A heading's total is listed on the heading band and is not added to any reset list here.
    if (heading) {
        top->lookAhead.append(id);
    } else {
        (pageTotal ? source->accumulateAtEmit : source->accumulate).append(id);
        if (!pageTotal)
            scope->resets.append(id);
    }
    // Only the kind and index change; args stay, so agg.arg remains valid.
    node->kind = ExprNode::Kind::Aggregate;
    node->index = id;
}

// ---- evaluation -----------------------------------------------------------------------

Value Layout::fieldValue(int dataSet, int field)
{
    // A bad index, or a data set past its last row, gives a null Value, which accumulate skips.
    if (dataSet < 0 || dataSet >= m_dataSets.size())
        return Value();
    ReportDataSet *ds = m_dataSets[dataSet];
    if (ds->eof())
        return Value();
    return Value::fromVariant(ds->value(field));
}

// Evaluates a variable's expression on demand. It guards against self reference, nesting beyond
// kMaxVariableLevels, more than kMaxVariableExpansions variables per outermost call, and text that
// is too long. A limit sets the shared m_fault, which makes every pending nested call give up. The
// outermost call then marks its variable as faulty in m_variableFaults and logs the reason once.
Value Layout::variableValue(int index)
{
    // Variables with no expression, because they are unnamed or their value is blank, give null.
    if (index < 0 || index >= static_cast<int>(m_variableExprs.size()) || !m_variableExprs[index])
        return Value();
    const QString &name = m_variables[index].name;
    // A variable marked faulty returns its error marker on every later call, without evaluating.
    if (m_variableFaults[index] != VariableFault::None) {
        // A variable that names it is at fault too.
        if (m_variableDepth > 0 && m_fault == VariableFault::None)
            m_fault = m_variableFaults[index];
        return Value::error(errorMarker(name));
    }
    // m_variableBusy is set only while this variable is being evaluated, so it catches direct and
    // indirect cycles. The message is logged on each hit and is not recorded as a fault.
    if (m_variableBusy[index]) {
        m_log.error(QStringLiteral("la variable %1 se refiere a sí misma").arg(name));
        return Value::error(errorMarker(name));
    }
    // Only the outermost call clears the fault and the expansion count, so the budget covers the
    // whole tree of variables one reference expands into.
    const bool outermost = m_variableDepth == 0;
    if (outermost) {
        m_fault = VariableFault::None;
        m_variableExpansions = 0;
    }
    const ExprNode &expr = *m_variableExprs[index];
    // m_variableLevels sums the heights of the expressions now being evaluated; for example, a
    // variable of height 4 inside one of height 3 makes 7.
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
        // Only the outermost variable is marked. Inner variables that hit the limit are not, and
        // still work when referenced alone.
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
        // Cleared so that the next outermost evaluation starts fresh.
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
        // Until m_totalPages is known (it is negative before then), the text kTotalPagesMark is
        // returned and m_sawTotalPages records that it was asked for.
        if (m_totalPages >= 0)
            return Value::number(m_totalPages);
        m_sawTotalPages = true;
        return Value(QString(kTotalPagesMark));
    case SystemValue::Line:
        return Value::number(m_line);
    case SystemValue::Date:
        // Date keeps only the day of m_now at midnight, and Time keeps only its time of day on a
        // fixed base date.
        return Value(QDateTime(m_now.date(), QTime(0, 0)));
    case SystemValue::Time:
        return Value(QDateTime(QDate(1899, 12, 30), m_now.time()));
    }
    return Value();
}

// Reads the running state. With nothing counted, Avg, Min and Max give 0 and Sum gives its current
// sum. Avg divides the sum by the count, so a sum of 10 over 4 rows gives 2.5, and it gives 0 when
// the division yields nothing.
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

// Adds the current row to each listed aggregate. For a row that is not visible, only aggregates
// with flag bit 1 are fed. Count counts every fed row, while the others skip null and error
// values, so Avg divides by the number of non-null values. Min and Max are seeded by the first
// value accepted and then compared with Value::compare.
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
        // Sum and Avg keep only the sum and the count; min and max are left untouched for them.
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

// Adds one chart point per listed collector: the x expression as a text label and y as a double. A
// missing expression gives an empty label or 0. A collector with no linked series is skipped.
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

// Clears the aggregates this band resets, except those whose flag bit 2 keeps them running, and
// clears every chart collector listed on the band.
void Layout::resetAfter(CompiledBand *cb)
{
    for (int id : cb->resets) {
        if (!(m_aggregates[id].flags & 2))
            m_aggState[id] = AggregateState();
    }
    for (int id : cb->collectorResets)
        m_collectorState[id] = CollectorState();
}

} // namespace Report::LayoutDetail
