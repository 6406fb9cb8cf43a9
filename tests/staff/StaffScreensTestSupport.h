#pragma once
// Helpers of the staff screen tests: the time clock fixture (Paris, the
// sample staff and settings, a spooling print job, the test server on
// loopback) with the sample's number ranges, taps on the screens' grids,
// the decoded notes and fields of the server log, the employees as the
// server keeps them, and golden markup under tests/golden/staff/.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TimeClockTestSupport.h"
#include "data/ReferenceData.h"
#include "data/SmallTables.h"
#include "sampledata/SampleStaffScreens.h"

inline std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The centre of cell k of a grid of 3 columns starting at (left, top) with
// float column width w and row height h.
inline std::string TapCell(int k, float left, float top, float w, float h) {
    return Tap(static_cast<int>(left + (static_cast<float>(k % 3) + 0.5f) * w),
               static_cast<int>(top + (static_cast<float>(k / 3) + 0.5f) * h));
}

// The centre of entry i of a pick list of one column and 10 rows.
inline std::string TapListEntry(int i) {
    return Tap(119, 15 + static_cast<int>((i % 10 + 0.5f) * 273.0f / 10));
}

const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";

class StaffScreensTest : public TimeClockTest {
protected:
    void SetUp() override {
        TimeClockTest::SetUp();
        m_ranges.assign(g_numberRanges.GetData(),
                        g_numberRanges.GetData() + CNumberRangeTable::kDataSize);
        BuildSampleNumberRanges(g_numberRanges);
    }
    void TearDown() override {
        std::memcpy(g_numberRanges.GetData(), m_ranges.data(), m_ranges.size());
        TimeClockTest::TearDown();
    }

    // The log lines of one keyword, once at least count lines were logged.
    std::vector<std::string> LinesOf(const std::string& keyword, size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            if (JsonField(line, "keyword") == keyword)
                out.push_back(line);
        return out;
    }
    // The notes of a keyword's log lines, after a marker request shows that
    // everything before it was logged.
    std::vector<std::string> NotesOf(const std::string& keyword) {
        Marker();
        std::vector<std::string> out;
        for (const std::string& line : WaitUntilMarker())
            if (JsonField(line, "keyword") == keyword)
                out.push_back(JsonField(line, "note"));
        return out;
    }
    // The keywords the terminal sent, up to the marker.
    std::vector<std::string> KeywordsSent() {
        Marker();
        std::vector<std::string> out;
        for (const std::string& line : WaitUntilMarker()) {
            const std::string keyword = JsonField(line, "keyword");
            if (keyword != "TESTECHO")
                out.push_back(keyword);
        }
        return out;
    }
    // The hex of the received fields ("in") of a keyword's log lines.
    std::vector<std::string> FieldsIn(const std::string& keyword) {
        Marker();
        std::vector<std::string> out;
        for (const std::string& line : WaitUntilMarker()) {
            if (JsonField(line, "keyword") != keyword)
                continue;
            size_t at = 0;
            while ((at = line.find("\"dir\":\"in\"", at)) != std::string::npos) {
                const size_t hex = line.find("\"hex\":\"", at);
                const size_t end = line.find('"', hex + 7);
                out.push_back(line.substr(hex + 7, end - hex - 7));
                at = end;
            }
        }
        return out;
    }

    // What the server keeps of the employees, as a download that holds no
    // version at all receives it: the ten chunk stamps and every record.
    struct ServedEmployees {
        std::vector<int16_t> stamps;
        std::vector<EmployeeRecord> records;
    };
    ServedEmployees DownloadEveryEmployee() {
        ServedEmployees served;
        constexpr int32_t kChunks = download::kEmployeeChunks;
        if (g_serverLink->OpenRequest("GETEMPLOYES", 0, 0) == 0)
            return served;
        std::vector<uint8_t> stamps(2 * kChunks, 0xFF);
        g_serverLink->SendBlock(stamps.data(), 2 * kChunks);
        g_serverLink->ReceiveBlock(stamps.data(), 2 * kChunks);
        for (int32_t c = 0; c < kChunks; ++c)
            served.stamps.push_back(static_cast<int16_t>(stamps[2 * c] | (stamps[2 * c + 1] << 8)));
        const int32_t item = CEmployeeTable::kDownloadItemSize;
        std::vector<uint8_t> chunk(static_cast<size_t>(download::kEmployeesPerChunk * item));
        served.records.resize(CEmployeeTable::kCount);
        for (int32_t c = 0; c < kChunks; ++c) {
            g_serverLink->ReceiveBlock(chunk.data(), static_cast<int32_t>(chunk.size()));
            for (int32_t e = 0; e < download::kEmployeesPerChunk; ++e)
                std::memcpy(
                    served.records[static_cast<size_t>(c * download::kEmployeesPerChunk + e)]
                        .Bytes(),
                    chunk.data() + static_cast<size_t>(e * item), EmployeeRecord::kSize);
        }
        g_serverLink->CloseRequest();
        return served;
    }

    std::vector<uint8_t> m_ranges;
};

inline std::string Hex(const uint8_t* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Compares markup with tests/golden/staff/<name>.txt as the time clock's
// golden files do (UPDATE_GOLDEN=1 rewrites it).
inline ::testing::AssertionResult MatchesStaffGolden(const std::string& markup,
                                                     const std::string& name) {
    return MatchesTimeClockGolden(markup, "../" + name);
}
