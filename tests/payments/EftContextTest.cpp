/*
 * Checks a CEftContext and the reply, pre-authorisation and balance records in memory, with no
 * server involved. Configuration, flags and replies are set by writing raw bytes at fixed offsets
 * and read back through the accessors, so a change of layout has to be made here and in the
 * accessors together. The pending list, the card text and the attachment buffer are driven through
 * the context's own calls instead. Each test builds the contexts it needs, so the tests do not
 * depend on the order in which they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "payments/EftContext.h"

namespace {

// The context is large (its receipt and attachment buffers): tests keep it
// on the heap.
std::unique_ptr<CEftContext> MakeContext(int8_t kind = 0) {
    auto context = std::make_unique<CEftContext>();
    // Byte 21 holds the interface kind as a signed value: -1 is stored here as 255 and has to come
    // back from GetEftInterfaceKind as -1.
    context->GetData()[21] = static_cast<uint8_t>(kind);
    return context;
}

// memcpy writes at an offset of a byte buffer without any demand on alignment, and in the
// machine's own byte order, which the accessors have to share.
void SetUInt32(uint8_t* bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes + offset, &value, 4);
}

} // namespace

// The answers other than 0 are the ones to keep in mind: the device number is one-based, a missing
// receipt bill is -1 rather than 0, the predicate for flag 0x10 is inverted, and 24 is the
// authorisation length without interface kind 5.
TEST(EftContext, ZeroedConfigurationMeansNoEftLink) {
    auto context = MakeContext();
    EXPECT_EQ(context->GetDataSize(), 721);
    EXPECT_EQ(context->IsEftConfigured(), 0);
    EXPECT_EQ(context->GetEftInterfaceKind(), 0);
    EXPECT_EQ(context->GetSmartCardInterface(), 0);
    EXPECT_EQ(context->GetFidelityInterface(), 0);
    EXPECT_EQ(context->GetDeviceNumber(), 1);
    EXPECT_EQ(context->GetTerminalPaymentMode(), 0);
    EXPECT_EQ(context->HasTerminalPaymentMode(), 0);
    EXPECT_EQ(context->HasAdjustedAmount(), 0);
    EXPECT_EQ(context->GetLastTransactionId(), 0);
    EXPECT_EQ(context->GetReceiptBillNumber(), -1);
    EXPECT_EQ(context->CollectsReceipt(), 0);
    EXPECT_STREQ(context->GetCardText(), "");
    EXPECT_EQ(context->IsConfigFlag10Clear(), 1);
    EXPECT_EQ(context->GetAuthNumberMaxLength(), 24);
}

// Kinds 0 and 3 both count as not configured, and 3 is reported as 0, so GetEftInterfaceKind does
// not tell them apart. -1 counts as configured and keeps its sign. IsKindNot6 is 1 for the
// unconfigured kinds too, so it does not imply a working interface.
TEST(EftContext, InterfaceKindPredicates) {
    // kind: configured, reported kind, 6..8, 1/2/5, not 6, 8, auth length.
    const struct {
        int8_t kind;
        int32_t configured, reported, kind6To8, kind125, not6, kind8, authLength;
    } cases[] = {
        {0, 0, 0, 0, 0, 1, 0, 24}, {1, 1, 1, 0, 1, 1, 0, 24},   {2, 1, 2, 0, 1, 1, 0, 24},
        {3, 0, 0, 0, 0, 1, 0, 24}, {4, 1, 4, 0, 0, 1, 0, 24},   {5, 1, 5, 0, 1, 1, 0, 6},
        {6, 1, 6, 1, 0, 0, 0, 24}, {7, 1, 7, 1, 0, 1, 0, 24},   {8, 1, 8, 1, 0, 1, 1, 24},
        {9, 1, 9, 0, 0, 1, 0, 24}, {-1, 1, -1, 0, 0, 1, 0, 24},
    };
    for (const auto& c : cases) {
        // The int8_t is promoted to int for to_string, so the trace shows the number and not a
        // character.
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto context = MakeContext(c.kind);
        EXPECT_EQ(context->IsEftConfigured(), c.configured);
        EXPECT_EQ(context->GetEftInterfaceKind(), c.reported);
        EXPECT_EQ(context->IsKind6To8(), c.kind6To8);
        EXPECT_EQ(context->IsKind1Or2Or5(), c.kind125);
        EXPECT_EQ(context->IsKindNot6(), c.not6);
        EXPECT_EQ(context->IsKind8(), c.kind8);
        EXPECT_EQ(context->GetAuthNumberMaxLength(), c.authLength);
    }
}

// 0x0D is 1 + 4 + 8 and sets the three options, while 0x02 sets none of them. 0x7C is 4 + 8 + 0x10
// + 0x20 + 0x40, and 0x83 is its complement, which shows that the remaining bits leak into no
// flag. The answer for 0x10 is inverted: it is 1 while the bit is clear.
TEST(EftContext, OptionsAndFlagsAreBitsOfTheirBytes) {
    const struct {
        int8_t kind;
        uint8_t options96;
        uint8_t flags639;
        int32_t option1, option4, option8, flag4, flag8, flag10Clear, flag20, flag40;
    } cases[] = {
        {5, 0x0D, 0x00, 1, 1, 1, 0, 0, 1, 0, 0}, {5, 0x02, 0x00, 0, 0, 0, 0, 0, 1, 0, 0},
        {1, 0x0D, 0x00, 0, 0, 0, 0, 0, 1, 0, 0}, // options count for kind 5 only
        {0, 0x00, 0x7C, 0, 0, 0, 1, 1, 0, 1, 1}, {0, 0x00, 0x83, 0, 0, 0, 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.options96) + " " +
                     std::to_string(c.flags639));
        // A new context per row keeps the bits of the row before out of the result.
        auto context = MakeContext(c.kind);
        context->GetData()[96] = c.options96;
        context->GetData()[639] = c.flags639;
        EXPECT_EQ(context->IsKind5WithOption1(), c.option1);
        EXPECT_EQ(context->IsKind5Option4(), c.option4);
        EXPECT_EQ(context->IsKind5Option8(), c.option8);
        EXPECT_EQ(context->TestConfigFlag4(), c.flag4);
        EXPECT_EQ(context->TestConfigFlag8(), c.flag8);
        EXPECT_EQ(context->IsConfigFlag10Clear(), c.flag10Clear);
        EXPECT_EQ(context->TestConfigFlag20(), c.flag20);
        EXPECT_EQ(context->TestConfigFlag40(), c.flag40);
    }
    auto context = MakeContext(7);
    context->GetData()[92] = 3;
    context->GetData()[93] = 4;
    EXPECT_EQ(context->GetSmartCardInterface(), 3);
    EXPECT_EQ(context->GetFidelityInterface(), 4);
}

TEST(EftContext, PreAuthorisationsByBillKind) {
    // Bytes 22, 53, 54, 55 offer pre-authorisations for bill kinds 0..3.
    const size_t kindBytes[] = {22, 53, 54, 55};
    for (int8_t kind = 0; kind <= 9; ++kind) {
        // Kinds 0, 3, 4, 6 and 9 refuse even when the byte of the bill kind is set, so both the
        // interface kind and the byte have to agree.
        const bool takes = kind == 1 || kind == 2 || kind == 5 || kind == 7 || kind == 8;
        for (int32_t billKind = 0; billKind < 4; ++billKind) {
            auto context = MakeContext(kind);
            EXPECT_EQ(context->AcceptsCardType(billKind), 0);
            context->GetData()[kindBytes[billKind]] = 1;
            EXPECT_EQ(context->AcceptsCardType(billKind), takes ? 1 : 0)
                << int(kind) << " " << billKind;
            // Each bill kind has its own byte.
            EXPECT_EQ(context->AcceptsCardType((billKind + 1) % 4), 0);
        }
    }
    auto context = MakeContext(1);
    for (size_t offset : kindBytes)
        context->GetData()[offset] = 1;
    // The four bytes are set at this point, so a 0 for 4 or -1 comes from the bill kind being out
    // of range and not from a clear byte.
    EXPECT_EQ(context->AcceptsCardType(4), 0);
    EXPECT_EQ(context->AcceptsCardType(-1), 0);
}

// The stored number is limited to 50 before 1 is added: 7 gives 8, 75 gives 50 + 1 = 51. The order
// matters for 65535, which would wrap round to 0 in 16 bits if the 1 were added first.
TEST(EftContext, DeviceNumberIsClampedThenOneBased) {
    const struct {
        uint16_t stored;
        uint16_t sent;
    } cases[] = {{0, 1}, {7, 8}, {50, 51}, {51, 51}, {75, 51}, {65535, 51}};
    for (const auto& c : cases) {
        auto context = MakeContext();
        std::memcpy(context->GetData() + 644, &c.stored, 2);
        EXPECT_EQ(context->GetDeviceNumber(), c.sent) << c.stored;
    }
}

// 70000 - 65536 = 4464. 0x0001FFFF keeps 0xFFFF, which reads as -1 in a signed 16-bit id, and
// 0x80000000 keeps nothing but zeros. Different requests can therefore share an id.
TEST(EftContext, TransactionIdsAreTheLow16BitsOfTheRequestIds) {
    const struct {
        uint32_t requestId;
        int16_t id;
    } cases[] = {{70000, 4464}, {7, 7}, {0x0001FFFF, -1}, {0x80000000u, 0}};
    for (const auto& c : cases) {
        auto context = MakeContext();
        SetUInt32(context->GetLastEftReply(), 156, c.requestId);
        // The smart card reply has its request id at 160, four bytes further on than the 156 of
        // the EFT reply.
        SetUInt32(context->GetLastSmartCardReply(), 160, c.requestId);
        EXPECT_EQ(context->GetLastTransactionId(), c.id) << c.requestId;
        EXPECT_EQ(context->GetLastSmartCardTrxId(), c.id) << c.requestId;
    }
}

// The 201st line is dropped and AddPending still returns 0, as it does for a line it stores. A
// caller learns that the list is full from GetPendingCount, not from the result.
TEST(EftContext, PendingListHoldsAtMost200Lines) {
    auto context = MakeContext();
    for (int16_t i = 0; i < 201; ++i)
        EXPECT_EQ(context->AddPending(i, 1.5f * i, 2.25f * i), 0);
    EXPECT_EQ(context->GetPendingCount(), 200);
    EXPECT_EQ(context->GetPendingItem(199), 199);
    EXPECT_FLOAT_EQ(context->GetPendingQuantity(3), 4.5f);
    EXPECT_FLOAT_EQ(context->GetPendingAmount(3), 6.75f);
    EXPECT_EQ(context->GetPendingItem(200), 0); // beyond the list
    EXPECT_EQ(context->ClearPending(), 1);
    EXPECT_EQ(context->GetPendingCount(), 0);
    // Adding after a clear starts again at index 0, so the new line is not appended behind the 200
    // old ones.
    EXPECT_EQ(context->AddPending(12, 1, 3), 0);
    EXPECT_EQ(context->GetPendingCount(), 1);
    EXPECT_EQ(context->GetPendingItem(0), 12);
}

TEST(EftContext, ResetStartsANewOperation) {
    auto context = MakeContext();
    // Text longer than the card field: at most 998 characters are kept.
    const std::string swipe(1200, '4');
    // The 1200 digits contain no separator, so the text is kept but neither a card number nor an
    // expiry is taken from it, and the result is 0.
    EXPECT_EQ(context->ParseCardSwipe(swipe.c_str(), -1), 0);
    EXPECT_EQ(std::strlen(context->GetCardText()), 998u);
    EXPECT_STREQ(context->GetCardNumber(), "");
    EXPECT_STREQ(context->GetCardExpiry(), "");
    context->AddPending(3, 1, 1);
    // The argument decides whether the new operation collects receipts. Whatever its value, the
    // call returns 1.
    EXPECT_EQ(context->ResetForOperation(1), 1);
    EXPECT_STREQ(context->GetCardText(), "");
    EXPECT_EQ(context->GetPendingCount(), 0);
    EXPECT_EQ(context->CollectsReceipt(), 1);
    EXPECT_EQ(context->GetReceiptLength(), 0);
    EXPECT_EQ(context->GetReceiptBillNumber(), -1);
    EXPECT_EQ(context->ResetForOperation(0), 1);
    EXPECT_EQ(context->CollectsReceipt(), 0);
}

// Ownership rule: the context frees a buffer allocated with new[] and handed to it, leaves its own
// buffer alone, and answers 0 for null. The result 1 does not say whether memory was freed, and
// the caller must not delete the buffer afterwards.
TEST(EftContext, AttachmentsAreFreedUnlessTheyAreTheContextsOwn) {
    auto context = MakeContext();
    EXPECT_EQ(context->ReleaseAttachment(nullptr), 0);
    // The context's own buffer stays (a sanitizer build would report a free).
    EXPECT_EQ(context->ReleaseAttachment(context->GetAttachmentBuffer()), 1);
    // Writing after the release touches the context's own buffer, which must still be usable.
    context->GetAttachmentBuffer()[0] = 1;
    // An allocated attachment is freed (a sanitizer build would report a leak).
    EXPECT_EQ(context->ReleaseAttachment(new uint8_t[563000]), 1);
}

// The reply, the pre-authorisation found by reference and the batch balance
// as the server writes them: raw bytes at their offsets, read back through
// the records.
TEST(EftRecords, ReplyPreAuthAndBalanceFieldsAtTheirOffsets) {
    EftReplyRecord reply;
    uint8_t* r = reply.Bytes();
    const int32_t type = 5, bill = 1234, employee = 17, mode = 7, present = 1, size = 600,
                  id = 70000, station = 3;
    const int16_t code = 55, status = -3;
    const double amount = 12.5, completed = 10.25;
    // The fields are packed, so several of them, such as the double at 103 and the int32 at 111,
    // lie on odd offsets and are written with memcpy.
    std::memcpy(r + 0, &type, 4);
    std::memcpy(r + 103, &amount, 8);
    std::memcpy(r + 111, &bill, 4);
    std::memcpy(r + 115, &employee, 4);
    std::memcpy(r + 119, &mode, 4);
    std::memset(r + 123, 'U', 25); // the authorisation fills its field
    std::memcpy(r + 148, &present, 4);
    std::memcpy(r + 152, &size, 4);
    std::memcpy(r + 156, &id, 4);
    std::memset(r + 161, 'R', 26);
    // While byte 187 is 0 the listed mode is the one at 119, here 7. Further down it becomes 9 and
    // wins over that 7.
    r[187] = 0;
    r[191] = 1;
    std::memcpy(r + 196, &code, 2);
    r[199] = 1;
    // A negative status, here -3, has to keep its sign through the 16-bit field, and the reply
    // then does not count as accepted.
    std::memcpy(r + 214, &status, 2);
    std::memset(r + 217, 'M', 99);
    std::memcpy(r + 316, &station, 4);
    std::memcpy(r + 363, &completed, 8);
    std::memset(r + 383, 'C', 163);
    // Low byte first: 0x34 followed by 0x12 is read as 0x1234.
    r[546] = 0x34;
    r[547] = 0x12;
    EXPECT_EQ(reply.GetType(), 5);
    EXPECT_EQ(reply.GetRequestId(), 70000);
    EXPECT_EQ(reply.GetStatus(), -3);
    EXPECT_EQ(reply.IsAccepted(), 0);
    EXPECT_EQ(reply.HasPosPad(), 1);
    EXPECT_EQ(reply.GetInt16(EftReplyRecord::kResponseCode), 55);
    EXPECT_EQ(reply.GetInt32(EftReplyRecord::kBillNumber), 1234);
    EXPECT_EQ(reply.GetInt32(EftReplyRecord::kEmployee), 17);
    EXPECT_EQ(reply.GetListedMode(), 7);
    EXPECT_EQ(reply.GetInt32(EftReplyRecord::kAttachmentPresent), 1);
    EXPECT_EQ(reply.GetInt32(EftReplyRecord::kAttachmentSize), 600);
    EXPECT_EQ(reply.GetInt32(EftReplyRecord::kWorkstation), 3);
    EXPECT_EQ(reply.GetUInt16(EftReplyRecord::kTerminalNumber), 0x1234);
    // A completion counts its completed amount.
    EXPECT_EQ(reply.GetCountedAmount(), 10.25);
    EXPECT_EQ(reply.GetDouble(EftReplyRecord::kAmount), 12.5);
    // Texts that fill their fields are read within them.
    char text[200];
    // The fields of 25, 26, 99 and 163 characters hold no terminator, so each copy has to stop at
    // the field's size and add its own. Running over would show: the authorisation is followed by
    // the byte 1 at 148 and the closing text by 0x34 at 546. The 200 bytes of text hold the
    // longest field and its terminator.
    reply.CopyAuthNumber(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(25, 'U'));
    reply.CopyReference(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(26, 'R'));
    reply.CopyMessage(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(99, 'M'));
    reply.CopyClosingText(text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(163, 'C'));
    // The terminal's own mode, when it set one, lists the transaction.
    r[187] = 9;
    EXPECT_EQ(reply.GetListedMode(), 9);

    EftPreAuthRecord preAuth;
    uint8_t* p = preAuth.Bytes();
    const float preAmount = 45.5f;
    const int32_t preBill = 4321;
    const int16_t trx = -1;
    // 200 does not fit a signed byte, where it would read as -56, so the employee has to be read
    // unsigned.
    p[0] = 200;
    p[1] = 4;
    std::memcpy(p + 27, &preAmount, 4);
    std::memcpy(p + 31, &preBill, 4);
    std::memcpy(p + 60, &trx, 2);
    EXPECT_EQ(preAuth.GetUInt8(EftPreAuthRecord::kEmployee), 200);
    EXPECT_EQ(preAuth.GetUInt8(EftPreAuthRecord::kWorkstation), 4);
    EXPECT_EQ(preAuth.GetFloat(EftPreAuthRecord::kAmount), 45.5f);
    EXPECT_EQ(preAuth.GetInt32(EftPreAuthRecord::kBillNumber), 4321);
    EXPECT_EQ(preAuth.GetInt16(EftPreAuthRecord::kTransactionId), -1);
    // The reference ends at byte 59 and the transaction id's 0xFFFF follows at 60, so a copy that
    // runs on would pick it up.
    std::memset(p + 35, 'F', 25);
    preAuth.CopyText(EftPreAuthRecord::kReference, EftPreAuthRecord::kReferenceSize, text,
                     sizeof text);
    EXPECT_EQ(std::string(text), std::string(25, 'F'));

    // Each balance entry: an int32 count, its double amount 4 bytes on.
    EftBalanceSummary balance;
    // The entries are 12 bytes apart except for the last: it starts at 84, not 72, so the 12 bytes
    // between are not covered here.
    const size_t entries[] = {0, 12, 24, 36, 48, 60, 84};
    for (size_t i = 0; i < 7; ++i) {
        const int32_t count = static_cast<int32_t>(i) + 1;
        const double total = 10.0 * count;
        std::memcpy(balance.Bytes() + entries[i], &count, 4);
        std::memcpy(balance.Bytes() + entries[i] + 4, &total, 8);
    }
    const size_t named[] = {EftBalanceSummary::kIncomplete,     EftBalanceSummary::kCreditPurchases,
                            EftBalanceSummary::kCreditReturns,  EftBalanceSummary::kDebitPurchases,
                            EftBalanceSummary::kDebitReturns,   EftBalanceSummary::kTotal,
                            EftBalanceSummary::kHostTotal};
    // The names are listed in the order of the offsets above, and every entry has its own values:
    // the one at 84 has count 7 and amount 70. A name that points at the wrong entry therefore
    // fails. Whole tens are exact in a double, so the amounts can be compared with ==.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(balance.Count(named[i]), static_cast<int32_t>(i) + 1) << i;
        EXPECT_EQ(balance.Amount(named[i]), 10.0 * (static_cast<double>(i) + 1)) << i;
    }
}
