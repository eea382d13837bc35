#pragma once
// One comma-separated table: a header of column names, then rows keyed by one key column
// or by two ("a_b"). The file comes from the CSV bundle, else from the built-in resource
// "CSV/" + name. Lines end at LF, CR or CRLF; every double quote is deleted and every comma
// splits, so there is no quoting. The text is kept as read (shared with its asset when it
// holds no quote) with one entry per line: reading makes no object per cell, and a cell is
// found and becomes a String only when asked for.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/DataEdition.h"
#include "platform/clr/String.h"
#include "platform/reflect/HostType.h"

namespace gs {

namespace engine {
class TextAsset;
}

class CsvTable final : public Object {
public:
    GS_HOST_OBJECT(CsvTable)

    // Reads the file with one key column. A repeated header name throws ArgumentException
    // naming the file and the column; a missing or empty file leaves the table empty.
    CsvTable(const String& fileName, const String& keyName);
    CsvTable(const String& fileName, const String& keyName, const String& keyName2);

    // A table from the bytes of a text asset, as the constructors read it.
    static Ref<CsvTable> FromBytes(const String& fileName, std::string_view bytes, const String& keyName,
                                   const String& keyName2);
    // The same from the asset itself: the table shares the asset's bytes instead of copying them.
    static Ref<CsvTable> FromAsset(const String& fileName, const engine::TextAsset& asset, const String& keyName,
                                   const String& keyName2);

    // The empty text for a missing row, column or cell.
    String GetCell(const String& key, const String& column) const;
    // 0 in the same cases; otherwise the cell as a decimal integer (FormatException,
    // OverflowException).
    int32_t GetCellInt(const String& key, const String& column) const;
    // The row's second cell becomes value, or a new row (key, value) is added. A row of one
    // cell throws IndexOutOfRangeException and stays as it was.
    void SetCell(const String& key, const String& value);
    void SetCellInt(const String& key, int32_t value);
    // The row keys as integers, in row order (FormatException for a key that is none).
    std::vector<int32_t> GetIntKeys() const;
    // Keys "a_b" as a → b in row order; other keys skipped. A repeated a throws ArgumentException.
    std::vector<std::pair<int32_t, int32_t>> GetKeyPairs() const;

    int32_t mKeyIndex = 0;
    int32_t mKeyIndex2 = 0;
    int32_t RowCount() const noexcept { return static_cast<int32_t>(rows_.size() - dropped_); }
    // Header column index, or -1.
    int32_t ColumnIndex(const String& column) const;
    const std::vector<String>& ColumnNames() const noexcept { return columns_; }
    std::vector<String> RowKeys() const;
    // The data edition of the table's contents: fresh for every table and every SetCell.
    uint64_t Edition() const noexcept { return edition_; }

private:
    CsvTable() = default;
    void ReadCSV(const String& fileName, const String& keyName, const String& keyName2);
    void Parse(const String& fileName, std::string_view bytes, const String& keyName, const String& keyName2);
    void ParseLines(const String& fileName, const String& keyName, const String& keyName2);

    // A line's cells are found when read, so reading stores one entry per line, none per cell.
    struct Row {
        uint32_t start;    // the line in text_; when inExtra, its first entry in extraBounds_
        uint32_t length;   // when inExtra, the number of cells
        uint32_t keyOff;   // the key in text_, or in extra_ when keyInExtra
        uint32_t keyLen;
        bool inExtra = false;
        bool keyInExtra = false;
        bool dropped = false;   // a repeated key: not in the table
    };
    std::string_view Line(const Row& r) const { return std::string_view(text_.data() + r.start, r.length); }
    // Cell i of a row, or false when the row has fewer cells.
    bool RowCell(const Row& r, uint32_t i, std::string_view& cell) const;
    std::string_view Key(const Row& r) const {
        return std::string_view((r.keyInExtra ? extra_.data() : text_.data()) + r.keyOff, r.keyLen);
    }
    const Row* FindRow(std::string_view key) const;
    // Adds to the index; false when the key is there already.
    bool IndexRow(uint32_t rowIndex);
    bool IndexRow(uint32_t rowIndex, uint64_t hash);
    // Indexes the rows read, in order, with the slots fetched ahead; repeated keys are dropped.
    void IndexRead(const std::vector<uint64_t>& hashes);
    std::size_t dropped_ = 0;
    uint64_t edition_ = NextDataEdition();
    void Grow();

    std::shared_ptr<const std::vector<uint8_t>> shared_;   // the asset's bytes, when shared
    std::string own_;                 // the text when it is not shared (a copy, or quotes removed)
    std::string_view text_;           // UTF-8 as read (cells are made valid when read)
    std::string extra_;               // rows written by SetCell, and keys made from two cells or repaired
    std::vector<uint32_t> extraBounds_;   // per SetCell row: each cell's start in extra_, then one past its end
    std::vector<Row> rows_;
    std::vector<uint64_t> slots_;     // open addressing: hash << 32 | row index + 1; 0 empty
    std::vector<String> columns_;
    std::unordered_map<String, int32_t, StringHash> mFirstLineData;
    std::vector<uint64_t> columnSlots_;   // open addressing over the names' hashes: hash << 32 | column + 1
    int32_t FindColumn(const String& column) const;
};

}  // namespace gs
