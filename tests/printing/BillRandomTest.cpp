// Printed bills of many random closed bills, each job's bytes (fiscal block
// and markup) hashed and compared with the table in
// tests/golden/printing/bills/random_bills.txt: a change to the bill
// building that moves one byte of any of them shows here with its case.
// UPDATE_GOLDEN=1 rewrites the table; BILL_RANDOM_DUMP=<folder> writes every
// job's bytes there to compare two builds case by case.
#include <gtest/gtest.h>

#include "BillGolden.h"
#include "BillPrintFolder.h"
#include "PrintTestSupport.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "platform/Clock.h"
#include "printing/BillPrinter.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/EmployeeTable.h"
#include "support/DataFolder.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One generator runs through all the cases, so raising this number adds rows at the end of the
// table and leaves the earlier rows as they were.
constexpr int32_t kCases = 400;
// The stored items take ids 100 to 123, clear of the sample ids 1 to 60 that the bills also draw
// from.
constexpr int32_t kFirstItem = 100;
constexpr int32_t kItems = 24;
// The sample's items the recorded bills draw their lines from: ids 1..60.
constexpr int32_t kRecordedItems = 60;

// Folds the bytes in one at a time, xor first and then a multiply that wraps modulo 2^64, so the
// order of the bytes counts as well as their values. The loop variable is unsigned on purpose: a
// signed 0xE9 would be sign-extended and flip the upper 56 bits as well. The recorded hashes rest
// on both constants and on this order of steps.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

// The tests print through global tables, global settings and one global job. SetUp fills the
// tables once per test; each case then rewrites the settings, the payment modes and the bill
// before it prints, so a row depends on its draws and not on the case before it.
class BillRandom : public BillPrintFolderTest {
protected:
    // The random bills print over the settings as they stand.
    BillRandom() : BillPrintFolderTest(false) {}

    void SetUp() override {
        BillPrintFolderTest::SetUp();
        // Pins the clock to a fixed instant, so that a time read from it is the same in each run
        // and the recorded hashes can hold.
        PlatSetUtcMillis(1797330000000LL);
        BuildSampleStaff(g_employeeTable);
        BuildSampleDivisions(g_divisionTable);
        BuildSamplePriceModes(g_priceModeTable);
        // Entry g starts at byte 37 * g, that is 0, 37, 74 and 111, and each name with its closing
        // zero must stay within 37 bytes. The last name carries brackets, the characters that open
        // and close a markup tag.
        const char* groups[] = {"GROUPE0", "GROUPE1", "GROUPE2", "GROUPE[3]"};
        for (int32_t g = 0; g < 4; ++g)
            std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()) + 37 * g, groups[g]);
        StoreItems();
    }
    void TearDown() override {
        // Clears the same 148 bytes that SetUp wrote into, because the table is global and would
        // carry the names into later tests of the program.
        std::memset(g_majorDivisions.GetData(), 0, 4 * 37);
        BillPrintFolderTest::TearDown();
    }

    // Items of every kind the lines print differently: regular, modifier,
    // remark, scale with and without tare, tare asking a quantity, message,
    // misc message, with second names, long names and a bracket.
    static void StoreItems() {
        // Twelve kinds over 24 items, so items i and i + 12 share a kind. The scale items are 4,
        // 10, 16 and 22. FullJobTextAsRecorded picks items by their index here, so a change of
        // order changes what that test prints.
        static const int32_t kTypes[] = {kItemTypeRegular,  kItemTypeRegular,     kItemTypeModifier,
                                         kItemTypeRemark,   kItemTypeScale,       kItemTypeTare,
                                         kItemTypeMessage,  kItemTypeMiscMessage, kItemTypeRegular,
                                         kItemTypeModifier, kItemTypeScale,       kItemTypeRegular};
        for (int32_t i = 0; i < kItems; ++i) {
            CSaleItem sale;
            sale.ResetRecord();
            ItemRecord& r = sale.Record();
            char name[32];
            const int32_t type = kTypes[i % std::size(kTypes)];
            // Gives the long bracketed name to items 3, 4, 10, 16, 17 and 22. That name is 25
            // characters long and fits the 32-byte buffer with its closing zero.
            if (i % 7 == 3 || type == kItemTypeScale)
                std::snprintf(name, sizeof name, "Nom tres long[%02d]abcdefgh", i);
            else
                std::snprintf(name, sizeof name, "Article %d", i);
            r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
            if (type == kItemTypeScale) {
                std::snprintf(name, sizeof name, "Second nom long %02d", i);
                r.SetText(ItemRecord::kSecondName, ItemRecord::kSecondNameSize, name);
            } else if (i % 3 == 0) {
                std::snprintf(name, sizeof name, "Second %d", i);
                r.SetText(ItemRecord::kSecondName, ItemRecord::kSecondNameSize, name);
            }
            r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
            // 7 and 12 have no common factor, so the first twelve items land in twelve different
            // divisions (0, 7, 2, 9 and so on) and the next twelve repeat the same sequence.
            r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>((i * 7) % 12));
            r.SetInt8(ItemRecord::kAvailable, 1);
            r.SetInt32(ItemRecord::kState, 1);
            r.SetUInt8(ItemRecord::kOnInvoice, static_cast<uint8_t>(i % 5 == 4 ? 1 : 0));
            // The quantity question and the tax flag both follow the parity of i, so they are set
            // or clear together. The tare items, 5 and 17, are odd and therefore ask.
            r.SetUInt8(ItemRecord::kAskQuantity, static_cast<uint8_t>(i % 2));
            r.SetUInt8(ItemRecord::kTaxFlags, static_cast<uint8_t>(i % 2));
            // Scale items 4 and 10 get 250, while 16 and 22 get 0: these are the two cases with
            // and without tare.
            if (type == kItemTypeScale)
                r.SetInt16(ItemRecord::kScaleValue, static_cast<int16_t>(i < 12 ? 250 : 0));
            // Items 1, 5, 9, 13, 17 and 21 keep the prices ResetRecord left. The others get
            // multiples of 1.25, which a float holds exactly: item 6 at level 2 and mode 3 costs
            // 1.25 * 11 = 13.75.
            if (i % 4 != 1)
                for (int32_t level = 0; level < 4; ++level)
                    for (int32_t mode = 0; mode < 4; ++mode)
                        r.SetFloat(ItemRecord::PriceOffset(level, mode),
                                   1.25f * static_cast<float>(i + level + mode));
            g_itemTable.StoreItem(r.Bytes(), kFirstItem + i, -1);
        }
    }
};

// The settings that change what a bill prints, drawn at random.
void RandomSettings(std::mt19937& rng) {
    // Gives 0 to n - 1, and n must be above zero. The standard fixes the output of mt19937 but not
    // that of its distributions, so a plain remainder keeps the draws the same with any standard
    // library.
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    uint8_t* s = g_settings.GetData();
    // Both blocks start from zero, so a setting that is not drawn below, or whose draw writes
    // nothing, cannot keep a value from the case before.
    std::memset(s, 0, CSettings::kSize);
    std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
    // The order and number of draws are part of the recorded table: a draw added, removed or moved
    // here shifts the random values that follow, in this case and in the later ones.
    s[160] = static_cast<uint8_t>(pick(2));
    s[198] = static_cast<uint8_t>(pick(2));
    s[1639] = static_cast<uint8_t>(pick(4));
    // Bit 16 (the sales recorder) only now and then; 32 and 64 ask the
    // server for remarks, which no test server answers here.
    s[571] = static_cast<uint8_t>(pick(256) & ~(32 | 64));
    // Clears bit 16 two times in three. As the draw above sets it half the time, about one case in
    // six keeps it.
    if (pick(3) != 0)
        s[571] = static_cast<uint8_t>(s[571] & ~16);
    s[573] = static_cast<uint8_t>(pick(2));
    s[592] = static_cast<uint8_t>(pick(4));
    s[558] = static_cast<uint8_t>(pick(2));
    s[12] = static_cast<uint8_t>(pick(256));
    s[153] = static_cast<uint8_t>(pick(256));
    s[31] = static_cast<uint8_t>(pick(4));
    s[167] = static_cast<uint8_t>(pick(2));
    s[205] = static_cast<uint8_t>(pick(4));
    s[4] = static_cast<uint8_t>(pick(2));
    if (pick(2) != 0)
        std::strcpy(reinterpret_cast<char*>(s) + 580, "lb");
    // Fills one of four 25-byte places, at 600, 625, 650 or 675; the other three stay empty. The
    // text needs 13 bytes with its closing zero.
    if (pick(2) != 0)
        std::strcpy(reinterpret_cast<char*>(s) + 600 + 25 * pick(4), "Happy [hour]");
    uint8_t* m = g_commerceSetup.GetData();
    for (int32_t k = 0; k < 4; ++k)
        m[512 + k] = static_cast<uint8_t>(pick(256));
    m[477] = static_cast<uint8_t>(pick(2));
}

void RandomBill(std::mt19937& rng, CBill& bill) {
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    // Runs from -cents / 4 to 2 * cents - cents / 4, in hundredths, so about one amount in eight
    // is negative: money(5000) lies between -12.50 and 87.50.
    auto money = [&](int32_t cents) {
        return static_cast<float>(pick(2 * cents + 1) - cents / 4) / 100.0f;
    };
    // Starts from the sample bill, since several fields below are written only on some draws and
    // otherwise keep what the sample put there.
    BuildSampleClosedBill(bill);
    BillDataBlock& d = bill.Data();
    d.SetClosedMarker(static_cast<uint8_t>(pick(3) == 0 ? 1 : 0));
    d.SetKind(static_cast<uint8_t>(pick(4)));
    d.SetCopyCount(static_cast<uint8_t>(pick(3)));
    d.SetTableNumber(static_cast<int16_t>(pick(2) ? 100 + pick(50) : pick(40)));
    // One bill in four is long, with 300 to 999 lines; the others have 0 to 39, so a bill may have
    // no line written here at all.
    const int32_t lines = pick(4) == 0 ? 300 + pick(700) : pick(40);
    for (int32_t line = 0; line < lines; ++line) {
        // Out of 20, one draw gives a high id, one a popup choice, three a sample item and fifteen
        // an item of StoreItems.
        const int32_t what = pick(20);
        uint8_t flags = static_cast<uint8_t>(pick(4));
        if (what == 0) {
            d.SetLineItemId(line, static_cast<uint16_t>(64001 + pick(3)));
        } else if (what == 1) {
            // A popup choice.
            d.SetLineItemId(line, static_cast<uint16_t>(1 + pick(4)));
            d.SetLinePopupNumber(line, static_cast<uint8_t>(pick(3)));
            flags = static_cast<uint8_t>(flags | BillDataBlock::kNonItemLine);
        } else if (what <= 4) {
            d.SetLineItemId(line, static_cast<uint16_t>(1 + pick(kRecordedItems)));
        } else {
            // Reaches ids 100 to 125, two past the last item StoreItems writes, so some lines name
            // an id that it did not store.
            d.SetLineItemId(line, static_cast<uint16_t>(kFirstItem + pick(kItems + 2)));
        }
        if (pick(4) == 0)
            flags = static_cast<uint8_t>(flags | BillDataBlock::kModifierLine);
        d.SetLineFlags(line, flags);
        const int32_t q = pick(10);
        // Half the lines have quantity 1, a fifth a whole number from -2 to 9, zero included, and
        // the rest thousandths from 0 to 3.999. The last of the ten draws turns such a fraction
        // negative.
        float quantity = q < 5   ? 1.0f
                         : q < 7 ? static_cast<float>(pick(12) - 2)
                                 : static_cast<float>(pick(4000)) / 1000.0f;
        if (q == 9)
            quantity = -quantity;
        d.SetLineQuantity(line, quantity);
        // Now and then an amount at a rounding edge or beyond what two
        // decimals print exactly.
        static const float kEdges[] = {0.005f, -0.005f, 0.015f, 1.005f,    -0.004f, -0.009f,
                                       2.675f, 1e7f,    -1e9f,  3.4e12f,   1e15f,   -0.0f,
                                       0.125f, 99.995f, 1e11f,  123456.78f};
        // The edge values come up on about one line in 30. Among them 2.675f is held slightly
        // below 2.675, while 0.125f is exactly halfway between two cents, so the two test rounding
        // differently.
        d.SetLineAmount(line, pick(6) == 0    ? 0.0f
                              : pick(25) == 0 ? kEdges[pick(std::size(kEdges))]
                                              : money(5000));
        d.SetLineSecondAmount(line, pick(3) == 0 ? 0.0f : money(3000));
        // The index is drawn without looking at which of the three remark texts below get written.
        if (pick(5) == 0)
            d.SetLineRemarkIndex(line, static_cast<uint8_t>(pick(4)));
    }
    for (int32_t i = 0; i < 3; ++i)
        if (pick(2) != 0)
            d.SetRemarkLine(i, i == 1 ? "Sans [gluten] svp" : "Bien cuit");
    for (int32_t t = 0; t < BillDataBlock::kTaxes; ++t)
        d.SetTaxAmount(t, pick(3) == 0 ? 0.0f : money(900));
    for (int32_t seat = 0; seat < 5; ++seat)
        d.SetSeat(seat, static_cast<uint8_t>(pick(3) == 0 ? 0 : 1 + pick(9)));
    if (pick(3) == 0) {
        // Number and rate are drawn apart, so number 0 can come with a rate above zero, and the
        // other way round.
        d.SetDiscountNumber(static_cast<uint8_t>(pick(3)));
        d.SetDiscountRate(static_cast<float>(pick(30)));
    }
    d.SetTipLine(static_cast<uint8_t>(pick(3)));
    d.SetTipAmount(pick(2) ? money(800) : 0.0f);
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        const int32_t modes[] = {kSampleModeCash,     kSampleModeCard,     kSampleModeForeign,
                                 kSampleModeNoChange, kSampleModeFullName, kSampleModeRoom};
        // Each slot gets a mode even when its amount is zero, so modes without a payment are
        // covered too.
        d.SetPaymentMode(slot, static_cast<uint8_t>(modes[pick(6)]));
        d.SetPaymentAmount(slot, pick(2) ? money(20000) : 0.0f);
    }
    for (int32_t i = 0; i < 3; ++i)
        if (pick(3) == 0)
            d.SetTransfer(i, 10 + i, money(2000));
    d.SetPriceLevel(static_cast<uint8_t>(pick(4)));
    d.SetShowSavings(static_cast<uint8_t>(pick(2)));
    d.SetSavedAmount(money(1000));
    d.SetRecorderTime(pick(2) ? 1797320000 : 0);
    d.SetRecorderAmount(money(5000));
    // One of the two names begins with a markup tag, so the case covers a name whose own text
    // looks like a command to the printer.
    if (pick(3) == 0)
        d.SetRunningBillName(pick(2) ? "[CUTTER]Fond" : "Terrasse");
    // Comes after the last field is set, so that it works on the finished bill.
    bill.Normalize();
}

// The table of one test against its recorded file (rewritten under
// UPDATE_GOLDEN=1).
void ExpectRecordedTable(const std::string& table, const std::string& file) {
    const std::string path = GoldenFolder() + "/" + file;
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the file; an empty value or 0 still compares.
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << table;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT leaves this function but not the test that called it, so the call belongs at
    // the end of the test.
    ASSERT_TRUE(in) << "missing " << path;
    std::istringstream gotLines(table);
    std::string want;
    std::string have;
    int32_t differing = 0;
    while (std::getline(in, want)) {
        // When the printed table runs out of rows first, the row compares as empty and counts as a
        // difference.
        if (!std::getline(gotLines, have))
            have.clear();
        // The counter moves only on a difference and goes on past the tenth. With 37 differing
        // rows, ten are shown and the check after the loop reports 37.
        if (want != have && differing++ < 10)
            ADD_FAILURE() << "case differs: recorded \"" << want << "\", printed \"" << have
                          << "\"";
    }
    EXPECT_EQ(differing, 0);
}

// One line of a table: the case, PrintBill's result, the text length and the
// hash of the job's bytes with what the bill keeps of the print (counts,
// recorded values); with a dump folder, those bytes in <case>.bin there.
std::string TableLine(int32_t i, int32_t result, const CBill& bill, const char* dump) {
    // Reads the global job, so it has to run after PrintBill and before the next ResetText.
    std::string bytes = JobBytes(g_printJob);
    bytes.append(reinterpret_cast<const char*>(bill.Data().Bytes()), BillDataBlock::kSize);
    // An unset or empty variable means no dump. The folder must already exist, as opening a file
    // does not create it.
    if (dump != nullptr && *dump != 0) {
        std::ofstream out(std::string(dump) + "/" + std::to_string(i) + ".bin",
                          std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    char lineText[96];
    // The hash is padded to 16 digits. Three numbers of at most 11 characters, the hash, the
    // blanks and the line end come to 53 characters, well within the buffer.
    std::snprintf(lineText, sizeof lineText, "%d %d %d %016" PRIx64 "\n", i, result,
                  g_printJob.GetTextLength(), Fnv1a(bytes));
    return lineText;
}

TEST_F(BillRandom, EveryJobByteAsRecorded) {
    static const int32_t kKinds[] = {0, 1, 2, 3, 4, 5, 92, 93, 94, 95, 96, 97, 98, 99};
    const char* dump = std::getenv("BILL_RANDOM_DUMP");
    // The fixed seed makes the whole run repeatable. Settings, bill, kind and source are drawn
    // from this one generator in that order, so a case cannot be reproduced without the draws of
    // those before it.
    std::mt19937 rng(20261216);
    std::ostringstream table;
    auto bill = std::make_unique<CBill>();
    for (int32_t i = 0; i < kCases; ++i) {
        RandomSettings(rng);
        BuildSamplePaymentModes(g_paymentModes);
        RandomBill(rng, *bill);
        const int32_t kind = kKinds[rng() % std::size(kKinds)];
        const int32_t source = rng() % 3 == 0 ? 8 : kBillSourceClosed;
        Write("file93.dat", "");
        // Starts the job's text afresh, so that a row's length and hash cover this bill alone.
        g_printJob.ResetText(nullptr);
        const int32_t result = PrintBill(*bill, 0, source, kind, 1, 0, nullptr, nullptr, nullptr);
        table << TableLine(i, result, *bill, dump);
    }
    ExpectRecordedTable(table.str(), "random_bills.txt");
}

// Bills whose text outgrows the job's 200,000 bytes at different places:
// weighed lines with their tare and second-name lines first, then ordinary
// lines, so that the last pieces that fit are of every kind. Each bill is
// printed 25 times with a running-bill name 0 to 24 characters long, so the
// end of the text falls on each byte of the last pieces in turn.
TEST_F(BillRandom, FullJobTextAsRecorded) {
    // These are indexes into the stored items, with kFirstItem added below. Both are scale items
    // with the value 250 and a long second name.
    static const int32_t kScaleItems[] = {4, 10};
    // Regular, remark, message and modifier items. Their indexes are multiples of 3, so StoreItems
    // gave each of them a second name.
    static const int32_t kOtherItems[] = {0, 3, 6, 12, 15, 21};
    static const char kName[] = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    const char* dump = std::getenv("BILL_RANDOM_DUMP");
    std::ostringstream table;
    auto bill = std::make_unique<CBill>();
    for (int32_t i = 0; i < 16 * 25; ++i) {
        // Seeding again on each pass gives the 25 prints of one bill the same draws, so they
        // differ only in the name. For i = 53 the seed is 779, the name is "ABC" and the row is
        // number 1053.
        std::mt19937 rng(777 + static_cast<uint32_t>(i / 25));
        auto pick = [&](int32_t n) {
            return static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
        };
        uint8_t* s = g_settings.GetData();
        std::memset(s, 0, CSettings::kSize);
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        s[571] = static_cast<uint8_t>(128 | (pick(4) != 0 ? 4 : 0));
        s[160] = static_cast<uint8_t>(pick(2));
        s[198] = static_cast<uint8_t>(pick(2));
        s[592] = static_cast<uint8_t>(1 + pick(3));
        g_commerceSetup.GetData()[512] = static_cast<uint8_t>(pick(8) != 0 ? 1 : 0);
        std::strcpy(reinterpret_cast<char*>(s) + 580, "livres");
        BuildSamplePaymentModes(g_paymentModes);
        BuildSampleClosedBill(*bill);
        BillDataBlock& d = bill->Data();
        d.SetClosedMarker(0);
        d.SetRunningBillName(std::string(kName, static_cast<size_t>(i % 25)).c_str());
        // Where the weighed lines stop: the text fills up around there.
        const int32_t scaleLines = 800 + pick(200);
        for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
            const int32_t item = line < scaleLines ? kScaleItems[pick(2)] : kOtherItems[pick(6)];
            d.SetLineItemId(line, static_cast<uint16_t>(kFirstItem + item));
            d.SetLineFlags(line, static_cast<uint8_t>(pick(4)));
            d.SetLineQuantity(line, pick(2) != 0 ? 1.0f : 1.25f + static_cast<float>(pick(8)));
            // Amounts run from 0.01 to 90000.00. The whole number of cents stays below 2^24, so
            // its conversion to float is exact before the division.
            d.SetLineAmount(line, static_cast<float>(1 + pick(9000000)) / 100.0f);
        }
        bill->Normalize();
        Write("file93.dat", "");
        g_printJob.ResetText(nullptr);
        const int32_t result = PrintBill(*bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0,
                                         nullptr, nullptr, nullptr);
        // Adding 1000 keeps these rows and their dump files apart from cases 0 to 399 of the other
        // test, which may write to the same folder.
        table << TableLine(1000 + i, result, *bill, dump);
    }
    ExpectRecordedTable(table.str(), "random_full_bills.txt");
}

} // namespace
