// The rental records against their bytes, the time rules of the rentals and
// the "GETLOCATION" reply taken from bytes.
#include <gtest/gtest.h>

#include "agenda/RentalTable.h"
#include "platform/Clock.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the rental table in two directions: raw bytes are laid at fixed offsets and read through
// the getters, then the setters must build the same bytes. The time rules run against a clock set
// by the test, since elapsed time depends on now. Replies are fed from a byte vector that stands
// for the link, so a test can see how much was consumed. Each test makes its own table, and no
// server link is started here.
template <typename T> void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// 15 December 2026 10:00:00 UTC.
constexpr int32_t kTen = 1797328800;

// A reply source over bytes, as the link delivers them; 0 once used up.
struct ByteSource {
    std::vector<uint8_t> bytes;
    // The read position. The tests look at it afterwards to learn how far the table read into the
    // reply.
    size_t at = 0;
    // Gives all the bytes asked for or none: a request past the end returns 0 and leaves the
    // position alone. With 300 bytes and 2 already read, asking for 622 fails because 624 is more
    // than 300.
    int32_t operator()(void* buffer, int32_t count) {
        if (at + static_cast<size_t>(count) > bytes.size())
            return 0;
        std::memcpy(buffer, bytes.data() + at, static_cast<size_t>(count));
        at += static_cast<size_t>(count);
        return 1;
    }
};

} // namespace

TEST(RentalRecords, ItemFieldsSitAtTheirOffsets) {
    auto table = std::make_unique<CRentalTable>();
    // 100 items of 248 bytes each. The last item therefore starts at 99 * 248 = 24552, which is
    // where the test writes.
    EXPECT_EQ(table->GetDataSize(), 24800);
    uint8_t* item = table->GetData() + 99 * 248;
    Put(item, 0, 12.5f);
    Put(item, 12, 30.0f);
    // Only the six letters are copied. The terminator is the zero already in the table, so the
    // name field must start out cleared.
    std::memcpy(item + 16, "Pedalo", 6);
    // Price slots start at 53 and take 29 bytes: price, threshold at 4, name at 8. Slot 4 starts
    // at 53 + 116 = 169.
    Put(item, 53 + 29 * 4 + 0, 45.0f);
    Put(item, 53 + 29 * 4 + 4, 3.0f);
    std::memcpy(item + 53 + 29 * 4 + 8, "Demi-journee", 12);
    item[200] = 0x05;
    // Index 150 is beyond the table and is held to the last item, 99, so the getters below read
    // the bytes just written.
    RentalItemRecord& r = table->GetItem(150);
    EXPECT_EQ(r.GetHourlyRate(0), 12.5f);
    EXPECT_EQ(r.GetHourlyRate(3), 30.0f);
    // There are four hourly rates; index 9 is held to the last one, 3, at offset 12.
    EXPECT_EQ(r.GetHourlyRate(9), 30.0f);
    EXPECT_EQ(std::string(table->GetNameAt(99)), "Pedalo");
    EXPECT_TRUE(table->IsUsed(99));
    EXPECT_FALSE(table->IsUsed(98));
    EXPECT_EQ(r.GetSlotPrice(4), 45.0f);
    EXPECT_EQ(r.GetSlotThreshold(4), 3.0f);
    // Slot index 7 is held to 4 in the same way, hence the name written into the last slot.
    EXPECT_EQ(std::string(r.GetSlotName(7)), "Demi-journee");
    EXPECT_EQ(r.GetSlotPrice(3), 0.0f);
    EXPECT_EQ(r.GetTaxExemptions(), 0x05);
    // A name that fills its 37 bytes stops at the first rate slot.
    std::memset(item + 16, 'P', 37);
    EXPECT_EQ(std::string(table->GetNameAt(99)), std::string(37, 'P'));
    std::memset(item + 53 + 8, 'S', 21);
    EXPECT_EQ(std::string(r.GetSlotName(0)), std::string(21, 'S'));
}

TEST(RentalRecords, RentalFieldsSitAtTheirOffsets) {
    RentalRecord r;
    uint8_t* b = r.Bytes();
    Put(b, 0, kTen);
    Put(b, 4, kTen + 3600);
    Put(b, 10, int16_t{7});
    Put(b, 12, int32_t{100234});
    Put(b, 16, int16_t{100});
    b[96] = 3;
    Put(b, 136, int16_t{-2});
    Put(b, 138, kTen + 60);
    b[146] = 2;
    // The five payments lie in three parallel arrays, not in one block each: modes of one byte
    // from 147, amounts from 152 and references from 172. Payment 4 is thus spread over offsets
    // 151, 168 and 188.
    b[147 + 4] = 35;
    Put(b, 152 + 16, 9.75f);
    Put(b, 172 + 16, int32_t{-77});
    std::memcpy(b + 192, "PROMO", 5);
    b[212] = 1;
    Put(b, 213 + 16, 1.25f);
    // Offset 233 is not a multiple of four, so the fields are packed. Values must be copied in as
    // bytes; writing through a float pointer here would be a misaligned access.
    Put(b, 233, 0.15f);
    b[237] = 29;
    std::memcpy(b + 238, "204", 3);
    std::memcpy(b + 257, "1234", 4);
    std::memcpy(b + 262, "56789", 5);
    std::memcpy(b + 268, "Dupont", 6);
    Put(b, 288 + 8, int16_t{-300});
    // A five by five table of floats, first index by row: 298 + 4 * 20 + 3 * 4 = 390. Reading it
    // with the indexes swapped lands on 374, which is still zero, and the check on (3, 4) relies
    // on that.
    Put(b, 298 + 20 * 4 + 4 * 3, 0.5f);
    Put(b, 398 + 16, 88.0f);
    Put(b, 418, 4.5f);
    Put(b, 422, uint32_t{0xA1B2C3D4});
    Put(b, 426, uint32_t{0x01020304});
    b[430] = 6;
    b[432] = 0x03;
    Put(b, 433, int32_t{-123456});
    EXPECT_EQ(r.GetStart(), kTen);
    EXPECT_EQ(r.GetEnd(), kTen + 3600);
    EXPECT_EQ(r.GetBillEmployee(), 7);
    EXPECT_EQ(r.GetInvoiceNumber(), 100234);
    EXPECT_EQ(r.GetRentalNumber(), 100);
    EXPECT_EQ(r.GetServiceNumber(), 3);
    EXPECT_EQ(r.GetMemberNumber(), -2);
    EXPECT_EQ(r.GetBillTime(), kTen + 60);
    EXPECT_EQ(r.GetPrintCount(), 2);
    EXPECT_EQ(r.GetPaymentMode(4), 35);
    EXPECT_EQ(r.GetPaymentMode(3), 0);
    EXPECT_EQ(r.GetPaymentAmount(4), 9.75f);
    EXPECT_EQ(r.GetPaymentReference(9), -77);
    EXPECT_EQ(std::string(r.GetDiscountReference()), "PROMO");
    EXPECT_EQ(r.IsClosed(), 1);
    EXPECT_EQ(r.GetTaxAmount(4), 1.25f);
    EXPECT_EQ(r.GetDiscountRate(), 0.15f);
    EXPECT_EQ(r.GetDiscountNumber(), 29);
    EXPECT_EQ(std::string(r.GetRoomNumber()), "204");
    // The guest and folio numbers fill their fields without terminator.
    EXPECT_EQ(std::string(r.GetGuestNumber()), "1234");
    EXPECT_EQ(std::string(r.GetFolioNumber()), "56789");
    EXPECT_EQ(std::string(r.GetGuestName()), "Dupont");
    EXPECT_EQ(r.GetPaymentSlotValue(4), -300);
    EXPECT_EQ(r.GetTaxOnTax(4, 3), 0.5f);
    EXPECT_EQ(r.GetTaxOnTax(3, 4), 0.0f);
    EXPECT_EQ(r.GetTaxBase(4), 88.0f);
    EXPECT_EQ(r.GetEnteredDiscount(), 4.5f);
    EXPECT_EQ(r.GetPrintValue1(), 0xA1B2C3D4u);
    EXPECT_EQ(r.GetPrintValue2(), 0x01020304u);
    EXPECT_EQ(r.GetPrintFlag(), 6);
    EXPECT_EQ(r.GetOptionBits(), 0x03);
    EXPECT_EQ(r.GetBillValue(), -123456);

    // The setters write the same bytes back.
    RentalRecord copy;
    copy.SetStart(kTen);
    copy.SetEnd(kTen + 3600);
    copy.SetBillEmployee(7);
    copy.SetInvoiceNumber(100234);
    copy.SetRentalNumber(100);
    copy.SetServiceNumber(3);
    copy.SetMemberNumber(-2);
    copy.SetBillTime(kTen + 60);
    copy.SetPrintCount(2);
    // One call fills all three payment arrays at the same index, matching the three separate
    // writes above.
    copy.SetPayment(4, 35, 9.75f, -77);
    copy.SetDiscountReference("PROMO");
    copy.SetClosed(1);
    copy.SetTaxAmount(4, 1.25f);
    copy.SetDiscountRate(0.15f);
    copy.SetDiscountNumber(29);
    copy.SetRoomCharge("204", "1234", "56789", "Dupont");
    copy.SetPaymentSlotValue(4, -300);
    copy.SetTaxOnTax(4, 3, 0.5f);
    copy.SetTaxBase(4, 88.0f);
    copy.SetEnteredDiscount(4.5f);
    copy.SetPrintValues(0xA1B2C3D4, 0x01020304, 6);
    copy.SetOptionBits(0x03);
    copy.SetBillValue(-123456);
    // Compares the whole record, not just the named fields, so a setter that spills into a
    // neighbouring byte fails too. Both records must start from the same blank contents.
    EXPECT_EQ(std::memcmp(copy.Bytes(), r.Bytes(), RentalRecord::kSize), 0);
}

TEST(RentalRecords, TimesEntriesAndTheirRules) {
    auto table = std::make_unique<CRentalTable>();
    // -1 means that no rental is held.
    EXPECT_EQ(table->GetCurrentIndex(), -1);
    // Now: 10:29:59.
    PlatSetUtcMillis((static_cast<int64_t>(kTen) + 29 * 60 + 59) * 1000 + 100);
    struct Case {
        const char* name;
        int32_t start;
        int32_t end;
        int32_t holding;
        int32_t held;
        int32_t started;
        int32_t ended;
        // Elapsed time counts whole 300-second steps. From 10:02:30 to 10:29:59 is 1649 seconds,
        // five full steps, so 1500.
        int32_t elapsed;
    };
    // A holding station of 3 or of -1 counts as held, 0 does not. A start of 399999999 is not
    // taken as a time, so its elapsed time is 0, while a start later than now gives a negative
    // one, cut toward zero.
    const Case cases[] = {
        {"running since 10:02:30", kTen + 150, 0, 0, 0, 1, 0, 1500},
        {"ended 10:00 to 11:04:59", kTen + 10, kTen + 3899, 3, 1, 1, 1, 3600},
        {"not started", 0, kTen, 0, 0, 0, 1, 0},
        {"invalid start", 399999999, 0, -1, 1, 0, 0, 0},
        {"start at the last valid time", 2147000000, 0, 0, 0, 1, 0,
         (kTen + 1799 - 2147000000) / 300 * 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RentalTimesEntry& times = table->GetTimes(42);
        // All three fields are set for each case because the same entry is reused; a field left
        // out would carry over from the case before.
        times.SetStart(c.start);
        times.SetEnd(c.end);
        times.SetHoldingStation(c.holding);
        EXPECT_EQ(table->IsHeld(42), c.held);
        EXPECT_EQ(table->HasStarted(42), c.started);
        EXPECT_EQ(table->HasEnded(42), c.ended);
        EXPECT_EQ(table->GetElapsedSeconds(42), c.elapsed);
    }
    // Rounding stores the truncated time back into the entry.
    RentalTimesEntry& times = table->GetTimes(99);
    times.SetStart(kTen + 299);
    times.SetEnd(kTen + 601);
    EXPECT_EQ(table->RoundStartTime(99), kTen);
    // Index 107 is held to 99, the entry set above. 601 seconds past ten falls back to 600, the
    // second 300-second step.
    EXPECT_EQ(table->RoundEndTime(107), kTen + 600);
    EXPECT_EQ(times.GetEnd(), kTen + 600);
    EXPECT_EQ(times.GetStart(), kTen);
    // The entries lie 10 bytes apart: start, end, holding station.
    uint8_t* raw = table->GetTimes(0).Bytes() + 10 * 3;
    Put(raw, 0, kTen);
    Put(raw, 4, kTen + 5);
    Put(raw, 8, int16_t{12});
    EXPECT_EQ(table->GetTimes(3).GetStart(), kTen);
    EXPECT_EQ(table->GetTimes(3).GetEnd(), kTen + 5);
    EXPECT_EQ(table->GetTimes(3).GetHoldingStation(), 12);
}

TEST(RentalRecords, LocationReplyTakesTheRentalOnlyOnStatusZero) {
    auto table = std::make_unique<CRentalTable>();
    RentalRecord sent;
    sent.SetStart(kTen);
    sent.SetEnd(kTen + 900);
    sent.SetRentalNumber(5);
    // Builds a reply: two bytes of status, then the 622-byte record if asked for.
    auto Reply = [&](int16_t status, bool withRecord) {
        ByteSource source;
        source.bytes.resize(2);
        std::memcpy(source.bytes.data(), &status, 2);
        if (withRecord)
            source.bytes.insert(source.bytes.end(), sent.Bytes(), sent.Bytes() + 622);
        return source;
    };
    // Held elsewhere: nothing taken.
    ByteSource elsewhere = Reply(3, true);
    EXPECT_EQ(table->ReceiveRental(4, elsewhere), 3);
    // Only the two status bytes were read, although the record follows them in the source.
    EXPECT_EQ(elsewhere.at, 2u);
    EXPECT_EQ(table->GetCurrentIndex(), -1);
    ByteSource none = Reply(-1, false);
    EXPECT_EQ(table->ReceiveRental(4, none), -1);
    EXPECT_EQ(table->GetCurrentIndex(), -1);
    // A reply cut inside the record takes nothing either.
    ByteSource cut = Reply(0, false);
    // Status 0 followed by 298 zero bytes, fewer than the 622 of a record. The result is -1, the
    // same value as a refusal by status -1.
    cut.bytes.resize(300);
    EXPECT_EQ(table->ReceiveRental(4, cut), -1);
    EXPECT_EQ(table->GetCurrentIndex(), -1);
    EXPECT_EQ(table->GetCurrent().GetStart(), 0);
    // Status 0: the record and its times, at the mapped index.
    ByteSource taken = Reply(0, true);
    // Rental 140 is held to 99, and both the held index and the times entry use the mapped number.
    EXPECT_EQ(table->ReceiveRental(140, taken), 0);
    EXPECT_EQ(table->GetCurrentIndex(), 99);
    EXPECT_EQ(std::memcmp(table->GetCurrent().Bytes(), sent.Bytes(), 622), 0);
    EXPECT_EQ(table->GetTimes(99).GetStart(), kTen);
    EXPECT_EQ(table->GetTimes(99).GetEnd(), kTen + 900);
}

TEST(RentalRecords, OperationsWithoutAHeldRentalDoNothing) {
    auto table = std::make_unique<CRentalTable>();
    // Writes into the current record without holding a rental; the index is still -1, which is
    // what must stop the operations. The start is checked again afterwards to show that none of
    // them cleared it.
    table->GetCurrent().SetStart(kTen);
    EXPECT_EQ(table->SaveRental(), 0);
    EXPECT_EQ(table->StartRental(), 0);
    EXPECT_EQ(table->VoidRental(), 0);
    EXPECT_EQ(table->ContinueRental(), 0);
    EXPECT_EQ(table->GetCurrent().GetStart(), kTen);
    EXPECT_EQ(table->FetchRentalTimes(), 0);
    EXPECT_EQ(table->OpenRental(0), 0);
}
