/*
 * Answers questions about one fixed-size record by reading its bytes at the moment of the call.
 * The inline accessors go through three private readers, U8 for an unsigned byte, S8 for a signed
 * one and Bits for a mask, and turn the result into a yes or no or a number. They keep no decoded
 * copy, so a Load or a write through GetData shows in the next answer. Some options depend on
 * others: byte 24 and the recorder bit of byte 571 override the bytes they are combined with.
 */
#pragma once
// The terminal's settings record, the 1,710-byte "SETUP" record of the
// server: the business-wide options that every screen tests. It arrives with
// the versioned download, which saves it to "setup.dat"; the next start loads
// it back before anything else. Every index is clamped, every empty text has
// its fallback, so no accessor fails; a record never loaded reads as zeros.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

// Only references and pointers to these types appear below, so declaring their names is enough and
// the many users of the settings need not include their headers.
class CBill;
struct Point;
struct Rect;

class CSettings : public CFixedRecord {
public:
    // Sizes both the buffer m_record and the answer of GetDataSize, so the two cannot drift apart.
    static constexpr int32_t kSize = 1710;
    static constexpr int32_t kLayoutFields = 20;

    CSettings() = default;

    int32_t GetDataSize() const override { return kSize; }
    // Hands out the live buffer, not a copy. Whoever writes through it must stay within kSize
    // bytes, and the accessors see the new bytes at once.
    uint8_t* GetData() override { return m_record.Bytes(); }
    // Writes the record to "setup.dat", creating it when missing.
    void Save() override;
    // Reads the record from "setup.dat"; what a missing or short file does
    // not hold reads as zeros.
    void Load() override;

    // A test for one exact value: a byte of 2 or 255 answers false here, just as 0 does. The
    // accessors ending in Set accept anything but 0, so swapping one form for the other changes
    // the answer for bytes above 1.
    bool IsOption4() const { return U8(4) == 1; }
    bool IsOption6Bit1() const { return Bits(6, 1); }
    bool IsOption6Bit2() const { return Bits(6, 2); }
    bool IsOption6Bit4() const { return Bits(6, 4); }
    bool UsesKitchenScreen() const;
    // Inverted sense: 0 means yes. On a zeroed record the Clear accessors therefore answer true,
    // while the tests for 1 answer false.
    bool IsOption7Clear() const { return U8(7) == 0; }
    bool IsOption8Clear() const { return U8(8) == 0; }
    bool IsOption9() const;
    bool IsOption10Clear() const { return U8(10) == 0; }
    bool TestOption12Bit(int32_t kind) const { return TestServiceKindBit(12, kind); }
    bool IsOption13() const { return U8(13) == 1; }
    bool IsOption14Bit4() const { return Bits(14, 4); }
    bool IsOption15Bit16() const { return Bits(15, 16); }
    // Byte 24 works as a master switch here and in IsOption140, IsOption188, IsOption447 and
    // IsOption24AndOption570Bit1: unless it is 1 they answer false, whatever their own byte holds.
    bool IsOption24And15Bit16() const { return IsOption24() && Bits(15, 16); }
    bool IsOption20() const { return U8(20) == 1; }
    bool IsOption24() const { return U8(24) == 1; }
    bool IsOption26() const { return U8(26) == 1; }
    bool IsOption27Set() const { return U8(27) != 0; }
    // The value 2 satisfies both this test and the next one, 0 only this one, 1 only the next, and
    // 3 or more neither.
    bool IsOption28ZeroOrTwo() const { return U8(28) == 0 || U8(28) == 2; }
    bool IsOption28OneOrTwo() const { return U8(28) == 1 || U8(28) == 2; }
    bool IsOption30() const { return U8(30) == 1; }
    // The three tests of byte 31 overlap: 1 is Set and OneOrTwo, 2 passes all three, 3 is Set and
    // TwoOrThree, and 4 is merely Set.
    bool IsOption31Set() const { return U8(31) != 0; }
    bool IsOption31OneOrTwo() const { return U8(31) == 1 || U8(31) == 2; }
    bool IsOption31TwoOrThree() const { return U8(31) == 2 || U8(31) == 3; }
    bool IsOption32() const { return U8(32) == 1; }
    bool IsOption33() const { return U8(33) == 1; }
    bool MeetsThresholdA(double amount, int32_t count) const;
    bool MeetsThresholdB(double amount, int32_t count) const;
    double GetTipRate(int32_t line, int32_t raw) const;
    bool GetTaxFlag60(int32_t tax) const;
    bool GetTaxFlag65(int32_t tax) const;
    // Byte 70 is a choice between values, not a switch: 0, 1 and 2 each satisfy exactly one of
    // these three tests, and a higher value satisfies none.
    bool IsOption70Clear() const { return U8(70) == 0; }
    bool IsOption70() const { return U8(70) == 1; }
    bool IsOption70Equal2() const { return U8(70) == 2; }
    bool AppliesToBillKind(const CBill& bill) const;
    const char* GetTipName(int32_t line);
    bool IsTipFlag1(int32_t line) const { return TipFlag(line, 1); }
    bool IsTipShared(int32_t line) const { return TipFlag(line, 2); }
    bool IsTipFlag4(int32_t line) const { return TipFlag(line, 4); }
    // True for 0 and for 2 to 255 alike, so a zeroed record answers yes.
    bool IsOption130Not1() const { return U8(130) != 1; }
    bool IsOption131() const { return U8(131) == 1; }
    int8_t GetOption132Plus8() const;
    bool IsOption133() const { return U8(133) == 1; }
    bool IsOption134Bit1() const { return Bits(134, 1); }
    bool IsOption140() const { return IsOption24() && U8(140) == 1; }
    bool IsOption144() const { return U8(144) == 1; }
    int32_t GetMenuCount() const;
    bool IsOption151() const { return U8(151) == 1; }
    bool TestOption153Bit(int32_t kind) const { return TestServiceKindBit(153, kind); }
    bool IsOption154Clear() const { return U8(154) == 0; }
    bool IsOption155Clear() const { return U8(155) == 0; }
    bool IsOption156Equal2() const { return U8(156) == 2; }
    bool IsOption156ZeroOrTwo() const { return U8(156) == 0 || U8(156) == 2; }
    // Read as a signed byte: 5 gives 5, but 0xFF gives -1 and not 255. Reading it with U8 would
    // change the meaning of every value from 128 up.
    int32_t GetMasterStation() const { return S8(158); }
    bool IsOption159() const { return U8(159) == 1; }
    bool IsOption160() const { return U8(160) == 1; }
    // Signed as well, so bytes from 0x80 up count as negative and fail this test. A value of 2
    // passes here but not in IsOption163, which wants exactly 1.
    bool IsOption163Positive() const { return S8(163) > 0; }
    bool IsOption163() const { return S8(163) == 1; }
    bool IsOption164Not1() const { return U8(164) != 1; }
    bool IsOption166() const { return U8(166) == 1; }
    bool IsOption167() const { return U8(167) == 1; }
    int32_t GetValue170() const { return S8(170); }
    int32_t GetItemOption171() const;
    bool IsOption175() const { return U8(175) == 1; }
    bool IsOption176Clear() const { return U8(176) == 0; }
    int32_t GetColourOption(int32_t i) const;
    bool IsOption188() const { return IsOption24() && U8(188) == 1; }
    bool IsOption192() const { return U8(192) == 1; }
    bool IsOption193() const { return U8(193) == 1; }
    bool IsOption194() const { return U8(194) == 1; }
    bool IsOption195() const { return U8(195) == 1; }
    bool IsOption198() const { return U8(198) == 1; }
    int32_t GetLanguage() const;
    bool IsOption201Positive() const { return S8(201) > 0; }
    bool IsOption201Equal2() const { return S8(201) == 2; }
    bool IsOption204() const { return U8(204) == 1; }
    bool IsOption205Bit1() const { return Bits(205, 1); }
    bool IsOption205Bit2() const { return Bits(205, 2); }
    bool IsOption257() const { return U8(257) == 1; }
    // With the sales recorder bit set, byte 258 is not consulted and the answer is true even when
    // it is not clear.
    bool IsOption258Clear() const { return HasSalesRecorder() || U8(258) == 0; }
    bool UsesDrawerManagement() const { return U8(259) == 1; }
    bool HasDenomination(int32_t i);
    const char* GetDenominationName(int32_t i);
    double GetDenominationValue(int32_t i) const;
    bool IsOption444() const { return S8(444) == 1; }
    bool IsOption444Positive() const { return S8(444) > 0; }
    bool IsOption446() const { return U8(446) == 1; }
    bool IsOption447() const { return IsOption24() && U8(447) == 1; }
    bool IsOption452() const { return U8(452) == 1; }
    int32_t GetOption456() const;
    bool IsOption457() const { return U8(457) == 1; }
    int32_t GetOption463Entry(int32_t i) const;
    bool IsOption540() const { return U8(540) == 1; }
    int32_t GetOption541() const;
    const char* GetTakeOutLabel(int32_t variant) const;
    bool IsOption558Bit1() const { return Bits(558, 1); }
    bool IsOption559() const { return U8(559) == 1; }
    bool IsOption563() const { return U8(563) == 1; }
    bool IsOption563Equal2() const { return U8(563) == 2; }
    bool IsOption564Bit1() const { return Bits(564, 1); }
    bool IsOption564Bit2() const { return Bits(564, 2); }
    bool IsOption565Clear() const { return U8(565) == 0; }
    bool IsOption569Equal3() const { return U8(569) == 3; }
    bool IsOption24AndOption570Bit1() const { return IsOption24() && Bits(570, 1); }
    // The recorder bit, 16, sits in the same byte as the bit tested and wins over it: 571 = 1
    // answers false, 571 = 17 (16 + 1) answers true, and 571 = 0 answers true because bit 1 is
    // clear.
    bool IsRecorderOrOption571Bit1Clear() const { return HasSalesRecorder() || !Bits(571, 1); }
    bool IsRecorderOrOption571Bit2Clear() const { return HasSalesRecorder() || !Bits(571, 2); }
    bool IsOption571Bit4() const { return Bits(571, 4); }
    bool IsOption571Bit8() const { return Bits(571, 8); }
    bool HasSalesRecorder() const { return Bits(571, 16); }
    bool IsOption571Bit32() const { return Bits(571, 32); }
    bool IsOption571Bit64() const { return Bits(571, 64); }
    bool IsOption571Bit128() const { return Bits(571, 128); }
    // Needs two conditions: the recorder bit in byte 571 and a zero in byte 573. HasSalesRecorder
    // alone stays true while byte 573 is set, so the two are not interchangeable.
    bool IsSalesRecorderActive() const { return HasSalesRecorder() && U8(573) == 0; }
    bool IsOption574Bit1Clear() const { return !Bits(574, 1); }
    bool IsOption574Bit2Clear() const { return !Bits(574, 2); }
    const char* GetWeightUnit();
    int32_t GetWeightDecimals() const;
    bool IsOption597Bit1() const { return Bits(597, 1); }
    int32_t GetPriceLevelCount() const;
    const char* GetPriceLevelName(int32_t level, uint8_t numbered);
    int32_t ChoosePriceLevel(int32_t titleResId);
    // Admission tickets (printing/Tickets.cpp): the server's verdict on a
    // scanned ticket, 1 valid, 2 used, 3 expired, 4 not yet in force, 0
    // invalid (also when the request cannot be made or the answer is
    // unknown).
    uint8_t ValidateTicket(int32_t item, int32_t ticketNumber, int16_t employee);
    // The ticket form (printing/TicketForm.cpp): orders a batch of admission
    // tickets from the server for the employee.
    void PrintTickets(int32_t employee);
    const char* GetQueueLaneLabel() const;
    bool IsOption720Bit1() const { return Bits(720, 1); }
    bool IsOption720Bit4() const { return Bits(720, 4); }
    bool IsOption720Bit8() const { return Bits(720, 8); }
    bool IsOption762Bit1Clear() const { return !Bits(762, 1); }
    bool IsOption764Bit1Clear() const { return !Bits(764, 1); }
    int32_t FindLayoutField(uint8_t id) const;
    Point* GetLayoutFieldOrigin(Point* out, uint8_t id) const;
    Rect* GetLayoutFieldRect(Rect* out, uint8_t id) const;
    bool IsLayoutFieldShown(uint8_t id) const;
    double GetFloat1447For(const CBill& bill) const;
    const char* GetSuggestedTipLabel() const;
    double GetFloat1634() const;
    bool IsOption1639Bit1() const { return Bits(1639, 1); }
    bool IsOption1639Bit2() const { return Bits(1639, 2); }
    float GetQuickTenderAmount(int32_t i) const;
    int32_t GetBusinessDayStart(int32_t time, int32_t useDayChangeHour) const;
    // An option accessor that always answers true.
    int32_t ReturnOne() const { return 1; }

private:
    // The offset counts bytes from the start of the record and must lie between 0 and kSize - 1; a
    // negative one would become a huge size_t in the cast.
    uint8_t U8(int32_t offset) const { return m_record.GetUInt8(static_cast<size_t>(offset)); }
    int8_t S8(int32_t offset) const { return m_record.GetInt8(static_cast<size_t>(offset)); }
    // True when at least one bit of the mask is set, not necessarily all of them. With 571 = 80
    // (64 + 16), mask 16 gives 16 and so true, while mask 32 gives 0 and so false.
    bool Bits(int32_t offset, int32_t mask) const { return (U8(offset) & mask) != 0; }
    bool TipFlag(int32_t line, int32_t mask) const;
    bool TestServiceKindBit(int32_t offset, int32_t kind) const;
    bool MeetsThreshold(int32_t alwaysMode, int32_t thresholdMode, double amount,
                        int32_t count) const;
    // Local time of the given date at hour:00:00, advanced by an hour when
    // the clock skipped that hour.
    int32_t LocalHourOfDate(int32_t time, int32_t hour) const;

    CByteRecord<kSize> m_record;
    // Text buffer kept beside the record and not inside it: GetData and GetDataSize do not cover
    // it, so it does not take part in what they describe.
    char m_priceLevelName[40] = {};
};
// Stops the build when the size is changed by accident, since the offsets used above count on this
// exact layout.
static_assert(CSettings::kSize == 1710);

// The one shared instance; being a global, a change to its bytes is seen by all code that reads
// the settings.
extern CSettings g_settings;
