#pragma once

#include "core/RowSet.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One column of an array browse grid. Column numbers count every column given,
// hidden ones included, from 0.
struct ArrayBrowseColumn
{
    QString header;
    int width = 80; // design pixels
    // Display picture of numbers ("999,999.99"); empty: the value as it shows by itself.
    QString picture;
    // Empty: numbers to the right, everything else to the left.
    Qt::Alignment alignment = {};
    // Empty: centred when the data alignment is given, else left like the data.
    Qt::Alignment headerAlignment = {};
    bool hidden = false;
    bool editable = false;
    // The element of each row this column shows; -1: the element at the column's number.
    int field = -1;
    // The field's name, as the form asks for the current column ("faltas"); empty: the
    // header stands for it.
    QString name;
    // A number the form gives the column (the indicators' grid: the column to chart).
    int tag = 0;
    // Set for an image column: the picture of each cell (row number in the row set and
    // the row's values); such cells show no text.
    std::function<QIcon(int row, const Row &values)> image;
};

// A row set as a table. Cell texts are worked out once, when first needed, and sort
// keys once per column, so that large row sets sort and filter through a proxy
// without redoing the formatting for every comparison.
class ArrayBrowseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Column = ArrayBrowseColumn;

    explicit ArrayBrowseModel(QObject *parent = nullptr);
    ~ArrayBrowseModel() override;

    // Without columns the grid shows every element of the first row, untitled.
    void setColumns(QList<Column> columns);
    const QList<Column> &columns() const { return m_columns; }
    // The definition of a column; a plain one when none was given.
    const Column &column(int column) const;

    void setRows(RowSet rows);
    const RowSet &rows() const { return m_rows; }

    // The value of a cell as the row set holds it.
    QVariant value(int row, int column) const;
    // The text a cell shows (picture applied); empty for image columns.
    const QString &cellText(int row, int column) const;
    // Writes a value into the row set, converted to the type the cell held; false when
    // it cannot be converted or the cell does not exist. Only an edit made in the grid
    // emits cellEdited.
    bool setValue(int row, int column, const QVariant &value);
    // Replaces one row's values.
    void setRow(int row, Row values);

    // Colours of whole rows, asked for each row drawn; invalid colours leave the
    // grid's own.
    struct RowColours
    {
        QColor background;
        QColor foreground;
    };
    void setRowColours(std::function<RowColours(int row, const Row &values)> colours);

    // Row order by a column: empty values first, then numbers as numbers, dates as
    // dates, text as the locale orders it without regard to case. Negative, zero or
    // positive like a three-way comparison.
    int compare(int column, int leftRow, int rightRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A cell changed by editing: row number in the row set, column number, new value.
    void cellEdited(int row, int column, const QVariant &value);

private:
    struct SortKey
    {
        enum Kind : quint8 { Empty, Number, Date, Text };
        Kind kind = Empty;
        double number = 0;
        std::optional<QCollatorSortKey> text;
    };

    int fieldOf(int column) const;
    QString formatCell(int row, int column) const;
    SortKey makeKey(int row, int column) const;
    void ensureSortKeys(int column) const;
    void clearCaches();
    void forgetCell(int row, int column);

    QList<Column> m_columns;
    RowSet m_rows;
    std::function<RowColours(int row, const Row &values)> m_rowColours;
    // Per column, filled on first use; a null string marks a text not worked out yet.
    mutable std::vector<std::vector<QString>> m_texts;
    mutable std::vector<std::vector<SortKey>> m_sortKeys;
};
