#pragma once
// One bill on the wire: the 19,236-byte record of every invoice request
// ("PUTCLOSEDTABLE", "PUTINVOICE", "GETINVOICE", the closed-table reply of
// "GETTABLEBYFACTURE"). CBill::ConvertWireRecord packs and unpacks it; the
// offsets are the server's contract.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class BillWireRecord : public CByteRecord<19236> {
public:
    static constexpr size_t kEmployee = 0;              // int16
    static constexpr size_t kBillNumber = 2;            // int32
    static constexpr size_t kPaymentMode = 6;           // uint8[5]
    static constexpr size_t kPaymentAmount = 11;        // float[5]
    static constexpr size_t kPaymentReference = 31;     // int32[5]
    static constexpr size_t kDiscountReference = 51;    // char[20]
    static constexpr size_t kLineQuantity = 71;         // float[1000]
    static constexpr size_t kDiscountNumber = 4071;     // uint8
    static constexpr size_t kLineItemId = 4072;         // uint16[1000]
    static constexpr size_t kFlagByte = 6072;           // int8
    static constexpr size_t kClosedMarker = 6073;       // uint8
    static constexpr size_t kLineFlags = 6074;          // uint8[1000]
    static constexpr size_t kLineAmount = 7075;         // float[1000]
    static constexpr size_t kPaymentAdjustment = 11079; // float
    static constexpr size_t kTaxAmount = 11083;         // float[5]
    static constexpr size_t kSubtotal = 11103;          // float
    static constexpr size_t kDiscountRate = 11107;      // float
    static constexpr size_t kTableNumber = 11111;       // int16
    static constexpr size_t kPaymentTrxId = 11113;      // int16[5]
    static constexpr size_t kGuestNumber = 11173;       // int16
    static constexpr size_t kRoomNumber = 11175;        // char[17]
    static constexpr size_t kFolioNumber = 11192;       // int16
    static constexpr size_t kTicketNumber = 11194;      // uint8
    static constexpr size_t kTaxBase = 11195;           // float[5], to handheld
    static constexpr size_t kTipLine = 11215;           // uint8
    static constexpr size_t kTipAmount = 11216;         // float
    static constexpr size_t kTrainingFlag = 11220;      // uint8
    static constexpr size_t kClientNumber = 11221;      // int32
    static constexpr size_t kZoneNumber = 11225;        // int16
    static constexpr size_t kCarried = 11227;           // int16
    static constexpr size_t kInvoiceCursor = 11229;     // int32, to handheld
    static constexpr size_t kLastInList = 11233;        // int8, to handheld
    static constexpr size_t kRoomGuestName = 11234;     // char[16]
    static constexpr size_t kSubKind = 11250;           // uint8
    static constexpr size_t kMemberNumber = 11251;      // int32
    static constexpr size_t kTime = 11255;              // int32
    static constexpr size_t kTaxOnTax = 11259;          // float[5][5], to handheld
    static constexpr size_t kDepartment = 11360;        // uint8
    static constexpr size_t kKind = 11361;              // uint8, to handheld
    static constexpr size_t kCopyCount = 11362;         // uint8
    static constexpr size_t kLineSecondAmount = 11363;  // float[1000]
    static constexpr size_t kRemarkLineText = 15363;    // char[25][20], to handheld
    static constexpr size_t kLineRemarkIndex = 15863;   // uint8[1000]
    static constexpr size_t kRunningBillName = 16863;   // char[25], to handheld
    static constexpr size_t kLinePopupNumber = 16888;   // uint8[1000]
    static constexpr size_t kRedistribution = 17888;    // int32[100]
    static constexpr size_t kRecorderTime = 18288;      // int32
    static constexpr size_t kRecorderAmount = 18292;    // float
    static constexpr size_t kRecorderValueA = 18296;    // int32
    static constexpr size_t kRecorderValueB = 18300;    // int32
    static constexpr size_t kSeatList = 18304;          // uint8[100], to handheld
    static constexpr size_t kGuestCount = 18404;        // int16, to handheld
    static constexpr size_t kRecorderSlotByte = 18406;  // uint8[5]
    static constexpr size_t kRecorderSlotValue = 18411; // int32[5]
    static constexpr size_t kStatusFlags = 18431;       // uint8
    static constexpr size_t kFidelityResult = 18432;    // int32
    static constexpr size_t kReceivedTransfer = 18436;  // {int32, float}[100]

    // The bill number; the table opening sets it to -1 when the table of the
    // invoice is held elsewhere.
    int32_t GetBillNumber() const { return GetInt32(kBillNumber); }
    void SetBillNumber(int32_t number) { SetInt32(kBillNumber, number); }
};

static_assert(sizeof(BillWireRecord) == 19236, "BillWireRecord is 19,236 bytes");
static_assert(BillWireRecord::kReceivedTransfer + 800 == 19236);
