#include "output/report/ReportLayoutPrivate.h"

#include <algorithm>
#include <cmath>

namespace Report::LayoutDetail {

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

void Layout::placeFixed(CompiledBand *cb)
{
    for (; cb; cb = cb->child) {
        if (!bandShown(cb))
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
        if (!bandShown(cb))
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

bool Layout::bandShown(const CompiledBand *cb)
{
    return cb->band->visible && (!cb->visible || evaluate(*cb->visible, *this).toBool());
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
    if (pf && bandShown(pf) && (m_pageNumber > 1 || pf->band->printOnFirstPage) &&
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

} // namespace Report::LayoutDetail
