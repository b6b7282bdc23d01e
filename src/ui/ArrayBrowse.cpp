/*
 * Shows a row set in a table view through a source model and a sorting and filtering proxy, and
 * turns every index the view gives back into row-set and column numbers with mapToSource before
 * reporting it. The model holds rows and column definitions; the proxy sits between it and the
 * view, so shown positions and row-set numbers differ once a sort or filter applies. A filter bar
 * of line edits, one per filterable column, is placed over the header sections and laid out again
 * whenever a section moves, resizes or scrolls, or the widget resizes. Current-row and
 * current-column signals go out only on a real change, tracked in m_lastCurrent and m_lastColumn,
 * and are checked again after each proxy reset, layout change, insertion or removal. setColumns
 * clears the filters and rebuilds the edits, so filter texts set before it are lost.
 */
#include "ui/ArrayBrowse.h"

#include "core/SessionFormat.h"
#include "ui/ArrayBrowseProxy.h"
#include "ui/FormKit.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// The table itself, with the editing calls the grid needs from outside the view.
class ArrayBrowseView : public QTableView
{
public:
    using QTableView::QTableView;

    // edit() is protected in QAbstractItemView, so this opens it to the grid. AllEditTriggers
    // makes the view open the editor whatever edit triggers are set, so code can edit cells that
    // the user could only open with the edit key. It returns false when an editor is already open.
    bool startEditing(const QModelIndex &index)
    {
        return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    }
    // Lets editCell count an editor that is already open as a success after startEditing returns
    // false.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
};

// Light-grey dividers drawn with each cell, so rows and columns can have them
// independently (the view's own grid has both or neither).
class GridLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Read on every paint; setGridLines changes these and repaints the viewport, since nothing
    // else watches them.
    bool rowLines = true;
    bool columnLines = true;

    // Each cell draws only its own bottom and right edges, so the top and left edges come from the
    // cell above and the cell to the left. save and restore keep the grey pen from carrying into
    // the next cell's painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!rowLines && !columnLines)
            return;
        painter->save();
        painter->setPen(QColor(0xD3, 0xD3, 0xD3));
        if (rowLines)
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (columnLines)
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

    // Date editors get the pattern from SessionFormat instead of the locale's default display
    // format; every other editor is returned as the base delegate made it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *dateEdit = qobject_cast<QDateEdit *>(editor))
            dateEdit->setDisplayFormat(SessionFormat::dateFormatPattern());
        return editor;
    }
};

namespace {

// The record selector: a narrow strip left of the rows, without numbers, that marks
// the current row with a small arrow.
class RecordSelector : public QHeaderView
{
public:
    // Clickable sections let a click on the strip select that row; section highlighting is off so
    // the arrow is the only marker of the current row.
    explicit RecordSelector(QTableView *view) : QHeaderView(Qt::Vertical, view), m_view(view)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    // Sections follow the view's model, which is the proxy, so logicalIndex is a shown position
    // and is compared with the view's current proxy row. Example with a 15 by 17 section: min(15,
    // 17) / 3 = 5, so side = 5 and the arrow runs from (c.x-2, c.y-5) to (c.x+3, c.y) and back to
    // (c.x-2, c.y+5). The floor of 3 keeps the arrow visible in very small sections.
    // onCurrentChanged repaints the strip so the arrow follows the current row.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (logicalIndex == m_view->currentIndex().row()) {
            const int side = std::max(3, std::min(rect.width(), rect.height()) / 3);
            const QPoint c = rect.center();
            QPolygon arrow;
            arrow << QPoint(c.x() - side / 2, c.y() - side) << QPoint(c.x() + side / 2 + 1, c.y())
                  << QPoint(c.x() - side / 2, c.y() + side);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().color(QPalette::ButtonText));
            painter->drawPolygon(arrow);
        }
        painter->restore();
    }

private:
    // Not owned; only read for its current index while painting.
    QTableView *m_view;
};

} // namespace

ArrayBrowse::ArrayBrowse(QWidget *parent)
    : QWidget(parent), m_model(new ArrayBrowseModel(this)), m_proxy(new ArrayBrowseProxy(this)),
      m_view(new ArrayBrowseView(this)), m_delegate(new GridLineDelegate(this)),
      m_filterBar(new QWidget(this))
{
    // The proxy must know the model before the view is given the proxy.
    m_proxy->setBrowseModel(m_model);
    m_view->setObjectName(QStringLiteral("view"));
    m_filterBar->setObjectName(QStringLiteral("filterBar"));

    auto *selector = new RecordSelector(m_view);
    m_view->setVerticalHeader(selector);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Users open editors only with the platform's edit key; editCell opens them from code through
    // startEditing.
    m_view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The highlight stays when the grid loses the focus, as the current row matters
    // to the buttons beside it.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    m_view->setPalette(pal);

    // Every row the same height and nothing measured per row: large row sets scroll
    // without working out the size of each.
    selector->setMinimumSectionSize(1);
    selector->setSectionResizeMode(QHeaderView::Fixed);
    selector->setDefaultSectionSize(FormKit::scaled(17));
    selector->setFixedWidth(FormKit::scaled(15));

    QHeaderView *header = m_view->horizontalHeader();
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setTextElideMode(Qt::ElideNone); // headings wrap instead
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSortIndicator(-1, Qt::AscendingOrder); // the row set's order until a click
    // Enabling sorting sorts at once by the header's indicator section, so the indicator is set to
    // -1 first to keep the row set's own order.
    m_view->setSortingEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_view);
    // The bar is as tall as a default line edit wants to be; the edits inside are placed by hand
    // in layoutFilterBar.
    m_filterBar->setFixedHeight(QLineEdit().sizeHint().height());
    // Hidden to start with; layoutFilterBar does nothing while the bar is hidden.
    m_filterBar->hide();

    // Each of these can move header sections, so the filter edits are realigned to keep one above
    // each column.
    connect(header, &QHeaderView::sectionResized, this, [this] { layoutFilterBar(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { layoutFilterBar(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { layoutFilterBar(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { layoutFilterBar(); });

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ArrayBrowse::onCurrentChanged);
    // The view reports a proxy index; the signal carries the row-set number.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit rowDoubleClicked(m_proxy->mapToSource(index).row());
    });
    // Forwards the model's signal as the grid's own, with the same arguments.
    connect(m_model, &ArrayBrowseModel::cellEdited, this, &ArrayBrowse::cellEdited);

    // These run after the view has taken the change in.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        m_lastCurrent = -2; // new rows: the current row is news even at the same number
        syncCurrent();
    });
    // After a filter, sort, insertion or removal, the current index may be gone or may now show a
    // different row-set row; syncCurrent sets it again and reports any change.
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { syncCurrent(); });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] { syncCurrent(); });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] { syncCurrent(); });
}

ArrayBrowse::~ArrayBrowse()
{
    // The parts go away one by one after this; none of them may call back into a grid
    // that is half gone (a hiding header, a model reset by its source's deletion).
    m_view->horizontalHeader()->disconnect(this);
    m_view->horizontalScrollBar()->disconnect(this);
    m_view->selectionModel()->disconnect(this);
    m_view->disconnect(this);
    m_proxy->disconnect(this);
    m_model->disconnect(this);
    // Only the list of pointers is cleared; the edits are children of the filter bar and go with
    // it.
    m_filterEdits.clear();
}

QTableView *ArrayBrowse::view() const
{
    return m_view;
}

// Filters are keyed by column number, so they are cleared before the columns change meaning. The
// model reset calls applyColumnLayout, and rebuildFilterBar then makes one edit entry per new
// column.
void ArrayBrowse::setColumns(const QList<ArrayBrowseColumn> &columns)
{
    m_proxy->clearFilters();
    m_model->setColumns(columns);
    rebuildFilterBar();
}

// The column count changes only when no column list is given, since the model then takes its width
// from the first row. The edits are rebuilt only in that case, so filter texts survive a plain row
// change.
void ArrayBrowse::setRows(RowSet rows)
{
    const int before = m_model->columnCount();
    m_model->setRows(std::move(rows));
    if (m_model->columnCount() != before)
        rebuildFilterBar();
}

const RowSet &ArrayBrowse::rows() const
{
    return m_model->rows();
}

int ArrayBrowse::rowCount() const
{
    return m_model->rowCount();
}

int ArrayBrowse::shownRowCount() const
{
    return m_proxy->rowCount();
}

// position counts shown rows in their sorted and filtered order.
int ArrayBrowse::shownRow(int position) const
{
    return m_proxy->sourceRow(position);
}

int ArrayBrowse::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).row() : -1;
}

// Maps the row-set number to a shown position and returns false when proxyRow gives a negative
// one. The current column is kept; with no current index, column() is -1 and max gives 0. Example:
// with the current cell at column 3, setCurrentRow(10) selects row-set row 10 at column 3 and
// scrolls it into view.
bool ArrayBrowse::setCurrentRow(int row)
{
    const int position = m_proxy->proxyRow(row);
    if (position < 0)
        return false;
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex index = m_proxy->index(position, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    return true;
}

// Column numbers index the view directly, which assumes the proxy keeps the model's column order.
// Editability is read from the model's flags through the proxy index, so hidden, image and
// non-editable columns all return false before the current index moves.
bool ArrayBrowse::editCell(int row, int column)
{
    if (column < 0 || column >= m_model->columnCount() || m_view->isColumnHidden(column))
        return false;
    const int position = m_proxy->proxyRow(row);
    if (position < 0)
        return false;
    const QModelIndex index = m_proxy->index(position, column);
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    // An editor that is already open counts as success even though startEditing returns false for
    // it.
    return m_view->startEditing(index) || m_view->isEditing();
}

// Uses the current row's row-set number; editCell rejects a row that has no shown position.
bool ArrayBrowse::editCurrentCell(int column)
{
    return editCell(currentRow(), column);
}

void ArrayBrowse::setHeaderHeight(int designPixels)
{
    m_view->horizontalHeader()->setFixedHeight(FormKit::scaled(designPixels));
}

void ArrayBrowse::setRowHeight(int designPixels)
{
    // max keeps a design height that scales to 0 from collapsing the rows.
    m_view->verticalHeader()->setDefaultSectionSize(std::max(1, FormKit::scaled(designPixels)));
}

// The width is set even when hiding the strip, so showing it later uses the new width. The filter
// edits are shifted by the strip's width, so they are laid out again.
void ArrayBrowse::setRecordSelector(bool visible, int designWidth)
{
    m_view->verticalHeader()->setFixedWidth(FormKit::scaled(designWidth));
    m_view->verticalHeader()->setVisible(visible);
    layoutFilterBar();
}

bool ArrayBrowse::hasRecordSelector() const
{
    return !m_view->verticalHeader()->isHidden();
}

void ArrayBrowse::setGridLines(bool rows, bool columns)
{
    m_delegate->rowLines = rows;
    m_delegate->columnLines = columns;
    m_view->viewport()->update();
}

void ArrayBrowse::setRowHighlight(bool wholeRow)
{
    m_view->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows
                                          : QAbstractItemView::SelectItems);
}

void ArrayBrowse::setColumnsResizable(bool resizable)
{
    // Fixed stops the user from dragging column edges; widths already set stay.
    m_view->horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive
                                                               : QHeaderView::Fixed);
}

void ArrayBrowse::setFilterBarVisible(bool visible)
{
    m_filterBar->setVisible(visible);
    layoutFilterBar();
}

bool ArrayBrowse::isFilterBarVisible() const
{
    return !m_filterBar->isHidden();
}

// Going through the edit keeps its text and the proxy filter in step. Columns with no edit, such
// as hidden or image columns, set the proxy filter directly.
void ArrayBrowse::setFilterText(int column, const QString &text)
{
    if (QLineEdit *edit = filterEdit(column)) {
        edit->setText(text); // its textChanged sets the filter
        return;
    }
    m_proxy->setColumnFilter(column, text);
}

QString ArrayBrowse::filterText(int column) const
{
    return m_proxy->columnFilter(column);
}

// Signals are blocked so that clearing each edit does not set the proxy filter once per column;
// one proxy clearFilters follows.
void ArrayBrowse::clearFilters()
{
    for (QLineEdit *edit : std::as_const(m_filterEdits)) {
        if (edit) {
            const QSignalBlocker blocker(edit);
            edit->clear();
        }
    }
    m_proxy->clearFilters();
}

QLineEdit *ArrayBrowse::filterEdit(int column) const
{
    // Null for numbers out of range as well as for hidden and image columns.
    return column >= 0 && column < m_filterEdits.size() ? m_filterEdits.at(column) : nullptr;
}

// Sorting through the view updates the header's sort indicator as well as the proxy.
void ArrayBrowse::sortByColumn(int column, Qt::SortOrder order)
{
    m_view->sortByColumn(column, order);
}

int ArrayBrowse::sortColumn() const
{
    return m_proxy->sortColumn();
}

Qt::SortOrder ArrayBrowse::sortOrder() const
{
    return m_proxy->sortOrder();
}

void ArrayBrowse::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can change the header's viewport positions, so the filter edits follow.
    layoutFilterBar();
}

// Runs after every model reset, so widths and hidden flags return to the column definitions and
// any widths the user dragged are lost. Widths are design pixels scaled by FormKit.
void ArrayBrowse::applyColumnLayout()
{
    const QList<ArrayBrowseColumn> &columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnHidden(c, columns.at(c).hidden);
        m_view->setColumnWidth(c, FormKit::scaled(columns.at(c).width));
    }
    layoutFilterBar();
}

// The list always gets one entry per column, null for hidden and image columns, so the index in
// m_filterEdits is the column number. Each lambda holds its own copy of c, which ties each edit to
// the filter of its column.
void ArrayBrowse::rebuildFilterBar()
{
    qDeleteAll(m_filterEdits);
    m_filterEdits.clear();
    const int count = m_model->columnCount();
    for (int c = 0; c < count; ++c) {
        const ArrayBrowseColumn &column = m_model->column(c);
        if (column.hidden || column.image) {
            m_filterEdits.append(nullptr);
            continue;
        }
        auto *edit = new QLineEdit(m_filterBar);
        edit->setObjectName(QStringLiteral("filter%1").arg(c));
        connect(edit, &QLineEdit::textChanged, this,
                [this, c](const QString &text) { m_proxy->setColumnFilter(c, text); });
        m_filterEdits.append(edit);
    }
    applyColumnLayout();
}

// Each edit's x is the frame width, plus the selector width when the strip shows, plus the
// section's viewport position, which already allows for horizontal scrolling. Example: frame 1,
// selector 15, a section at viewport position 80 and 60 wide gives an edit at x = 96, 60 wide.
// Edits of sections the view hides are hidden too.
void ArrayBrowse::layoutFilterBar()
{
    if (m_filterBar->isHidden())
        return;
    const QHeaderView *header = m_view->horizontalHeader();
    const QHeaderView *selector = m_view->verticalHeader();
    const int offset = m_view->frameWidth() + (selector->isHidden() ? 0 : selector->width());
    for (int c = 0; c < m_filterEdits.size(); ++c) {
        QLineEdit *edit = m_filterEdits.at(c);
        if (!edit)
            continue;
        if (header->isSectionHidden(c)) {
            edit->hide();
            continue;
        }
        edit->setGeometry(offset + header->sectionViewportPosition(c), 0, header->sectionSize(c),
                          m_filterBar->height());
        edit->show();
    }
}

void ArrayBrowse::onCurrentChanged(const QModelIndex &current, const QModelIndex &)
{
    // Repaints the record selector so the arrow moves to the new current row.
    m_view->verticalHeader()->viewport()->update();
    const int row = current.isValid() ? m_proxy->mapToSource(current).row() : -1;
    const int column = current.isValid() ? m_proxy->mapToSource(current).column() : -1;
    // Row and column are reported in model terms and only when they differ from the last reported
    // values. The same row at a new column therefore sends only currentColumnChanged.
    if (row != m_lastCurrent) {
        m_lastCurrent = row;
        emit currentRowChanged(row);
    }
    if (column != m_lastColumn) {
        m_lastColumn = column;
        emit currentColumnChanged(column);
    }
}

int ArrayBrowse::currentColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_proxy->mapToSource(current).column() : -1;
}

// Keeps the current shown row and fails with no current index. The column is checked against the
// proxy's count and the view's hidden flags, which are numbered as the model's columns.
bool ArrayBrowse::setCurrentColumn(int column)
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || column < 0 || column >= m_proxy->columnCount() ||
        m_view->isColumnHidden(column))
        return false;
    m_view->setCurrentIndex(m_proxy->index(current.row(), column));
    return true;
}

QString ArrayBrowse::currentColumnName() const
{
    const int column = currentColumn();
    if (column < 0)
        return QString();
    const ArrayBrowseColumn &c = m_model->column(column);
    // A column with no field name reports its header text instead.
    return c.name.isEmpty() ? c.header : c.name;
}

int ArrayBrowse::currentColumnTag() const
{
    const int column = currentColumn();
    // 0 stands for no current column as well as for a column whose tag is 0.
    return column < 0 ? 0 : m_model->column(column).tag;
}

// When there is no current index but rows are shown, the first column the view does not hide
// becomes current on shown row 0. The loop stops at the last column even if it is hidden. Example:
// with 3 columns and columns 0 and 1 hidden, the current cell goes to column 2.
void ArrayBrowse::syncCurrent()
{
    QModelIndex current = m_view->currentIndex();
    if (!current.isValid() && m_proxy->rowCount() > 0) {
        int column = 0;
        while (column < m_proxy->columnCount() - 1 && m_view->isColumnHidden(column))
            ++column;
        // Emits currentChanged, which reports the row.
        m_view->setCurrentIndex(m_proxy->index(0, column));
        current = m_view->currentIndex();
    }
    // Called even after setCurrentIndex has already reported, because a current index that
    // survived may now point at another row-set row. The m_lastCurrent check stops the same change
    // from being sent twice.
    onCurrentChanged(current, QModelIndex());
}
