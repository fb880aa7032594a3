#pragma once
#include "../Driver.h"
#include "OdbcHandles.h"
#include "OdbcParams.h"
#include <memory>
#include <vector>

namespace db::odbc {

// What a connection's statements share and outlive it with: the handles and the secrets.
struct ConnectionState {
    std::shared_ptr<Handle> environment;
    Handle connection;
    Secrets secrets;
};

// The rows of an executed statement. When every column has a bounded size the rows come in
// blocks into bound buffers (one driver call per block); a result with a large text or binary
// column is read row by row, each value whole. Either way the driver only fetches what is asked.
class OdbcCursor : public Cursor {
public:
    // A cursor over no rows (a statement that returned none).
    OdbcCursor() = default;
    OdbcCursor(std::shared_ptr<ConnectionState> state, Handle stmt, ParamBuffers params);

    const std::vector<FieldDef>& fields() const override { return fields_; }
    int fetch(RowStore& rows, int count) override;

private:
    enum class Read { Integer, Float, WholeNumber, Date, Text, Binary };
    struct Column {
        Read read = Read::Text;
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLLEN width = 0;               // bytes of one value in the block buffer; 0 unbounded
        std::vector<char> data;         // the block's values, column-wise
        std::vector<SQLLEN> indicators;
    };

    void describe();
    void bindBlock();
    bool nextBlock();                       // false at the end
    void keepBound(RowStore& rows, int row);
    void keepRead(RowStore& rows);          // the current row, value by value
    void keepBytes(RowStore& rows, int field, Read read, const char* data, SQLLEN bytes);
    [[noreturn]] void fail(const char* what);
    void finish();   // the statement is done: freed now, its server cursor with it

    std::shared_ptr<ConnectionState> state_;
    Handle stmt_;
    ParamBuffers params_;
    std::vector<FieldDef> fields_;
    std::vector<Column> columns_;
    bool blocks_ = false;
    SQLULEN blockRows_ = 0;   // rows the last block brought
    SQLULEN blockNext_ = 0;   // the next of them to keep
    std::vector<SQLUSMALLINT> rowStatus_;
    std::vector<char> chunk_;  // one piece of a value read whole
    QByteArray utf8_;
};

} // namespace db::odbc
