#include "ui/ArrayBrowseProxy.h"

#include "ui/ArrayBrowseModel.h"

ArrayBrowseProxy::ArrayBrowseProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void ArrayBrowseProxy::setBrowseModel(ArrayBrowseModel *model)
{
    m_model = model;
    setSourceModel(model);
}

void ArrayBrowseProxy::setColumnFilter(int column, const QString &text)
{
    for (qsizetype i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i).first != column)
            continue;
        if (m_filters.at(i).second == text)
            return;
        if (text.isEmpty())
            m_filters.removeAt(i);
        else
            m_filters[i].second = text;
        refilter();
        return;
    }
    if (text.isEmpty())
        return;
    m_filters.append({column, text});
    refilter();
}

QString ArrayBrowseProxy::columnFilter(int column) const
{
    for (const auto &filter : m_filters) {
        if (filter.first == column)
            return filter.second;
    }
    return QString();
}

void ArrayBrowseProxy::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    refilter();
}

void ArrayBrowseProxy::refilter()
{
    // One remap and a layout change rather than the row-by-row removals a filter
    // change would send: a filter that keeps every other row of a large set would
    // otherwise flood the view with removals.
    invalidate();
}

int ArrayBrowseProxy::sourceRow(int proxyRow) const
{
    if (proxyRow < 0 || proxyRow >= rowCount())
        return -1;
    return mapToSource(index(proxyRow, 0)).row();
}

int ArrayBrowseProxy::proxyRow(int sourceRow) const
{
    if (!m_model || sourceRow < 0 || sourceRow >= m_model->rowCount())
        return -1;
    return mapFromSource(m_model->index(sourceRow, 0)).row();
}

bool ArrayBrowseProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_model)
        return QSortFilterProxyModel::lessThan(left, right);
    const int order = m_model->compare(left.column(), left.row(), right.row());
    if (order != 0)
        return order < 0;
    // Equal keys keep the row set's order whichever way the column is sorted, not the
    // order a previous sort left behind.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

bool ArrayBrowseProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_model)
        return true;
    for (const auto &filter : m_filters) {
        if (!m_model->cellText(sourceRow, filter.first)
                 .contains(filter.second, Qt::CaseInsensitive))
            return false;
    }
    return true;
}
