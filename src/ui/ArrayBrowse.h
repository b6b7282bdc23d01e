#pragma once

#include "core/RowSet.h"
#include "ui/ArrayBrowseModel.h"

#include <QList>
#include <QWidget>

class ArrayBrowseProxy;
class ArrayBrowseView;
class GridLineDelegate;
class QLineEdit;
class QModelIndex;
class QTableView;

// The array browse grid: a row set in a table with a record selector, light-grey grid
// lines, whole-row selection, a filter bar (one edit per shown column), sorting by a
// click on a column header and in-place editing of a cell by column number.
//
// Rows are always named by their number in the row set (0 = first row), whatever the
// sort and filter; columns by their number among the columns given, hidden ones
// included.
class ArrayBrowse : public QWidget
{
    Q_OBJECT

public:
    explicit ArrayBrowse(QWidget *parent = nullptr);
    ~ArrayBrowse() override;

    void setColumns(const QList<ArrayBrowseColumn> &columns);
    // Replaces the rows; columns, filters and sort order stay. The first shown row
    // becomes the current one.
    void setRows(RowSet rows);
    const RowSet &rows() const;

    int rowCount() const;      // rows in the row set
    int shownRowCount() const; // rows that pass the filters
    // Row-set number of the n-th shown row; -1 when there is none.
    int shownRow(int position) const;

    int currentRow() const; // -1: none
    bool setCurrentRow(int row);

    // The column of the current cell, by its number among the columns given; -1: none.
    // The user moves it with a click or the arrow keys.
    int currentColumn() const;
    // Makes a shown column the current one, on the current row; false when it is
    // hidden, out of range, or there is no row.
    bool setCurrentColumn(int column);
    // Its field name (the header when the column has none) and its tag; empty / 0
    // when there is no current column.
    QString currentColumnName() const;
    int currentColumnTag() const;

    // Opens the editor on a cell of an editable column; false when the row is not shown
    // or the column cannot be edited.
    bool editCell(int row, int column);
    bool editCurrentCell(int column);

    void setHeaderHeight(int designPixels);
    void setRowHeight(int designPixels);
    // The narrow column at the left that marks the current row.
    void setRecordSelector(bool visible, int designWidth = 15);
    bool hasRecordSelector() const;
    // Light-grey dividers between rows and/or between columns (both by default).
    void setGridLines(bool rows, bool columns);
    // The whole current row highlighted (default), or only the current cell.
    void setRowHighlight(bool wholeRow);
    void setColumnsResizable(bool resizable);

    void setFilterBarVisible(bool visible);
    bool isFilterBarVisible() const;
    // Also shown in the column's filter edit.
    void setFilterText(int column, const QString &text);
    QString filterText(int column) const;
    void clearFilters();
    // The filter edit of a shown column (object name "filter" + column number).
    QLineEdit *filterEdit(int column) const;

    // -1: the row set's own order.
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;

    ArrayBrowseModel *model() const { return m_model; }
    ArrayBrowseProxy *proxy() const { return m_proxy; }
    QTableView *view() const;

signals:
    void currentRowChanged(int row);
    void currentColumnChanged(int column);
    void rowDoubleClicked(int row);
    void cellEdited(int row, int column, const QVariant &value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildFilterBar();
    void layoutFilterBar();
    void applyColumnLayout();
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);

    void syncCurrent();

    ArrayBrowseModel *m_model;
    ArrayBrowseProxy *m_proxy;
    ArrayBrowseView *m_view;
    GridLineDelegate *m_delegate;
    QWidget *m_filterBar;
    QList<QLineEdit *> m_filterEdits; // by column; null for hidden and image columns
    int m_lastCurrent = -1;
    int m_lastColumn = -1;
};
