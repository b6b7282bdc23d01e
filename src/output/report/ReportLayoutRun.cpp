/*
 * Walks the data behind a compiled template and places its bands on pages. run compiles, picks the
 * paper, rewinds every data set and then runs each page that is not a subreport. runPage prints
 * the title, the page header and each level. runLevel prints the column heading, hands the rows to
 * runGroups and prints the footer. runGroups goes one group deeper per call, and at the bottom it
 * prints rows until the data ends or a group value changes. Each level caches its group values by
 * data-set position, so any code that moves a data set must set cachedPosition to -1. snapshot and
 * rollback let a keep-together group be taken back and started again on a new page.
 */
#include "output/report/ReportLayoutPrivate.h"

namespace Report::LayoutDetail {

// ---- data ----------------------------------------------------------------------------------

const std::vector<Value> &Layout::groupValuesHere(Level &level)
{
    // The condition of each group header is evaluated once per row position and kept until the
    // position changes. A header without a condition gives a null Value, which compares equal to
    // every later null.
    ReportDataSet *ds = m_dataSets[level.data->dataSet];
    if (level.cachedPosition != ds->position()) {
        level.cachedValues.clear();
        for (CompiledBand *g : level.groupHeaders)
            level.cachedValues.push_back(g->condition ? evaluate(*g->condition, *this) : Value());
        level.cachedPosition = ds->position();
    }
    return level.cachedValues;
}

// Checks groups 0 to upTo, so a change in an outer group also counts as a change here.
// level.groupValues must already hold an entry for each of these groups, and runGroups sizes it
// before the first check.
bool Layout::groupChanged(Level &level, size_t upTo)
{
    const std::vector<Value> &now = groupValuesHere(level);
    for (size_t j = 0; j <= upTo && j < now.size(); ++j) {
        const Value &a = now[j];
        const Value &b = level.groupValues[j];
        // Values of different types count as a change at once, unless one of them is null. A null
        // next to a value falls through to Value::compare instead.
        if (a.type() != b.type() && !(a.isNull() || b.isNull()))
            return true;
        if (Value::compare(a, b) != 0)
            return true;
    }
    return false;
}

void Layout::printRow(Level &level)
{
    // m_rows counts rows across the whole layout, not per band, and it counts filtered rows too.
    // On row 50,000,001 m_stop ends every loop. Because the log call checks m_stop first, the
    // error is written only once.
    if (++m_rows > kMaxRows) {
        if (!m_stop)
            m_log.error(QStringLiteral("la banda %1 pasa de %2 filas; se detuvo ahí")
                            .arg(level.data->band->name)
                            .arg(kMaxRows));
        m_stop = true;
        return;
    }
    CompiledBand *data = level.data;
    // A row the filter rejects takes no line number, adds to no total and shows no band or detail.
    if (data->filter && !evaluate(*data->filter, *this).toBool())
        return;
    // m_line is the line number that the printed band reads. It counts only the rows that got past
    // the filter.
    m_line = ++level.lineCounter;
    const bool visible = bandShown(data);
    // Totals and chart series are fed before the band is shown, so the row's own band already
    // shows itself counted.
    accumulate(data->accumulate, visible);
    feedCollectors(data->collectors);
    if (visible) {
        showBand(data);
    } else {
        // For a shown row, its page totals are fed when it lands on a page. A hidden row never
        // lands, so its page totals are fed here instead, marked as not visible.
        accumulate(data->accumulateAtEmit, false);
    }
    // Each detail level runs once for every master row. m_line is set back afterwards because the
    // detail's rows overwrote it with their own counter.
    for (Level &detail : level.details) {
        runLevel(detail);
        m_line = level.lineCounter;
    }
}

// Records lengths and counters rather than copies of items. Rolling back only works because,
// between the snapshot and the rollback, pages, items, fixups and charts are only ever appended.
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
    // Pages added after the snapshot are dropped first. After that, the items of the page that was
    // last at the snapshot are cut back to their old count.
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
    // moveTo has changed the position, so the cached group values no longer match it.
    level.cachedPosition = -1;
    level.lineCounter = s.lineCounter;
    // The keep block may point at items that the truncation removed, so it is dropped.
    m_keep.active = false;
}

void Layout::runGroups(Level &level, size_t g)
{
    ReportDataSet *ds = m_dataSets[level.data->dataSet];
    const size_t groups = level.groupHeaders.size();
    // At the deepest level there are no more group headers, only rows.
    if (g == groups) {
        for (;;) {
            printRow(level);
            ds->next();
            if (ds->eof() || m_stop)
                return;
            // Any group change sends control back up. For example, with groups Country and City, a
            // new City with the same Country returns here. The City level then finds no change in
            // Country and loops round to print the new City header. A new Country also makes the
            // City level return, up to the Country level.
            if (groups > 0 && groupChanged(level, groups - 1))
                return;
        }
    }
    for (;;) {
        CompiledBand *header = level.groupHeaders[g];
        const bool keep = header->band->keepTogether;
        Snapshot before;
        // Only a keep-together header pays for a snapshot. For the other headers, before stays
        // default-built and is never read for a retry.
        if (keep)
            before = snapshot(level);
        // There are at most two tries. The second one starts on a fresh page and is kept even if
        // it spills over again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The entry for this group records the value it opens with. The entries of deeper
            // groups are set by the recursive call.
            level.groupValues.resize(groups);
            level.groupValues[g] = groupValuesHere(level)[g];
            // Only the innermost group resets the counter, so the rows of an outer group are
            // numbered across its inner groups.
            if (g + 1 == groups)
                level.lineCounter = 0; // line numbers start again in each group
            // Headers pushed for reprinting inside this group are removed once it ends, so that
            // they do not reprint over the next group.
            const size_t reprintMark = m_reprint.size();
            // The look-ahead totals run before the header is shown, so the header can show totals
            // of rows it has not printed yet.
            totalAhead(level, header, static_cast<int>(g));
            showBand(header);
            if (header->band->reprintOnNewPage)
                m_reprint.push_back(header);
            runGroups(level, g + 1);
            if (CompiledBand *footer = level.groupFooters[g]) {
                // runGroups returns with the data set on the first row of the next group, or at
                // its end. Stepping back one row lets the footer read this group's last row, and
                // stepping forward again restores the position.
                ds->prior(); // the footer shows the group's last row
                level.cachedPosition = -1;
                showBand(footer);
                ds->next();
                level.cachedPosition = -1;
            }
            m_reprint.resize(reprintMark);
            const bool brokeAcross = static_cast<qsizetype>(m_doc.pages.size()) > before.pages;
            // The group is retried only when all of these hold: it keeps together, this is the
            // first try, it spilled onto a later page, and the page it began on already held body
            // rows. On an empty page, a new page would give no more room.
            if (!keep || attempt == 1 || !brokeAcross || !before.body || m_stop)
                break;
            // The group did not fit where it began: start it on a new page.
            rollback(before, level);
            // rollback undoes the pages, totals and data position. newPage then places the second
            // try at the top of a fresh page.
            newPage();
        }
        if (ds->eof() || m_stop)
            return;
        // The inner loops stop at the same change in an outer group, so that the outer loop prints
        // the next header.
        if (g > 0 && groupChanged(level, g - 1))
            return;
    }
}

void Layout::runLevel(Level &level)
{
    CompiledBand *data = level.data;
    const int rowCount = data->band->rowCount;
    // A data band hidden by its expression takes its heading and footer with it.
    const auto hiddenHere = [&] { return data->visible && !bandShown(data); };
    // A band with a row count prints that many rows without reading any data set. The filter and
    // visibility are still checked for each row.
    if (rowCount > 0) {
        level.hidden = hiddenHere();
        if (!level.hidden)
            showBand(level.header);
        level.lineCounter = 0;
        for (int i = 0; i < rowCount && !m_stop; ++i)
            printRow(level);
        if (!level.hidden)
            showBand(level.footer);
        return;
    }
    // With neither a row count nor a data set, nothing prints, not even the heading.
    if (data->dataSet < 0)
        return;
    ReportDataSet *ds = m_dataSets[data->dataSet];
    // Each run starts from the first row. For a detail level this means its data set is read again
    // for every master row.
    ds->first();
    level.cachedPosition = -1;
    level.lineCounter = 0;
    // An empty data set prints neither the heading nor the footer.
    if (ds->eof())
        return;
    level.hidden = hiddenHere();
    const size_t reprintMark = m_reprint.size();
    if (!level.hidden) {
        // -1 means no group bound, so the column heading totals every row of the data set.
        totalAhead(level, level.header, -1);
        showBand(level.header);
        if (level.header && level.header->band->reprintOnNewPage)
            m_reprint.push_back(level.header);
    }
    runGroups(level, 0);
    m_reprint.resize(reprintMark);
    // Footers and the summary read the last row.
    ds->prior();
    level.cachedPosition = -1;
    if (!level.hidden)
        showBand(level.footer);
}

// The totals a heading shows over the rows it heads (the group's, or all of
// them for a column heading), counted as printing will count them; the rows
// are read ahead and the data set put back where it stood.
void Layout::totalAhead(Level &level, CompiledBand *heading, int upToGroup)
{
    // Nothing is read ahead for a heading without look-ahead totals, or for a band with no data
    // set.
    if (!heading || heading->lookAhead.isEmpty() || level.data->dataSet < 0)
        return;
    for (int id : heading->lookAhead) {
        // Aggregates without flag bit 0x2 start again from zero. Those with the bit keep what they
        // hold.
        if (!(m_aggregates[id].flags & 2))
            m_aggState[id] = AggregateState();
    }
    ReportDataSet *ds = m_dataSets[level.data->dataSet];
    CompiledBand *data = level.data;
    const int back = ds->position();
    const int savedLine = m_line;
    qint64 guard = 0;
    // Rows are read until the end of the data or a change in the heading's group or an outer one.
    // The guard caps the loop at kMaxRows, as printRow does.
    while (!ds->eof() && ++guard < kMaxRows) {
        if (upToGroup >= 0 && groupChanged(level, static_cast<size_t>(upToGroup)))
            break;
        if (!data->filter || evaluate(*data->filter, *this).toBool())
            accumulate(heading->lookAhead, bandShown(data));
        ds->next();
    }
    // The position is restored and the group cache dropped, because the cache still holds the
    // values of the last row read ahead.
    ds->moveTo(back);
    level.cachedPosition = -1;
    m_line = savedLine;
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
    // Reprinted headings belong to the report page that pushed them and never carry over to the
    // next one.
    m_reprint.clear();
    // The page is started without its headers because the page header is printed right below, in
    // the order the page asks for.
    startPage(false);
    if (cp.page->titleBeforeHeader) {
        showBand(cp.title);
        printPageHeader();
    } else {
        printPageHeader();
        showBand(cp.title);
    }
    // Levels hold counters and caches that change while running, so the const page is cast back to
    // mutable here.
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
    choosePaper();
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
    // Subreport pages are skipped here. They run only from the bands that hold them.
    for (int i = 0; i < static_cast<int>(m_pages.size()) && !m_stop; ++i) {
        if (m_pages[i].isSubreport)
            continue;
        runPage(i);
    }
    if (!m_doc.pages.isEmpty() && m_page)
        finishPage(true);
    // The page past the limit is dropped, unless it is the only page there is.
    if (m_scratchPage && m_doc.pages.size() > 1)
        m_doc.pages.removeLast();
    Q_UNUSED(last);
    // A report that printed nothing still gets one blank page. It uses the size of the template's
    // first page, or a default Page if the template has none.
    if (m_doc.pages.isEmpty()) {
        PreparedPage blank;
        const Page &page = m_report.pages.isEmpty() ? Page() : m_report.pages.first();
        blank.width = page.widthPx();
        blank.height = page.heightPx();
        m_doc.pages.append(blank);
    }
    // Each recorded item has its page-count mark replaced with the final count, for example "3"
    // for three pages. The bounds check skips entries whose page is gone, such as one on the
    // dropped scratch page.
    const QString total = QString::number(m_doc.pages.size());
    for (const auto &fix : m_fixups) {
        if (fix.first < m_doc.pages.size() && fix.second < m_doc.pages[fix.first].items.size())
            m_doc.pages[fix.first].items[fix.second].text.replace(kTotalPagesMark, total);
    }
    // The prepared report is moved out rather than copied.
    return std::move(m_doc);
}

} // namespace Report::LayoutDetail
