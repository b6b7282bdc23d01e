/*
 * Draws prepared report pages onto any QPainter and writes them out as PDF. paintPage walks a
 * page's items in order, resolves each item's indices into the report's shared tables of text
 * looks, box looks, images and charts, and hands the drawing to local helpers for frames, shapes
 * and multi-line text; charts go to drawChart. paintPdf drives paintPage for every page of one or
 * several reports on a QPdfWriter and switches the paper layout before each new page. exportPdf
 * and pdfOfSeveral wrap paintPdf for a file and for an in-memory buffer. Fonts come from makeFont,
 * which maps template face names to installed families through a locked cache.
 */
#include "output/report/PreparedReport.h"
#include "core/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <mutex>

namespace Report {

namespace {

// Zero or negative width means no outline at all; square caps and mitre joins let separately drawn
// sides meet fully at the corners.
QPen framePen(const FrameSpec &frame)
{
    if (frame.width <= 0)
        return QPen(Qt::NoPen);
    QPen pen(frame.color, frame.width, frame.style, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

void drawFrame(QPainter &p, const QRectF &r, const FrameSpec &frame)
{
    // Nothing is drawn when no side is chosen or the width is not positive, so such a frame costs
    // no pen change.
    if (!frame.sides || frame.width <= 0)
        return;
    p.setPen(framePen(frame));
    // A sides value of 15 is drawn as one closed rectangle with no brush; any other value draws
    // only the flagged sides, each as its own line.
    if (frame.sides == 15) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        return;
    }
    if (frame.sides & FrameSpec::Left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & FrameSpec::Right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & FrameSpec::Top)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & FrameSpec::Bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawShape(QPainter &p, const PageItem &item, const BoxLook &box)
{
    const QRectF r = item.rect;
    // Outline and fill come from the same BoxLook; an invalid fill colour leaves the shape hollow.
    p.setPen(framePen(box.frame));
    p.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
    switch (static_cast<ShapeKind>(item.shape)) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundRectangle: {
        // The corner radius is the smallest of half the width, half the height and four times the
        // frame width (at least 2); a 40 by 20 shape with a 1 px frame gets min(20, 10, 4) = 4.
        const double radius =
            std::min({r.width() / 2, r.height() / 2, std::max(2.0, box.frame.width * 4)});
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeKind::Triangle:
        // The triangle points up, with its apex at the top centre and its base along the bottom
        // edge.
        p.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        p.drawPolygon(
            QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                       QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    // Diagonal1 rises from bottom left to top right and Diagonal2 falls from top left to bottom
    // right; neither uses the brush.
    case ShapeKind::Diagonal1:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    case ShapeKind::Diagonal2:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
}

// Draws the words of a line spread over the width.
void drawJustified(QPainter &p, const TextLook &look, double left, double width, double baseline,
                   QStringView line)
{
    // Runs of spaces collapse because empty parts are skipped; a line with fewer than two words
    // has no gap to stretch and is drawn as it stands.
    const QList<QStringView> words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        p.drawText(QPointF(left, baseline), line.toString());
        return;
    }
    double used = 0;
    for (const QStringView w : words)
        used += look.metrics.horizontalAdvance(w.toString());
    // The free width is shared evenly between the gaps but never shrinks below one space. For
    // example, 100 px of width and four words measuring 70 px together give gaps of (100 - 70) / 3
    // = 10 px; a line wider than the box keeps single-space gaps and overflows.
    const double gap = std::max(look.metrics.horizontalAdvance(QLatin1Char(' ')),
                                (width - used) / static_cast<double>(words.size() - 1));
    double x = left;
    for (const QStringView w : words) {
        const QString s = w.toString();
        p.drawText(QPointF(x, baseline), s);
        x += look.metrics.horizontalAdvance(s) + gap;
    }
}

void drawText(QPainter &p, const PageItem &item, const TextLook &look)
{
    const QString &text = item.text;
    if (text.isEmpty())
        return;
    // If several rotate flags are set, the first one tested wins: 90, then 180, then 270.
    const int turn = item.flags & PageItem::Rotate90    ? 90
                     : item.flags & PageItem::Rotate180 ? 180
                     : item.flags & PageItem::Rotate270 ? 270
                                                        : 0;
    // For a quarter turn the box's width and height are swapped. The text is laid out level in a
    // box centred on the origin, and the painter is moved to the real centre and rotated by minus
    // the angle, which turns it counter-clockwise on the page. The copy has its rotate flags
    // cleared, so the recursive call draws level text and goes no deeper.
    if (turn != 0) {
        // Drawn level in a rectangle turned the other way, then turned.
        PageItem level = item;
        level.flags &= ~(PageItem::Rotate90 | PageItem::Rotate180 | PageItem::Rotate270);
        const QPointF centre = item.rect.center();
        QSizeF size = item.rect.size();
        if (turn != 180)
            size.transpose();
        level.rect = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
        p.save();
        p.translate(centre);
        p.rotate(-turn);
        drawText(p, level, look);
        p.restore();
        return;
    }
    // Text sits inside the item rectangle shrunk by the look's horizontal and vertical gaps on
    // every side.
    const QRectF content = item.rect.adjusted(look.gapX, look.gapY, -look.gapX, -look.gapY);
    // Both paragraph ends and wrap breaks start a new line, so the count is one more than the
    // number of those characters.
    int lines = 1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == kWrapBreak)
            ++lines;
    }
    // The block height leaves out the spacing after the last line. Three lines at lineHeight 14
    // with lineSpacing 2 take 3 * 14 - 2 = 40 px, which centring or bottom alignment then places
    // within the content box.
    const double total = lines * look.lineHeight - look.lineSpacing;
    double top = content.top();
    if (look.vAlign == VAlign::Center)
        top += (content.height() - total) / 2;
    else if (look.vAlign == VAlign::Bottom)
        top = content.bottom() - total;
    // The first baseline sits one ascent below the block's top; each following line moves down by
    // lineHeight.
    double baseline = top + look.metrics.ascent();
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Using <= lets the loop run once more after a trailing break, so text ending in a newline
    // still advances a blank line. After the last segment start becomes n + 1, which ends the
    // loop.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\n') && text[end] != kWrapBreak)
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        // Only lines that end in a wrap break are justified; under block alignment, the last line
        // of a paragraph and a line ending in a newline stay left aligned.
        const bool wrapped = end < n && text[end] == kWrapBreak;
        // Empty lines draw nothing but still take up their line height.
        if (!line.isEmpty()) {
            switch (look.hAlign) {
            case HAlign::Left:
                p.drawText(QPointF(content.left(), baseline), line.toString());
                break;
            case HAlign::Right: {
                const QString s = line.toString();
                p.drawText(QPointF(content.right() - look.metrics.horizontalAdvance(s), baseline),
                           s);
                break;
            }
            case HAlign::Center: {
                const QString s = line.toString();
                p.drawText(QPointF(content.left() +
                                       (content.width() - look.metrics.horizontalAdvance(s)) / 2,
                                   baseline),
                           s);
                break;
            }
            case HAlign::Block:
                if (wrapped)
                    drawJustified(p, look, content.left(), content.width(), baseline, line);
                else
                    p.drawText(QPointF(content.left(), baseline), line.toString());
                break;
            }
        }
        baseline += look.lineHeight;
        start = end + 1;
    }
}

QPageLayout pageLayout(const PreparedPage &page)
{
    // Template pixels are turned into millimetres so the paper gets an exact size.
    const double wmm = page.width / kPixelsPerMm;
    const double hmm = page.height / kPixelsPerMm;
    // QPageSize is given the shorter side first and the orientation says which way the sheet lies,
    // so a page wider than tall becomes a landscape sheet of that size. Zero margins put the
    // painter's origin at the paper's corner.
    const QPageSize size(QSizeF(std::min(wmm, hmm), std::max(wmm, hmm)), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, wmm > hmm ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

void PreparedReport::paintPage(QPainter &p, int index) const
{
    // Out-of-range indices paint nothing. The painter state is saved and restored around the whole
    // page, so callers get it back unchanged.
    if (index < 0 || index >= pages.size())
        return;
    const PreparedPage &page = pages[index];
    p.save();
    // Records which TextLook's font and pen are on the painter, so runs of text in the same look
    // skip setFont and setPen. Every step that may change the pen or font resets it to -1, which
    // forces the next text to set them again.
    int currentLook = -1;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
        case PageItem::Kind::Box: {
            const BoxLook *box = item.box >= 0 ? &boxLooks[item.box] : nullptr;
            // The fill goes down first, then the text, then the frame, so the frame is drawn over
            // both.
            if (box && box->fill.isValid())
                p.fillRect(item.rect, box->fill);
            if (item.kind == PageItem::Kind::Text && item.look >= 0 && !item.text.isEmpty()) {
                const TextLook &look = textLooks[item.look];
                const bool clip = item.flags & PageItem::Clip;
                // Clipped text is drawn within a saved state. The reset to -1 makes the font and
                // pen be set inside that state, and the second reset after restore records that
                // they have reverted.
                if (clip) {
                    p.save();
                    p.setClipRect(item.rect, Qt::IntersectClip);
                    currentLook = -1;
                }
                if (currentLook != item.look) {
                    p.setFont(look.font);
                    p.setPen(look.color);
                    currentLook = item.look;
                }
                drawText(p, item, look);
                if (clip) {
                    p.restore();
                    currentLook = -1;
                }
            }
            if (box && box->frame.sides) {
                drawFrame(p, item.rect, box->frame);
                currentLook = -1; // the pen changed
            }
            break;
        }
        case PageItem::Kind::Line:
            // A line runs from the rectangle's top left to its bottom right and uses only the
            // frame pen of its BoxLook; a line with no box is skipped.
            if (item.box >= 0) {
                p.setPen(framePen(boxLooks[item.box].frame));
                p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
                currentLook = -1;
            }
            break;
        case PageItem::Kind::Shape:
            if (item.box >= 0) {
                drawShape(p, item, boxLooks[item.box]);
                currentLook = -1;
            }
            break;
        case PageItem::Kind::Image:
            // Out-of-range image and chart numbers are skipped rather than indexed, while the
            // frame is still drawn when its BoxLook has sides.
            if (item.payload >= 0 && item.payload < images.size()) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(item.rect, images[item.payload]);
            }
            if (item.box >= 0 && boxLooks[item.box].frame.sides) {
                drawFrame(p, item.rect, boxLooks[item.box].frame);
                currentLook = -1;
            }
            break;
        case PageItem::Kind::Chart:
            if (item.payload >= 0 && item.payload < charts.size()) {
                drawChart(p, item.rect, charts[item.payload]);
                currentLook = -1;
            }
            if (item.box >= 0 && boxLooks[item.box].frame.sides)
                drawFrame(p, item.rect, boxLooks[item.box].frame);
            break;
        }
    }
    p.restore();
}

QStringList PreparedReport::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size())
        return out;
    for (const PageItem &item : pages[index].items) {
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty()) {
            QString t = item.text;
            // Wrap breaks become spaces so a wrapped paragraph reads as one line of text;
            // paragraph newlines are kept.
            t.replace(kWrapBreak, QLatin1Char(' '));
            out.append(t);
        }
    }
    return out;
}

namespace {

// Draws the reports' pages one after another on a PDF device, each page in its
// own paper size; false when the device would not open.
bool paintPdf(QIODevice &device, const QList<const PreparedReport *> &reports,
              QList<int> *firstPages)
{
    QPdfWriter writer(&device);
    // At 96 dots per inch one device unit equals one template pixel, which is what paintPage
    // expects.
    writer.setResolution(96);
    writer.setCreator(QStringLiteral("Quelvaro"));
    if (!reports.isEmpty())
        writer.setTitle(reports.first()->title);
    // The writer's first page needs its layout before the painter begins. The first page found in
    // any of the reports is used, or an A4-sized blank page in template pixels when none of them
    // has pages.
    PreparedPage blank;
    blank.width = 210 * kPixelsPerMm;
    blank.height = 297 * kPixelsPerMm;
    const PreparedPage *first = &blank;
    for (const PreparedReport *report : reports) {
        if (!report->pages.isEmpty()) {
            first = &report->pages.first();
            break;
        }
    }
    writer.setPageLayout(pageLayout(*first));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    int written = 0;
    for (const PreparedReport *report : reports) {
        // Each report's first-page index is recorded before its pages are written, so a report
        // with no pages shares the index of the next one: reports of 2, 0 and 3 pages give 0, 2,
        // 2.
        if (firstPages)
            firstPages->append(written);
        for (int i = 0; i < report->pageCount(); ++i) {
            // begin opened the first page with the layout set above; every later page sets its own
            // layout before newPage, so it gets its own paper size.
            if (written > 0) {
                writer.setPageLayout(pageLayout(report->pages[i]));
                writer.newPage();
            }
            report->paintPage(painter, i);
            ++written;
        }
    }
    // A document with no page at all still has the blank one the writer began.
    return painter.end();
}

} // namespace

Result<void> exportPdf(const PreparedReport &report, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // QSaveFile writes to a temporary file, and cancelWriting after a painting failure discards
    // it, so the target path is left as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{QStringLiteral("No se pudo escribir el archivo PDF %1.").arg(shown),
                     file.errorString()};
    if (!paintPdf(file, {&report}, nullptr)) {
        file.cancelWriting();
        return Error{QStringLiteral("No se pudo escribir el archivo PDF %1.").arg(shown),
                     QStringLiteral("el dispositivo PDF no se abrió")};
    }
    if (!commitWhole(file))
        return Error{QStringLiteral("No se pudo escribir el archivo PDF %1.").arg(shown),
                     file.errorString()};
    return {};
}

Result<QByteArray> pdfOfSeveral(const QList<PreparedReport> &reports, QList<int> &firstPages)
{
    // firstPages is emptied first, so its entries line up one for one with reports.
    firstPages.clear();
    // The pointers refer to the caller's list, which stays alive for the whole call.
    QList<const PreparedReport *> all;
    for (const PreparedReport &report : reports)
        all.append(&report);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!paintPdf(buffer, all, &firstPages))
        return Error{QStringLiteral("No se pudo preparar el documento PDF."),
                     QStringLiteral("el dispositivo PDF no se abrió")};
    return buffer.data();
}

QString mappedFontFamily(const QString &face)
{
    // The cache lives for the whole process and is guarded by the mutex, so concurrent callers get
    // one result per key.
    static QHash<QString, QString> cache;
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    // Keys are trimmed and lower-cased, so " Arial" and "arial" share one entry.
    const QString key = face.trimmed().toLower();
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    static const QHash<QString, QStringList> candidates = {
        {QStringLiteral("arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("helvetica"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("microsoft sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("segoe ui"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("calibri"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("tahoma"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("verdana"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("arial narrow"),
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
          QStringLiteral("Liberation Sans")}},
        {QStringLiteral("times new roman"),
         {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")}},
        {QStringLiteral("times"),
         {QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")}},
        {QStringLiteral("georgia"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("courier new"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS")}},
        {QStringLiteral("courier"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("lucida console"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {QStringLiteral("consolas"), {QStringLiteral("Liberation Mono")}},
    };
    // A candidate list is tried in order, and the first family that is installed wins, matched
    // without regard to case. When the face has no list, or none of its candidates is installed,
    // the result is the trimmed face, or the default sans family for a blank face.
    QString result = face.trimmed().isEmpty() ? QStringLiteral("Liberation Sans") : face.trimmed();
    const QStringList installed = QFontDatabase::families();
    const auto c = candidates.constFind(key);
    if (c != candidates.constEnd()) {
        for (const QString &family : *c) {
            if (installed.contains(family, Qt::CaseInsensitive)) {
                result = family;
                break;
            }
        }
    }
    // Every result is cached, fallbacks included, so a family installed later is not picked up for
    // a key already looked up.
    cache.insert(key, result);
    return result;
}

QFont makeFont(const FontSpec &desc)
{
    QFont f(mappedFontFamily(desc.name));
    // Pixel size is clamped to at least 1, so a zero or negative height still gives a usable font.
    f.setPixelSize(std::max(1, desc.pixelHeight));
    // Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out; style 5, for example, gives bold
    // underlined text.
    f.setBold(desc.style & 1);
    f.setItalic(desc.style & 2);
    f.setUnderline(desc.style & 4);
    f.setStrikeOut(desc.style & 8);
    // Outlines without hinting scale alike on the screen, the printer and in PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Outline fonts are preferred, in line with the unhinted rendering set above.
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

} // namespace Report
