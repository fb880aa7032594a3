#pragma once
#include <QAbstractTableModel>
#include <exception>
#include <functional>
#include <vector>

namespace db { class Query; }

namespace ui {

// A grid column bound to a field of the query, by name without regard to case. A check-box
// column shows the field's 1 (ticked) or 0 as a box the user may tick; the new value is kept in
// the query's cached row, never written to the database.
struct GridColumn {
    QString caption;
    QString field;
    bool checkBox = false;
};

// A read-only table over a query's rows for a data grid. Rows reach the views as the query
// fetches them, a rowset at a time when a view scrolls towards the end, so a statement of a
// million rows shows at once. Columns are the query's fields, titled with the field names; the
// vertical header is the row indicator, marking the row the query stands on.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(db::Query& query, QObject* parent = nullptr);

    // The role that answers a cell's value as the query holds it (numbers as numbers), for
    // sorting the fetched rows in memory.
    static constexpr int ValueRole = Qt::UserRole + 1;

    db::Query& query() const { return query_; }

    // Binds the grid's columns to fields; empty shows every field under its own name. A column
    // whose field the query lacks stays empty.
    void setColumns(std::vector<GridColumn> columns);
    // The field behind a grid column, as the column names it.
    QString fieldName(int column) const;

    // Runs a change of the query (new text, open, close) so the views follow it, also when the
    // change fails: afterwards they show whatever the query then holds.
    template <class F>
    void change(F&& apply)
    {
        beginResetModel();
        try {
            apply();
        } catch (...) {
            finishReset();
            throw;
        }
        finishReset();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text colour of a row (an invalid QVariant for the view's own), asked as rows are drawn.
    void setRowForeground(std::function<QVariant(int row)> colour);
    // Fetches every row of the result and tells the views.
    void fetchAllRows();
    // Sets a check-box column's value of every row the views know, from the old value; one
    // notice to the views for the whole column.
    void setCheckColumn(int column, const std::function<bool(bool ticked)>& tick);
    bool isTicked(int row, int column) const;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The row the indicator marks; -1 for none.
    void setIndicatorRow(int row);
    int indicatorRow() const { return indicator_; }

    // A value as the grid shows it: numbers and dates in the workstation's format.
    static QString displayText(const QVariant& value);

private:
    void finishReset();
    void fetchRowset();

    int fieldOf(int column) const;

    db::Query& query_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_;   // per bound column: its field in the open query, or -1
    std::function<QVariant(int)> rowForeground_;
    int rows_ = 0;        // rows the views have been told of
    int indicator_ = -1;
};

} // namespace ui
