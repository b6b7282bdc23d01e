#pragma once

#include <QList>
#include <QPair>
#include <QSortFilterProxyModel>
#include <QString>

class ArrayBrowseModel;

// Sorting and the filter bar of an array browse grid. Sorting uses the model's
// precomputed keys; each filter keeps the rows whose shown text in its column contains
// the filter text, without regard to case.
class ArrayBrowseProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ArrayBrowseProxy(QObject *parent = nullptr);

    void setBrowseModel(ArrayBrowseModel *model);
    ArrayBrowseModel *browseModel() const { return m_model; }

    // An empty text removes the column's filter.
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    void clearFilters();
    bool hasFilters() const { return !m_filters.isEmpty(); }

    // Row number in the row set of a shown row, and back; -1 when there is none.
    int sourceRow(int proxyRow) const;
    int proxyRow(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void refilter();

    ArrayBrowseModel *m_model = nullptr;
    QList<QPair<int, QString>> m_filters; // column, text; only non-empty texts
};
