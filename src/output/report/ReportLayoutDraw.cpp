/*
 * Turns one band's compiled objects into positioned page items and works out the band's height.
 * memoText assembles a memo's string from literal and expression segments. buildMemo wraps that
 * string, picks plain or highlighted looks, sets clip, rotation and page-count flags, and returns
 * how far the memo wants to grow. build calls buildMemo for memos and makes line, shape, picture
 * and chart items directly, then moves objects below a grown memo down and stretches max-height
 * memos to the new bottom.
 */
#include "output/report/ReportLayoutPrivate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Report::LayoutDetail {

// Constant memos return their precompiled text. Otherwise literals are copied and each expression
// is evaluated in order. An error value appends its error marker, and a zero is dropped entirely
// when hideZeros is set. A segment's own format takes precedence over the object's display format.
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
    // The flag is cleared before memoText and read right after it, so fixTotal reflects only this
    // memo's evaluation. Items built with it are tagged kFixTotalPages.
    m_sawTotalPages = false;
    QString text = memoText(co);
    const bool fixTotal = m_sawTotalPages;
    // With suppressRepeated, text equal to the last built copy prints empty. lastText only changes
    // when the text differs, so A, A, B, B prints A, empty, B, empty.
    if (o.suppressRepeated) {
        if (text == co.lastText)
            text.clear();
        else
            co.lastText = text;
    }
    // The highlight condition switches both the text look and the box look, and only for this
    // build.
    const bool marked = co.highlight && evaluate(*co.highlight, *this).toBool();
    const int textLook = marked ? co.highlightTextLook : co.textLook;
    const int boxLook = marked ? co.highlightBoxLook : co.boxLook;
    const TextLook &look = m_doc.textLooks[textLook];
    // Turned a quarter, a text runs along the height of its box.
    const bool across = o.rotation == 90 || o.rotation == 270;
    QRectF rect = o.rect;
    QString lines;
    int lineCount = 0;
    bool overflow = false;
    if (!text.isEmpty()) {
        // An unrotated autoWidth memo wraps against a practically unlimited width, so it breaks
        // only at explicit line breaks. A rotated memo wraps against its box height, and other
        // memos against their box width; both subtract the horizontal gap on each side.
        const double width = o.autoWidth && !across ? 1e9
                             : across               ? rect.height() - 2 * o.gapX
                                                    : rect.width() - 2 * o.gapX;
        // The wrap result is cached only for constant, unhighlighted memos, since only then are
        // both the text and the look fixed between builds.
        if (co.constant && co.cached && !marked) {
            lines = co.cachedLines;
            lineCount = co.cachedLineCount;
            overflow = co.cachedOverflow;
        } else {
            lines = wrapText(text, look.metrics, width, o.wordWrap && !o.autoWidth, &lineCount,
                             &overflow);
            if (co.constant && !marked) {
                co.cached = true;
                co.cachedLines = lines;
                co.cachedLineCount = lineCount;
                co.cachedOverflow = overflow;
            }
        }
        // The box becomes as wide as the widest wrapped line plus both gaps plus one. Overflow is
        // then cleared because the text now fits across.
        if (o.autoWidth && !across) {
            double w = 0;
            for (const QString &l :
                 lines.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]"))))
                w = std::max(w, look.metrics.horizontalAdvance(l));
            rect.setWidth(w + 2 * o.gapX + 1);
            overflow = false;
        }
    }
    double grow = 0;
    // For example, 3 lines with lineHeight 14, lineSpacing 2 and gapY 2 give 3*14-2+4 = 44. In a
    // stretched band with a box 30 high, grow becomes 14.
    const double needed = lineCount * look.lineHeight - o.lineSpacing + 2 * o.gapY;
    const double room = across ? rect.width() : rect.height();
    if (stretch && !across && o.rotation == 0 && lineCount > 0 &&
        o.stretchMode != StretchMode::None && needed > rect.height())
        grow = needed - rect.height();
    // Without text or a frame there is nothing to draw, but the growth value is still returned to
    // the caller.
    if (lines.isEmpty() && boxLook < 0)
        return grow;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.look = textLook;
    item.box = boxLook;
    item.rect = rect;
    item.text = lines;
    // The item is clipped when wrapping overflowed, or when the text is taller than its box plus
    // growth, with half a unit of tolerance.
    if (overflow || (lineCount > 0 && needed > room + grow + 0.5))
        item.flags |= PageItem::Clip;
    if (o.rotation == 90)
        item.flags |= PageItem::Rotate90;
    else if (o.rotation == 180)
        item.flags |= PageItem::Rotate180;
    else if (o.rotation == 270)
        item.flags |= PageItem::Rotate270;
    if (fixTotal)
        item.flags |= kFixTotalPages;
    out.items.append(item);
    return grow;
}

BuiltBand Layout::build(CompiledBand *cb)
{
    BuiltBand out;
    const Band &band = *cb->band;
    // Each case below appends exactly one growth value, so growth, memoItem and owners stay
    // aligned by index.
    QList<double> growth; // per memo item appended, in order
    // Despite the name, this holds the index of the item added by an object of any kind, not only
    // memos.
    QList<int> memoItem;  // item index of each grown object, -1 when none
    QList<const CompiledObject *> owners;
    for (CompiledObject &co : cb->objects) {
        const ReportObject &o = *co.obj;
        // Hidden objects add nothing to the three parallel lists.
        if (!o.visible || (co.visible && !evaluate(*co.visible, *this).toBool()))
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
            // A picture with neither an image nor a frame produces no item.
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
                // Stretched pictures with keepAspectRatio scale to fit inside the box; stretched
                // pictures without it take the box size. Unstretched pictures keep their natural
                // size at the box's top-left, or centered when pictureCentered is set.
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
            // The chart's index in out.charts is encoded as -2 minus the index, so the first chart
            // is -2 and the second -3. emitItems decodes it when the band is placed.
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
        // Objects are visited top to bottom. The stable sort keeps build order for objects with
        // equal tops.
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
                // Only objects ending at or above this one's top, within 0.5, push it. Overlapping
                // objects do not.
                if (above.rect.bottom() > o.rect.top() + 0.5)
                    continue;
                // WhenOverlapped memos are pushed only by objects that share part of their
                // horizontal span.
                if (o.kind == ReportObject::Kind::Memo &&
                    o.shiftMode == ShiftMode::WhenOverlapped &&
                    (above.rect.right() <= o.rect.left() || above.rect.left() >= o.rect.right()))
                    continue;
                // For example, memo A grows 20. Memo B below it is shifted 20 and grows 10. Memo C
                // below both gets max(20, 20+10) = 30.
                shift[i] = std::max(shift[i], shift[j] + growth[j]);
            }
        }
        // Only objects that added an item move. The band's height becomes the lowest bottom among
        // those items, and it never shrinks below the designed height.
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
        // With no growth, max-height memos in a stretched band still reach the band's designed
        // bottom.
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

} // namespace Report::LayoutDetail
