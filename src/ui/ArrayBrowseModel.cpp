/*
 * Serves a RowSet to Qt views as a flat table whose columns are described by Column records; each
 * record reads one element of the row (its field), or the element at the column's own position
 * when field is negative. Display text and sort keys are worked out on demand and cached per
 * column in m_texts and m_sortKeys. setColumns and setRows drop both caches inside a model reset,
 * while setValue and setRow refresh only the cells they change. compare gives a three-way order of
 * two row-set rows in a column from the cached keys. Edits arrive through setData, are converted
 * to the type already stored, and are reported with cellEdited.
 */
#include "ui/ArrayBrowseModel.h"

#include "core/SessionFormat.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>

namespace {

// Built once and shared: the text sort keys are compared with each other, and keys only compare
// correctly when one collator made them all.
const QCollator &textCollator()
{
    // Payroll names are Spanish whatever the machine's locale: "Álvarez" sorts with
    // the A's, not after "Zapata".
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Mexico));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Bool counts as a number, so true and false sort as 1 and 0 and align right.
bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Invalid and null values are both treated as empty: blank text and an Empty sort key.
bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Returned by reference for cells out of range and stored in the text cache for cells that format
// to nothing. It is a non-null empty string, unlike the null QString that marks a cache slot not
// yet worked out.
const QString &emptyText()
{
    static const QString empty = QLatin1String("");
    return empty;
}

} // namespace

ArrayBrowseModel::ArrayBrowseModel(QObject *parent) : QAbstractTableModel(parent) {}

ArrayBrowseModel::~ArrayBrowseModel() = default;

// A reset, because the column count and what each column shows may both change.
void ArrayBrowseModel::setColumns(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    clearCaches();
    endResetModel();
}

// A number out of range gets one shared default Column, so callers can read its fields without
// checking the number first.
const ArrayBrowseModel::Column &ArrayBrowseModel::column(int column) const
{
    static const Column plain;
    if (column >= 0 && column < m_columns.size())
        return m_columns.at(column);
    return plain;
}

void ArrayBrowseModel::setRows(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    clearCaches();
    endResetModel();
}

void ArrayBrowseModel::clearCaches()
{
    m_texts.clear();
    m_sortKeys.clear();
}

// Example: a column with field 5 reads element 5 of each row; one with field -1 at position 2
// reads element 2. Columns beyond the list, as when no columns are given, read their own position.
int ArrayBrowseModel::fieldOf(int column) const
{
    if (column >= 0 && column < m_columns.size() && m_columns.at(column).field >= 0)
        return m_columns.at(column).field;
    return column;
}

// A row shorter than the field gives an invalid QVariant, which counts as empty.
QVariant ArrayBrowseModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const Row &values = m_rows.at(row);
    const int field = fieldOf(column);
    return field >= 0 && field < values.size() ? values.at(field) : QVariant();
}

// A picture applies only to values that are not dates and that convert to a double. Example: the
// text "12.5" under a picture is formatted by formatPicture, while "abc" falls through to
// displayText. Image columns have no text.
QString ArrayBrowseModel::formatCell(int row, int column) const
{
    if (column < m_columns.size() && m_columns.at(column).image)
        return QString();
    const QVariant v = value(row, column);
    if (isEmptyValue(v))
        return QString();
    const QString picture = column < m_columns.size() ? m_columns.at(column).picture : QString();
    if (!picture.isEmpty() && v.typeId() != QMetaType::QDate &&
        v.typeId() != QMetaType::QDateTime) {
        bool ok = false;
        v.toDouble(&ok);
        if (ok)
            return SessionFormat::formatPicture(v, picture);
    }
    return SessionFormat::displayText(v);
}

// The outer cache is resized whenever the column count differs, and a column's inner vector is
// sized to the row count on its first read. A null slot means not yet formatted. The reference
// returned lives in the cache, so it is only good until the caches are cleared.
const QString &ArrayBrowseModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return emptyText();
    if (m_texts.size() != static_cast<size_t>(columnCount()))
        m_texts.resize(static_cast<size_t>(columnCount()));
    std::vector<QString> &texts = m_texts[static_cast<size_t>(column)];
    if (texts.empty())
        texts.resize(static_cast<size_t>(m_rows.size()));
    QString &text = texts[static_cast<size_t>(row)];
    if (text.isNull()) {
        text = formatCell(row, column);
        if (text.isNull())
            text = emptyText(); // worked out, and empty
    }
    return text;
}

// Dates become milliseconds on one scale, Julian day times 86,400,000 plus milliseconds since
// midnight, so a QDate and a QDateTime compare with each other. Example: a QDate sorts at the
// start of its day, while the same day at noon adds 43,200,000. The time zone is not used.
ArrayBrowseModel::SortKey ArrayBrowseModel::makeKey(int row, int column) const
{
    SortKey key;
    if (column < m_columns.size() && m_columns.at(column).image)
        return key;
    const QVariant v = value(row, column);
    if (isEmptyValue(v))
        return key;
    if (isNumberType(v)) {
        key.kind = SortKey::Number;
        key.number = v.toDouble();
        return key;
    }
    if (v.typeId() == QMetaType::QDate) {
        key.kind = SortKey::Date;
        key.number = static_cast<double>(v.toDate().toJulianDay()) * 86400000.0;
        return key;
    }
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        key.kind = SortKey::Date;
        key.number = static_cast<double>(dt.date().toJulianDay()) * 86400000.0 +
                     dt.time().msecsSinceStartOfDay();
        return key;
    }
    // Amounts that arrive as text in a column with a number picture order as numbers.
    if (column < m_columns.size() && !m_columns.at(column).picture.isEmpty()) {
        bool ok = false;
        const double number = v.toString().trimmed().toDouble(&ok);
        if (ok) {
            key.kind = SortKey::Number;
            key.number = number;
            return key;
        }
    }
    key.kind = SortKey::Text;
    key.text = textCollator().sortKey(v.toString());
    return key;
}

// All keys of a column are made together on the first comparison in it. The key list stays empty
// for an empty row set.
void ArrayBrowseModel::ensureSortKeys(int column) const
{
    if (m_sortKeys.size() != static_cast<size_t>(columnCount()))
        m_sortKeys.resize(static_cast<size_t>(columnCount()));
    std::vector<SortKey> &keys = m_sortKeys[static_cast<size_t>(column)];
    if (!keys.empty() || m_rows.isEmpty())
        return;
    keys.reserve(static_cast<size_t>(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row)
        keys.push_back(makeKey(row, column));
}

// Rows are row-set numbers. Keys of different kinds order by the value of their kind; keys of the
// same kind compare by number or by collator key, and two empty keys tie.
int ArrayBrowseModel::compare(int column, int leftRow, int rightRow) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    ensureSortKeys(column);
    const std::vector<SortKey> &keys = m_sortKeys[static_cast<size_t>(column)];
    const SortKey &a = keys[static_cast<size_t>(leftRow)];
    const SortKey &b = keys[static_cast<size_t>(rightRow)];
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case SortKey::Empty:
        return 0;
    case SortKey::Number:
    case SortKey::Date:
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case SortKey::Text:
        return a.text->compare(*b.text);
    }
    return 0;
}

// Text is reset to null so that the next read formats it again. Sort keys have no "not yet made"
// mark, so the key is rebuilt at once. Only columns whose caches exist are touched.
void ArrayBrowseModel::forgetCell(int row, int column)
{
    const auto c = static_cast<size_t>(column);
    const auto r = static_cast<size_t>(row);
    if (c < m_texts.size() && !m_texts[c].empty())
        m_texts[c][r] = QString();
    if (c < m_sortKeys.size() && !m_sortKeys[c].empty())
        m_sortKeys[c][r] = makeKey(row, column);
}

// The new value is converted to the type of a non-empty old value. Example: "abc" into an int
// element fails the conversion, and false is returned with the row unchanged. Short rows are
// padded with invalid QVariants up to the field.
bool ArrayBrowseModel::setValue(int row, int column, const QVariant &newValue)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= columnCount())
        return false;
    const int field = fieldOf(column);
    Row &values = m_rows[row];
    QVariant converted = newValue;
    if (field < values.size()) {
        const QVariant &old = values.at(field);
        if (!isEmptyValue(old) && converted.metaType() != old.metaType() &&
            !converted.convert(old.metaType()))
            return false;
    } else {
        while (values.size() <= field)
            values.append(QVariant());
    }
    values[field] = converted;

    // Every column that shows this element works its text and key out again.
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldOf(c) != field)
            continue;
        forgetCell(row, c);
        // One signal per column, since columns that share the field need not be next to each
        // other.
        emit dataChanged(index(row, c), index(row, c));
    }
    return true;
}

// A number out of range is ignored. Every cell of the row is forgotten, and one dataChanged covers
// the whole row.
void ArrayBrowseModel::setRow(int row, Row values)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = std::move(values);
    const int columns = columnCount();
    for (int c = 0; c < columns; ++c)
        forgetCell(row, c);
    if (columns > 0)
        emit dataChanged(index(row, 0), index(row, columns - 1));
}

// Only the colour roles are announced, so views repaint without rereading text or alignment.
void ArrayBrowseModel::setRowColours(std::function<RowColours(int, const Row &)> colours)
{
    m_rowColours = std::move(colours);
    if (!m_rows.isEmpty() && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

int ArrayBrowseModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ArrayBrowseModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_columns.isEmpty())
        return static_cast<int>(m_columns.size());
    // With no column list, the first row's length sets the width.
    return m_rows.isEmpty() ? 0 : static_cast<int>(m_rows.first().size());
}

QVariant ArrayBrowseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const QString &text = cellText(row, col);
        // Empty text goes out as an invalid QVariant, so the cell draws nothing.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::EditRole:
        return value(row, col);
    case Qt::DecorationRole:
        if (col < m_columns.size() && m_columns.at(col).image)
            return m_columns.at(col).image(row, m_rows.at(row));
        return QVariant();
    // A given alignment that lacks a vertical part is centred vertically. Otherwise numbers and
    // picture columns align right and everything else aligns left.
    case Qt::TextAlignmentRole: {
        const Qt::Alignment given = column(col).alignment;
        if (given)
            return static_cast<int>(given & Qt::AlignVertical_Mask ? given
                                                                   : given | Qt::AlignVCenter);
        const bool number = isNumberType(value(row, col)) || !column(col).picture.isEmpty();
        return static_cast<int>((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!m_rowColours)
            return QVariant();
        // The callback runs once for each cell and colour role it is asked for, so twice per cell
        // when both roles are read.
        const RowColours colours = m_rowColours(row, m_rows.at(row));
        const QColor &colour = role == Qt::BackgroundRole ? colours.background : colours.foreground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return QVariant();
    }
}

bool ArrayBrowseModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!setValue(index.row(), index.column(), value))
        return false;
    // Reports the value as stored after conversion, not as the editor gave it.
    emit cellEdited(index.row(), index.column(), this->value(index.row(), index.column()));
    return true;
}

QVariant ArrayBrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant(); // the record selector shows no numbers
    switch (role) {
    case Qt::DisplayRole:
        return column(section).header;
    case Qt::TextAlignmentRole: {
        // Headings wrap onto a second line when the header is tall enough.
        const Column &c = column(section);
        // Falls back from the header alignment to centred when the column sets an alignment, and
        // to left otherwise.
        Qt::Alignment align = c.headerAlignment;
        if (!align)
            align = c.alignment ? Qt::AlignHCenter : Qt::AlignLeft;
        if (!(align & Qt::AlignVertical_Mask))
            align |= Qt::AlignVCenter;
        return static_cast<int>(align) | Qt::TextWordWrap;
    }
    // The first click on a header sorts ascending.
    case Qt::InitialSortOrderRole:
        return Qt::AscendingOrder;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ArrayBrowseModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const Column &c = column(index.column());
    // Image columns are never editable, even when marked editable.
    if (c.editable && !c.image)
        f |= Qt::ItemIsEditable;
    return f;
}
