#include "QueryTableModel.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "Guard.h"

namespace ui {

QueryTableModel::QueryTableModel(db::Query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query)
{
}

void QueryTableModel::setColumns(std::vector<GridColumn> columns)
{
    change([&] { columns_ = std::move(columns); });
}

QString QueryTableModel::fieldName(int column) const
{
    if (!columns_.empty())
        return column >= 0 && column < int(columns_.size()) ? columns_[column].field : QString();
    return query_.isOpen() && column >= 0 && column < query_.fieldCount() ? query_.fieldDefs()[column].name : QString();
}

int QueryTableModel::fieldOf(int column) const
{
    if (columns_.empty())
        return column;
    return column < int(fieldIndex_.size()) ? fieldIndex_[column] : -1;
}

void QueryTableModel::finishReset()
{
    fieldIndex_.clear();
    if (query_.isOpen())
        for (const GridColumn& c : columns_) {
            int found = -1;
            for (int i = 0; i < query_.fieldCount() && found < 0; ++i)
                if (query_.fieldDefs()[i].name.compare(c.field, Qt::CaseInsensitive) == 0)
                    found = i;
            fieldIndex_.push_back(found);
        }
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
    if (parent.isValid() || !query_.isOpen())
        return 0;
    return columns_.empty() ? query_.fieldCount() : int(columns_.size());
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

bool QueryTableModel::isTicked(int row, int column) const
{
    const int field = fieldOf(column);
    return field >= 0 && row < rows_ && query_.value(row, field).toString() == QLatin1String("1");
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    if (role == Qt::ForegroundRole)
        return rowForeground_ ? rowForeground_(index.row()) : QVariant();
    const bool box = !columns_.empty() && columns_[index.column()].checkBox;
    if (box) {
        if (role == Qt::CheckStateRole)
            return isTicked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    const int field = fieldOf(index.column());
    const QVariant value = field >= 0 ? query_.value(index.row(), field) : QVariant();
    if (role == ValueRole)
        return value;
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
    return columns_.empty() ? query_.fieldDefs()[section].name : columns_[section].caption;
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const bool box = !columns_.empty() && columns_[index.column()].checkBox;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (box ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
}

bool QueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rows_ || role != Qt::CheckStateRole || columns_.empty()
        || !columns_[index.column()].checkBox || fieldOf(index.column()) < 0)
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    query_.setValue(index.row(), fieldOf(index.column()), ticked ? 1 : 0);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void QueryTableModel::setRowForeground(std::function<QVariant(int row)> colour)
{
    rowForeground_ = std::move(colour);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void QueryTableModel::fetchAllRows()
{
    if (!query_.isOpen())
        return;
    query_.fetchAll();
    if (query_.fetchedCount() <= rows_)
        return;
    beginInsertRows({}, rows_, query_.fetchedCount() - 1);
    rows_ = query_.fetchedCount();
    endInsertRows();
}

void QueryTableModel::setCheckColumn(int column, const std::function<bool(bool ticked)>& tick)
{
    const int field = fieldOf(column);
    if (field < 0 || rows_ == 0)
        return;
    for (int row = 0; row < rows_; ++row)
        query_.setValue(row, field, tick(isTicked(row, column)) ? 1 : 0);
    emit dataChanged(index(0, column), index(rows_ - 1, column), {Qt::CheckStateRole});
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

} // namespace ui
