#pragma once
// The statistics as "BIGREADING" returns them into the reading buffer, and
// the text table the statistics screen fills and the viewer shows.
#include "link/ByteRecord.h"

#include <cstdint>

// A read-only view of the statistics record over the reading buffer: four
// blocks of 200 rows of 9 doubles, each followed by its totals row, and the
// status word. Only these parts of the record are read.
class BigReadingRecord {
public:
    static constexpr int32_t kSize = 180355;
    static constexpr int32_t kRows = 200;
    static constexpr int32_t kValues = 9;
    static constexpr int32_t kStatus = 180351;
    enum Block : int32_t {
        kSalesPerEmployee = 74065,
        kUnitsPerEmployee = 88537,
        kHourlyActivity = 103009,
        kHourlyUnits = 117481,
    };

    explicit BigReadingRecord(const CByteRecord<kSize>& bytes) : m_bytes(bytes) {}

    int32_t GetStatus() const { return m_bytes.GetInt32(kStatus); }
    // Value v (0..8) of row r (0..199) of a block; 0 outside the block.
    double GetValue(Block block, int32_t row, int32_t v) const {
        if (row < 0 || row >= kRows || v < 0 || v >= kValues)
            return 0.0;
        return m_bytes.GetDouble(static_cast<size_t>(block + (row * kValues + v) * 8));
    }
    // Value v of the totals row that follows the block's 200 rows.
    double GetTotal(Block block, int32_t v) const {
        if (v < 0 || v >= kValues)
            return 0.0;
        return m_bytes.GetDouble(static_cast<size_t>(block + (kRows * kValues + v) * 8));
    }

private:
    const CByteRecord<kSize>& m_bytes;
};

// The statistics table: a label column, up to 10 value columns, up to 500
// rows and a totals line, every text already formatted and kept as at most
// 24 characters in a 25-byte field.
class StatTableRecord : public CByteRecord<138053> {
public:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kRows = 500;
    static constexpr int32_t kText = 25;
    static constexpr int32_t kColumnCount = 0;  // uint8
    static constexpr int32_t kRowCount = 1;     // int16
    static constexpr int32_t kLabelHeader = 3;
    static constexpr int32_t kRowLabels = 28;   // [500][25]
    static constexpr int32_t kTotalsLabel = 12528;
    static constexpr int32_t kHeaders = 12553;  // [10][25]
    static constexpr int32_t kCells = 12803;    // [500][10][25]
    static constexpr int32_t kTotals = 137803;  // [10][25]

    int32_t GetColumnCount() const { return GetUInt8(kColumnCount); }
    int32_t GetRowCount() const { return GetInt16(kRowCount); }
    // Every text read within its field, whatever the bytes hold.
    const char* GetLabelHeader() const { return Text(kLabelHeader); }
    const char* GetTotalsLabel() const { return Text(kTotalsLabel); }
    const char* GetRowLabel(int32_t row) const { return Text(RowAt(kRowLabels, row, 1, 0)); }
    const char* GetHeader(int32_t column) const { return Text(ColumnAt(kHeaders, column)); }
    const char* GetCell(int32_t row, int32_t column) const {
        return Text(RowAt(kCells, row, kColumns, column));
    }
    const char* GetTotalsCell(int32_t column) const { return Text(ColumnAt(kTotals, column)); }

    void SetColumnCount(int32_t n) { SetUInt8(kColumnCount, static_cast<uint8_t>(n)); }
    void SetRowCount(int32_t n) { SetInt16(kRowCount, static_cast<int16_t>(n)); }
    void SetLabelHeader(const char* text) { SetText(kLabelHeader, kText, text); }
    void SetTotalsLabel(const char* text) { SetText(kTotalsLabel, kText, text); }
    void SetRowLabel(int32_t row, const char* text) {
        SetText(RowAt(kRowLabels, row, 1, 0), kText, text);
    }
    void SetHeader(int32_t column, const char* text) {
        SetText(ColumnAt(kHeaders, column), kText, text);
    }
    void SetCell(int32_t row, int32_t column, const char* text) {
        SetText(RowAt(kCells, row, kColumns, column), kText, text);
    }
    void SetTotalsCell(int32_t column, const char* text) {
        SetText(ColumnAt(kTotals, column), kText, text);
    }

private:
    // Out-of-range positions give an offset past the record, which reads an
    // empty text and writes nothing.
    static size_t RowAt(int32_t base, int32_t row, int32_t perRow, int32_t column) {
        if (row < 0 || row >= kRows || column < 0 || column >= perRow)
            return static_cast<size_t>(kSize);
        return static_cast<size_t>(base + (row * perRow + column) * kText);
    }
    static size_t ColumnAt(int32_t base, int32_t column) { return RowAt(base, 0, kColumns, column); }
    const char* Text(size_t offset) const;
};
static_assert(StatTableRecord::kTotals + StatTableRecord::kColumns * StatTableRecord::kText ==
              StatTableRecord::kSize);
static_assert(StatTableRecord::kCells + StatTableRecord::kRows * StatTableRecord::kColumns *
                                            StatTableRecord::kText ==
              StatTableRecord::kTotals);
