// The employee table's records, files, current employee and access block.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "StaffTestSupport.h"
#include "data/IdStore.h"
#include "support/DataFolder.h"

namespace {

using Read = std::function<int64_t(CEmployeeTable&)>;

// Each field at its offset: the raw bytes written into record 4 are what the
// accessor reads (employee 4 is current, so -99 reads it too).
TEST(EmployeeRecordLayout, EveryFieldIsReadAtItsOffset) {
    ConfigRecordsGuard config;
    struct Case {
        const char* field;
        int32_t offset;
        std::string bytes;
        Read read;
        int64_t expected;
    };
    // Turns a text getter into a Read that answers 1 when the text matches, so that texts and
    // numbers fit in the same table of cases.
    auto text = [](const char* (CEmployeeTable::*get)(int32_t) const, const char* want) {
        return [get, want](CEmployeeTable& t) -> int64_t {
            return std::string((t.*get)(-99)) == want ? 1 : 0;
        };
    };
    // Some accessors convert the byte: department 3 reads as 2, drawer code 1 as -1, and \xC8 as
    // 200 because that field is unsigned. Station 7 gives 0, as the employee belongs to another
    // station. Clock job 2 lies at 75 + 2, the second info line at 108 + 25.
    const Case cases[] = {
        {"Name", 0, "Ana", [](CEmployeeTable& t) { return t.IsUsed(4) ? 1 : 0; }, 1},
        {"ClockJobs[2]", 77, "\x07", [](CEmployeeTable& t) { return t.GetClockJob(-99, 2); }, 7},
        {"ProfileNumber", 85, "\x02",
         [](CEmployeeTable& t) { return t.GetProfile(-99) == &t.GetProfileTable().At(2); }, 1},
        {"TeamText", 86, "T", [](CEmployeeTable& t) { return t.HasRecordText86(-99); }, 1},
        {"Pin", 98, "4321", text(&CEmployeeTable::GetPin, "4321"), 1},
        {"Password", 103, "12", text(&CEmployeeTable::GetPassword, "12"), 1},
        {"InfoLine1", 108, "L1",
         [](CEmployeeTable& t) { return std::string(t.GetRecordText108(-99, 0)) == "L1"; }, 1},
        {"InfoLine2", 133, "L2",
         [](CEmployeeTable& t) { return std::string(t.GetRecordText108(-99, 1)) == "L2"; }, 1},
        {"Language", 158, "\x01", [](CEmployeeTable& t) { return t.GetLanguage(-99); }, 1},
        {"AutoEntry", 159, "\xC8", [](CEmployeeTable& t) { return t.GetRecordValue159(-99); }, 200},
        {"Section", 168, "\x05", [](CEmployeeTable& t) { return t.GetSection(-99); }, 5},
        {"Department", 169, "\x03", [](CEmployeeTable& t) { return t.GetDepartment(-99); }, 2},
        {"LinkedEmployee", 170, "\x09", [](CEmployeeTable& t) { return t.GetRecordValue170(-99); },
         9},
        {"FloorPlan", 172, "\x0C", [](CEmployeeTable& t) { return t.GetFloorPlan(-99); }, 12},
        {"DrawerCode", 173, "\x01", [](CEmployeeTable& t) { return t.GetDrawer(-99); }, -1},
        {"Station", 201, "\x07",
         [](CEmployeeTable& t) { return t.IsAllowedOnThisStation(-99) ? 1 : 0; }, 0},
        {"PublicName", 202, "Pub", text(&CEmployeeTable::GetPublicName, "Pub"), 1},
    };
    for (const Case& c : cases) {
        // A new table for each field, so that bytes written for one cannot answer for another.
        auto table = std::make_unique<CEmployeeTable>();
        table->SetCurrent(4);
        // The bytes go in without a terminator; the zeros of the new table end the texts.
        std::memcpy(table->GetRecord(4) + c.offset, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.read(*table), c.expected) << c.field;
    }
}

TEST(EmployeeRecordLayout, SizesAndDownloadItemSplit) {
    auto table = std::make_unique<CEmployeeTable>();
    // 200 employees of 432 bytes make 86400, 200 profiles of 2396 make 479200. A download item is
    // one of each: 432 + 2396 = 2828.
    EXPECT_EQ(table->GetRecordSize(), 432);
    EXPECT_EQ(table->GetDataSize(), 86400);
    EXPECT_EQ(table->GetProfileTable().GetRecordSize(), 2396);
    EXPECT_EQ(table->GetProfileTable().GetDataSize(), 479200);
    EXPECT_EQ(CEmployeeTable::kDownloadItemSize, 2828);
    // Records lie back to back in the data slots.
    EXPECT_EQ(table->GetRecord(3), table->GetData() + 3 * 432);
    EXPECT_EQ(table->GetProfileTable().GetRecord(3), table->GetProfileTable().GetData() + 3 * 2396);

    // The pattern repeats only after 256 bytes, and 432 is no multiple of 256, so a split at the
    // wrong place would not match.
    std::vector<uint8_t> item(2828);
    for (size_t i = 0; i < item.size(); ++i)
        item[i] = static_cast<uint8_t>(i * 13 + 1);
    EXPECT_EQ(table->StoreDownloadItem(47, item.data()), 1);
    EXPECT_EQ(std::memcmp(table->GetRecord(47), item.data(), 432), 0);
    EXPECT_EQ(std::memcmp(table->GetProfileTable().GetRecord(47), item.data() + 432, 2396), 0);
    // Neighbours are untouched; bad numbers store nothing.
    EXPECT_EQ(table->GetRecord(46)[431], 0);
    EXPECT_EQ(table->GetRecord(48)[0], 0);
    // Numbers out of range are refused here, whereas the accessors clamp them: clamping would
    // overwrite the record of employee 199 or 0.
    EXPECT_EQ(table->StoreDownloadItem(200, item.data()), 0);
    EXPECT_EQ(table->StoreDownloadItem(-1, item.data()), 0);
    EXPECT_EQ(table->StoreDownloadItem(0, nullptr), 0);
}

TEST(EmployeeRecordLayout, TextsThatFillTheirFieldAreReadWithinIt) {
    auto table = std::make_unique<CEmployeeTable>();
    // No zero byte is left anywhere, so a getter that looked for a terminator would run on into
    // the next field. The lengths below are the full field sizes.
    std::memset(table->GetData(), 'x', CEmployeeTable::kDataSize);
    EXPECT_EQ(std::strlen(table->GetName(0)), 75u);
    EXPECT_EQ(std::strlen(table->GetPin(0)), 5u);
    EXPECT_EQ(std::strlen(table->GetPassword(0)), 5u);
    EXPECT_EQ(std::strlen(table->GetPublicName(0)), 25u);
    EXPECT_EQ(std::strlen(table->GetRecordText108(0, 1)), 25u);
    // A 5-character code is no full code and not the no-PIN value.
    EXPECT_FALSE(table->HasFullPin(0));
    std::memcpy(table->GetRecord(0) + 98, "8315x", 5);
    EXPECT_FALSE(table->HasNoPin(0));
}

TEST(EmployeeTable, CurrentAndPaymentEmployee) {
    auto table = std::make_unique<CEmployeeTable>();
    // Marks employee 0, so that the language read through -99 shows whose record answered.
    std::memcpy(table->GetRecord(0) + 158, "\x01", 1);
    EXPECT_FALSE(table->HasCurrent());
    EXPECT_EQ(table->GetCurrent(), 0);
    EXPECT_EQ(table->MapIndex(-99, 0, 0), 0);
    EXPECT_EQ(table->GetLanguage(-99), 1); // employee 0 answers for nobody

    // With 0, 0 the whole table is the range, so 250 gives 199. In the last call the range is 10
    // to 20 with its end left out, so 50 gives 19.
    EXPECT_EQ(table->MapIndex(250, 0, 0), 199);
    EXPECT_EQ(table->MapIndex(-5, 0, 0), 0);
    EXPECT_EQ(table->MapIndex(50, 10, 20), 19);

    EXPECT_EQ(table->SetCurrent(250), 1);
    EXPECT_TRUE(table->HasCurrent());
    EXPECT_EQ(table->GetCurrent(), 199);
    EXPECT_EQ(table->MapIndex(-99, 0, 0), 199);
    // -99 is resolved when it is set: the payment employee is stored as 199 and stays so after
    // ClearCurrent, even though nobody is current any more.
    table->SetPaymentEmployee(-99);
    EXPECT_EQ(table->GetPaymentEmployee(), 199);
    table->ClearCurrent();
    EXPECT_FALSE(table->HasCurrent());
    EXPECT_EQ(table->GetPaymentEmployee(), 199);
    // ClearCurrent leaves this flag standing; it has its own call to clear it.
    EXPECT_EQ(table->IsTerminalChecked(), 1);
    table->ClearTerminalChecked();
    EXPECT_EQ(table->IsTerminalChecked(), 0);
}

TEST(EmployeeTable, AccessBytesUnpackIntoTheFiveStates) {
    struct Case {
        uint8_t byte;
        bool clockedIn, depositDue, drawerOpen, assigned;
        int32_t slot;
    };
    // Bits 0 to 3 hold the four flags, bit 2 being the open drawer, and bits 4 to 6 the shift
    // slot. 0x9B is 1001 1011: bits 0, 1 and 3 are set, the drawer is closed, and 001 gives slot
    // 1. 0xF0 has no flag and slot 7.
    const Case cases[] = {
        {0x9B, true, true, false, true, 1}, // bit 7 ignored
        {0xF0, false, false, false, false, 7},
        {0x04, false, false, true, false, 0},
        {0x2F, true, true, true, true, 2},
    };
    auto table = std::make_unique<CEmployeeTable>();
    // A missing block is refused and does not count as a refresh, so the time stays 0.
    EXPECT_EQ(table->SetAccessStates(nullptr), 0);
    EXPECT_EQ(table->GetLastAccessRefresh(), 0);
    for (const Case& c : cases) {
        const std::vector<uint8_t> block = AccessBlock({{17, c.byte}});
        // A new block replaces the states: 0xF0 has to clear the three flags that 0x9B set before
        // it.
        EXPECT_EQ(table->SetAccessStates(block.data()), 1);
        EXPECT_EQ(table->IsClockedIn(17), c.clockedIn) << int(c.byte);
        EXPECT_EQ(table->IsDepositReported(17), c.depositDue) << int(c.byte);
        EXPECT_EQ(table->IsDrawerOpen(17), c.drawerOpen) << int(c.byte);
        EXPECT_EQ(table->IsAssigned(17), c.assigned) << int(c.byte);
        EXPECT_EQ(table->GetShiftSlot(17), c.slot) << int(c.byte);
        // The neighbour's byte is zero in the block, so his state must not pick up anything from
        // employee 17.
        EXPECT_FALSE(table->IsClockedIn(16));
    }
    EXPECT_NE(table->GetLastAccessRefresh(), 0);
}

TEST(EmployeeTable, RecordValuesAreClamped) {
    ConfigRecordsGuard config;
    auto table = std::make_unique<CEmployeeTable>();
    struct Case {
        int32_t offset;
        int8_t value;
        std::function<int32_t(CEmployeeTable&)> read;
        int32_t expected;
    };
    // The drawer knows 0 and 1, and other codes count as 2, even -1, which is stored as 255. Plans
    // from 100 on mean none and give -1. Sections stop at 29 and negative ones give -1.
    // Departments are stored from 1, with 0 for none, so 60 ends at 39, the last one.
    const Case cases[] = {
        {173, 0, [](CEmployeeTable& t) { return t.GetDrawer(0); }, 0},
        {173, 1, [](CEmployeeTable& t) { return t.GetDrawer(0); }, -1},
        {173, 2, [](CEmployeeTable& t) { return t.GetDrawer(0); }, 1},
        {173, -1, [](CEmployeeTable& t) { return t.GetDrawer(0); }, 1}, // 255
        {172, 100, [](CEmployeeTable& t) { return t.GetFloorPlan(0); }, -1},
        {172, 120, [](CEmployeeTable& t) { return t.GetFloorPlan(0); }, -1},
        {172, 0, [](CEmployeeTable& t) { return t.GetFloorPlan(0); }, 0},
        {172, 99, [](CEmployeeTable& t) { return t.GetFloorPlan(0); }, 99},
        {168, -1, [](CEmployeeTable& t) { return t.GetSection(0); }, -1},
        {168, 45, [](CEmployeeTable& t) { return t.GetSection(0); }, 29},
        {168, -7, [](CEmployeeTable& t) { return t.GetSection(0); }, -1},
        {169, 0, [](CEmployeeTable& t) { return t.HasNoDepartment(0) ? 1 : 0; }, 1},
        {169, 0, [](CEmployeeTable& t) { return t.GetDepartment(0); }, 0},
        {169, 60, [](CEmployeeTable& t) { return t.GetDepartment(0); }, 39},
        {170, 120, [](CEmployeeTable& t) { return t.GetRecordValue170(0); }, 120},
        {170, -3, [](CEmployeeTable& t) { return t.GetRecordValue170(0); }, 0},
        {75, 55, [](CEmployeeTable& t) { return t.GetClockJob(0, 0); }, 39},
        {79, 6, [](CEmployeeTable& t) { return t.GetClockJob(0, 9); }, 6}, // k clamped to 4
    };
    for (const Case& c : cases) {
        // The table is shared by the cases, but each one writes its own byte before reading, so
        // leftovers do not matter.
        table->GetRecord(0)[c.offset] = static_cast<uint8_t>(c.value);
        EXPECT_EQ(c.read(*table), c.expected) << "offset " << c.offset << " value " << int(c.value);
    }
    // A station floor plan of 3 gives every employee plan 2.
    g_commerceSetup.GetData()[501] = 3;
    // A plan of 100 alone would read as -1; the station's plan goes before it. It is stored from
    // 1, so 3 means plan 2, also for employee 150, whose record is empty.
    table->GetRecord(0)[172] = 100;
    EXPECT_EQ(table->GetFloorPlan(0), 2);
    EXPECT_EQ(table->GetFloorPlan(150), 2);
}

TEST(EmployeeTable, CodesAndPasswords) {
    auto table = std::make_unique<CEmployeeTable>();
    // Three kinds of code: the no-PIN value, one that is too short, and one with leading zeros.
    PutEmployee(*table, 0, "A", "8315", "");
    PutEmployee(*table, 1, "B", "123", "7");
    PutEmployee(*table, 2, "C", "0042", "");
    EXPECT_TRUE(table->HasNoPin(0));
    // The no-PIN value has four characters and so still passes as a full code. Code that wants a
    // real PIN has to ask HasNoPin as well.
    EXPECT_TRUE(table->HasFullPin(0));
    EXPECT_FALSE(table->HasNoPin(1));
    EXPECT_FALSE(table->HasFullPin(1)); // 3 characters are no code
    // Codes are compared as text, so the leading zeros of 0042 count towards its length.
    EXPECT_TRUE(table->HasFullPin(2));
    // One character is enough for a password, and the same field answers HasAltCode.
    EXPECT_TRUE(table->HasPassword(1));
    EXPECT_TRUE(table->HasAltCode(1));
    EXPECT_FALSE(table->HasPassword(2));
    // The public name falls back to the name.
    EXPECT_STREQ(table->GetPublicName(2), "C");
}

class StationNumberTest : public DataFolderTest {
protected:
    // The station number is the first byte of file1.dat, and g_idStore keeps it until the next
    // Load, so writing the file alone changes nothing.
    void SetStation(uint8_t station) {
        Write("file1.dat", std::string(1, static_cast<char>(station)));
        g_idStore.Load();
    }
    // Puts station 0 back, because g_idStore is global and would carry station 3 into later tests.
    void TearDown() override { SetStation(0); }
};

TEST_F(StationNumberTest, StationByteAllowsAnyOrOneStation) {
    auto table = std::make_unique<CEmployeeTable>();
    SetStation(3);
    // 0 allows any station; another value allows just the station with that number, so at station
    // 3 employees 0 and 1 pass and 2 does not.
    table->GetRecord(0)[201] = 0;
    table->GetRecord(1)[201] = 3;
    table->GetRecord(2)[201] = 4;
    EXPECT_TRUE(table->IsAllowedOnThisStation(0));
    EXPECT_TRUE(table->IsAllowedOnThisStation(1));
    EXPECT_FALSE(table->IsAllowedOnThisStation(2));
}

using EmployeeFiles = DataFolderTest;

TEST_F(EmployeeFiles, SaveWritesBothFilesWholeAndLoadReadsThemBack) {
    auto table = std::make_unique<CEmployeeTable>();
    // Nothing on disk yet: everything reads as zeros.
    table->GetRecord(5)[0] = 'Q';
    // Load with no files clears the table rather than leaving the old records, so the 'Q'
    // disappears.
    table->Load();
    EXPECT_EQ(table->GetRecord(5)[0], 0);

    std::vector<uint8_t> item(2828);
    for (size_t i = 0; i < item.size(); ++i)
        item[i] = static_cast<uint8_t>(i + 1);
    // The first and the last employee are filled, so a file cut short or shifted at either end
    // would show.
    table->StoreDownloadItem(199, item.data());
    table->StoreDownloadItem(0, item.data());
    table->Save();
    EXPECT_EQ(Read("employes.dat").size(), 86400u);
    EXPECT_EQ(Read("emplcfg.dat").size(), 479200u);
    // Only the two files are left: no half-written sibling.
    size_t files = 0;
    // A temporary file left behind by Save would be counted as a third one.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);

    // A second table, so that what is compared can only have come from the disk.
    auto loaded = std::make_unique<CEmployeeTable>();
    loaded->Load();
    EXPECT_EQ(std::memcmp(loaded->GetData(), table->GetData(), 86400), 0);
    EXPECT_EQ(std::memcmp(loaded->GetProfileTable().GetData(), table->GetProfileTable().GetData(),
                          479200),
              0);
}

TEST_F(EmployeeFiles, ShortFilesLoadTheirBytesAndZerosBehind) {
    // 432 bytes fill record 0 exactly, so "Bob" starts record 1 and the file ends in the middle of
    // it.
    Write("employes.dat", std::string(432, 'e') + "Bob");
    Write("emplcfg.dat", "Chef");
    auto table = std::make_unique<CEmployeeTable>();
    table->Load();
    EXPECT_EQ(table->GetRecord(0)[431], 'e');
    // The name has no terminator in the file; the zeros behind the loaded bytes end it.
    EXPECT_STREQ(table->GetName(1), "Bob");
    EXPECT_STREQ(table->GetName(2), "");
    EXPECT_STREQ(table->GetProfileTable().GetName(0), "Chef");
    EXPECT_STREQ(table->GetProfileTable().GetName(1), "");
}

} // namespace
