#include "QueryTableModel.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace search {

QueryTableModel::QueryTableModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query)
{
}

void QueryTableModel::finishReset()
{
    rows_ = query_.isOpen() ? query_.fetchedCount() : 0;
    indicator_ = -1;
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !query_.isOpen() ? 0 : query_.fieldCount();
}

QString QueryTableModel::displayText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        return db::FormatSettings::floatToText(value.toDouble());
    case QMetaType::QDateTime:
        return db::FormatSettings::dateTimeToText(value.toDateTime());
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    const QVariant value = query_.value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value);
    case Qt::TextAlignmentRole: {
        const int type = value.typeId();
        const bool number = type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == indicator_ ? QStringLiteral("\u25B6") : QString();
    if (section < 0 || section >= columnCount())
        return {};
    return query_.fieldDefs()[section].name;
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool QueryTableModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !query_.isOpen())
        return false;
    return rows_ < query_.fetchedCount() || !query_.allFetched();
}

void QueryTableModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // Called from the views' painting and scrolling: a failing fetch is reported, never thrown.
    ui::guarded([this] { fetchRowset(); });
}

void QueryTableModel::fetchRowset()
{
    if (!query_.isOpen())
        return;
    // Rows the query already holds (fetched by its own navigation) come first; otherwise one
    // more rowset, without moving the row the query stands on.
    const int fetched = rows_ < query_.fetchedCount() ? query_.fetchedCount()
                                                      : query_.fetchUpTo(rows_ + query_.rowsetSize());
    if (fetched <= rows_)
        return;
    beginInsertRows({}, rows_, fetched - 1);
    rows_ = fetched;
    endInsertRows();
}

void QueryTableModel::setIndicatorRow(int row)
{
    if (row == indicator_)
        return;
    const int old = indicator_;
    indicator_ = row;
    if (old >= 0 && old < rows_)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

} // namespace search
