/*
 * Builds the sample tables, number ranges and deliveries in memory, all from fixed values and the
 * caller's arguments. Employee rows go through two stages: a builder fills a SampleTableRows, then
 * EncodeEmployeeTables turns it into a byte stream laid out column by column. Number ranges and
 * deliveries skip that stage and are written straight to fixed byte offsets in zeroed buffers, so
 * any byte not set stays zero. Numbers are copied with memcpy in the machine's own byte order,
 * which avoids unaligned access.
 */
#include "sampledata/SampleStaffScreens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/NumberRangeTable.h"
#include "sampledata/SampleStaff.h"

namespace {

// Overwrites one whole record: low at byte 0, high at 2, the name at 5, while byte 4 stays zero.
// The position is not checked, so the caller must keep it inside the table.
void PutRange(CNumberRangeTable& table, int32_t position, int16_t low, int16_t high,
              const char* name) {
    uint8_t* r = table.GetData() + static_cast<size_t>(position) * CNumberRangeTable::kRecordSize;
    std::memset(r, 0, CNumberRangeTable::kRecordSize);
    std::memcpy(r, &low, 2);
    std::memcpy(r + 2, &high, 2);
    // strncpy pads a short name with zeros but adds no terminator to one of 34 characters or more.
    std::strncpy(reinterpret_cast<char*>(r + 5), name, 34);
}

// The width on the wire is that of T, so the caller's type or cast decides it. The end is kept as
// an index because resize may move the buffer.
template <typename T> void Append(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

SampleTableRows::Row MakeRow(int16_t employee, int16_t key, uint8_t status, uint8_t minutes,
                             uint8_t station, const char* name) {
    SampleTableRows::Row row;
    row.employee = employee;
    row.key = key;
    row.status = status;
    row.minutes = minutes;
    row.station = station;
    row.name = name;
    return row;
}

} // namespace

void BuildSampleNumberRanges(CNumberRangeTable& table) {
    // Positions that get no range below stay all zero, such as 3 to 28.
    std::memset(table.GetData(), 0, CNumberRangeTable::kDataSize);
    PutRange(table, 0, 0, 49, "Salle");
    PutRange(table, 1, 50, 59, "Bar");
    PutRange(table, 2, 60, 99, "Terrasse");
    PutRange(table, 29, 500, 599, "Emporter");
}

// The kind is ignored. The three negative values of who share one delivery list, and every other
// value gets the same nine rows.
SampleTableRows BuildSampleEmployeeTables(int32_t /*kind*/, int32_t who) {
    SampleTableRows out;
    if (who == -1 || who == -2 || who == -3) {
        // Deliveries: a billed delivery travels negated.
        out.rows.push_back(MakeRow(kSampleDriver, 23, 2, 12, 0, ""));
        out.rows.push_back(MakeRow(kSampleDriver, -17, 4, 40, 0, ""));
        out.rows.push_back(MakeRow(kSampleDriver, 9, 1, 5, 0, ""));
        return out;
    }
    out.rows.push_back(MakeRow(kSampleWaiter, 112, 2, 25, 0, ""));
    out.rows.push_back(MakeRow(kSampleManager, 130, 4, 70, 0, ""));
    out.rows.push_back(MakeRow(kSampleWaiter, 107, 1, 5, 0, "Famille L"));
    out.rows.push_back(MakeRow(kSampleWaiter, 115, 3, 48, 9, ""));
    // Two limits at once: 255 is the largest value minutes can hold, and the name is exactly 10
    // bytes, so it fills its field with no zero after it.
    out.rows.push_back(MakeRow(kSampleCashier, 165, 2, 255, 0, "Terrasse12"));
    // Employee n is stored as -1 - n, which keeps employee 0 distinct as -1. Applying the same
    // formula again gives n back.
    out.rows.push_back(MakeRow(static_cast<int16_t>(-1 - kSampleWaiter), 612, 1, 3, 0, ""));
    out.rows.push_back(MakeRow(static_cast<int16_t>(-1 - kSampleManager), 605, 2, 9, 0, ""));
    out.rows.push_back(MakeRow(kSampleWaiterWithPassword, 10042, 2, 30, 0, "Bar"));
    out.rows.push_back(MakeRow(kSampleManager, 10007, 1, 2, 0, "Anniv"));
    return out;
}

SampleTableRows BuildManyEmployeeTables() {
    SampleTableRows out;
    // Keys run from 1299 down to 100. The 8-bit fields wrap: row 300 has minutes 44, extra1 44,
    // extra2 -300 and extra3 211.
    for (int32_t i = 0; i < 1200; ++i) {
        SampleTableRows::Row row;
        row.employee = static_cast<int16_t>(i % 8);
        row.key = static_cast<int16_t>(1299 - i);
        row.status = static_cast<uint8_t>(i % 5);
        row.minutes = static_cast<uint8_t>(i % 256);
        row.station = 0;
        row.extra1 = static_cast<uint8_t>(i);
        row.extra2 = static_cast<int16_t>(-i);
        row.extra3 = static_cast<uint8_t>(255 - i % 256);
        out.rows.push_back(row);
    }
    // Makes the encoder send this list instead of the row names. It runs from T1299 to T200, so
    // the last 100 rows, keys 199 to 100, have no name.
    out.separateNames = true;
    for (int32_t i = 0; i < 1100; ++i)
        out.names.push_back("T" + std::to_string(1299 - i));
    return out;
}

// Each row takes 11 bytes over eight columns, so nine rows give 2 + 99 = 101 bytes, and with names
// 2 + 90 more, 193 in all. The row and name counts must fit an int16_t.
std::vector<uint8_t> EncodeEmployeeTables(const SampleTableRows& rows, bool withNames) {
    std::vector<uint8_t> out;
    const auto n = static_cast<int16_t>(rows.rows.size());
    Append(out, n);
    for (const auto& r : rows.rows)
        Append(out, r.employee);
    for (const auto& r : rows.rows)
        Append(out, r.key);
    for (const auto& r : rows.rows)
        Append(out, r.status);
    for (const auto& r : rows.rows)
        Append(out, r.minutes);
    for (const auto& r : rows.rows)
        Append(out, r.station);
    for (const auto& r : rows.rows)
        Append(out, r.extra1);
    for (const auto& r : rows.rows)
        Append(out, r.extra2);
    for (const auto& r : rows.rows)
        Append(out, r.extra3);
    if (!withNames)
        return out;
    std::vector<std::string> names;
    if (rows.separateNames) {
        names = rows.names;
    } else {
        for (const auto& r : rows.rows)
            names.push_back(r.name);
    }
    Append(out, static_cast<int16_t>(names.size()));
    for (const std::string& name : names) {
        uint8_t field[10] = {};
        // Shorter names are padded with zeros from the cleared field, and longer ones are cut at
        // 10 bytes.
        std::memcpy(field, name.data(), std::min<size_t>(name.size(), sizeof field));
        out.insert(out.end(), field, field + sizeof field);
    }
    return out;
}

std::vector<uint8_t> MakeSampleDelivery(int16_t number, int32_t order, float total,
                                        const char* phone, const char* address, int32_t time) {
    // The zero fill also ends the two texts, since they are copied without a terminator: the phone
    // stops before byte 130 and the address before byte 175.
    std::vector<uint8_t> r(640, 0);
    std::memcpy(r.data() + 102, &number, 2);
    std::memcpy(r.data() + 104, &order, 4);
    std::memcpy(r.data() + 112, &total, 4);
    std::memcpy(r.data() + 120, phone, std::min<size_t>(std::strlen(phone), 10));
    std::memcpy(r.data() + 145, address, std::min<size_t>(std::strlen(address), 30));
    std::memcpy(r.data() + 632, &time, 4);
    return r;
}

std::vector<uint8_t> BuildSampleDeliveryInfo(int32_t driver, int32_t baseTime) {
    // 80 slots of 640 bytes make 51,200; the last 400 bytes stay zero.
    std::vector<uint8_t> out(51200 + 400, 0);
    static const char* const kStreets[] = {"12 rue des Lilas", "4 av. Foch", "9 place Carnot",
                                           "33 quai Sud"};
    for (int32_t k = 0; k < 20; ++k) {
        // Gives slots 3, 6, 9, 15, 18, 21, 27 and so on up to 78, always rising and below 80.
        const int32_t slot = 3 + k * 4 - (k % 3); // gaps between the used slots
        char phone[24];
        std::snprintf(phone, sizeof phone, "514555%04d", 100 + k + driver);
        // The board's views carry the delivery number negated.
        const auto record = MakeSampleDelivery(static_cast<int16_t>(-(301 + k)), 5000 + k,
                                               12.5f + static_cast<float>(k), phone,
                                               kStreets[k % 4], baseTime + 60 * k);
        std::memcpy(out.data() + static_cast<size_t>(slot) * 640, record.data(), 640);
        // The dispatch board's Orders view: batch numbers 1 1 2 3 3 ..., the
        // second delivery in three parts, the third tagged.
        uint8_t* d = out.data() + static_cast<size_t>(slot) * 640;
        // These bytes must be set after the copy above, which overwrites the whole slot.
        d[144] = static_cast<uint8_t>(k < 2 ? 1 : k == 2 ? 2 : 3);
        if (k == 1) {
            d[206] = 3;
            // The parts add up to this delivery's total: 3 * 4.5 = 13.5 = 12.5 + 1.
            const float parts[3] = {4.5f, 4.5f, 4.5f};
            std::memcpy(d + 232, parts, sizeof parts);
        }
        if (k == 2)
            d[201] = 1;
    }
    return out;
}
