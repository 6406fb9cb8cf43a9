// Voiding a whole order: a table on the server ("ANNULETABLE"), a delivery
// on the terminal after its payments were reversed; and the payment voids
// that undo the payments recorded on the order's bills.
#include "order/OrderDocument.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/SettlementPayments.h"
#include "data/StationOptions.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderRecords.h"
#include "resources/StringIds.h"
#include "tables/LineItem.h"

#include <cstdio>
#include <cstring>

// A negative number is a delivery, voided here on the opened order; other numbers are left to the
// server. Only the delivery path can return success: the table path returns 0 whatever the server
// answered, and its outcome reaches the user through messages.
int32_t COrderDocument::VoidTable(int32_t number, int32_t employee, int32_t mode) {
    if (number < 0) {
        if (OpenTable(number, employee, 0, 1, nullptr, 1, 0) == 0)
            return 0;
        for (int32_t b = 0; b < kBlocks; ++b) {
            for (int32_t l = 0; l < kLines; ++l) {
                // Empty lines and lines with flag 32 or 64 are skipped, so only items standing on
                // their own can block the void. The whole order is searched before anything is
                // changed.
                if (!HasQuantity(b, l) || IsLineFlag64(b, l) || IsLineFlag32(b, l))
                    continue;
                CSaleItem item;
                if (LoadLineItem(*this, b, l, item) && item.IsClientLinked()) {
                    // The order goes back as it came; refused either way.
                    static_cast<void>(PutTable(1, 1));
                    ShowMessageRes(kResLinkedItem, -1);
                    return 0;
                }
            }
        }
        // Payments are reversed before the quantities are cleared, so a failed reversal leaves the
        // order's lines intact. Saving then also records which payments had already been taken
        // off.
        if (VoidAllPayments() == 0) {
            SetOrderMode3();
            // The void failed whether or not the order is saved.
            static_cast<void>(PutTable(1, 1));
            return 0;
        }
        // The order is emptied by setting every quantity to zero; items and prices are not touched
        // here, and the save passes the change on.
        OrderDataRecord& d = Live();
        for (int32_t b = 0; b < kBlocks; ++b)
            for (int32_t l = 0; l < kLines; ++l)
                d.SetLineQuantity(b, l, 0.0f);
        std::memset(m_store->orderMessage, 0, sizeof m_store->orderMessage);
        if (g_deliverySettings.IsDispatchMode() != 0)
            d.SetOrderMode(1);
        return PutTable(1, 1);
    }

    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ANNULETABLE", static_cast<int16_t>(number),
                                  static_cast<int16_t>(employee)) == 0)
        return 0;
    // The result comes first, then the region. Negative results are refusals, and a positive one
    // is the number of customers voided, which is shown only in mode 2.
    int16_t result = 0;
    int16_t region = 0;
    g_serverLink->ReceiveBlock(&result, sizeof result);
    g_serverLink->ReceiveBlock(&region, sizeof region);
    g_serverLink->CloseRequest();
    if (result == -1) {
        ShowMessageRes(kResNoLongerExists, -1);
    } else if (result == -2) {
        ShowMessageRes(kResBeingAccessed, -1);
    } else if (result == -4) {
        ShowMessageRes(kResLinkedItem, -1);
    } else if (mode == 2 && result > 0) {
        char text[100];
        std::snprintf(text, sizeof text, GetResText(kResCustomersVoided),
                      static_cast<long>(result));
        ShowMessage(text, -1);
    }
    if (region > 0 && g_stationOptions.HasMultipleRegions()) {
        // The central request carries the client's record and the live order data as two parts, in
        // that order.
        const CDeliverySettings::RelayPart parts[] = {
            {g_client.GetRecord(), g_client.GetRecordSize()},
            {Live().Bytes(), kDataSize},
        };
        // Regions count from 1 in the server's reply and from 0 in the request, so region 3 is
        // sent as 2. A region of 0 sends nothing.
        const int32_t id =
            g_deliverySettings.SendCentralRequest(region - 1, "VOIDORDER", 0, 0, parts, 2);
        if (id >= 0)
            g_deliverySettings.QueryCentralReply(id, nullptr, nullptr, 0);
    }
    return 0;
}

// Returns 1 also when the bill is unused or has no payments, so that loops over the bills go on.
// The first reversal that fails stops the work with 0.
int32_t COrderDocument::VoidBillPayments(int32_t bill) {
    if (bill < 0 || bill >= kBills)
        return 0;
    if (!IsBillUsed(bill, 0))
        return 1;
    CBill* built = BuildBill(0, bill);
    if (built == nullptr)
        return 0;
    OrderDataRecord& d = Live();
    for (int32_t slot = 0; slot < OrderBillRecord::kPayments; ++slot) {
        if (built->GetPaymentAmount(slot) == 0.0f)
            continue;
        if (VoidPayment(*built, slot, SettlementMode::OpenBill) == 0)
            return 0;
        // Each slot is cleared right after its reversal, so a later failure doesn't leave reversed
        // payments marked on the order. The fields differ in width: slot 2 lies 2 bytes into the
        // modes, 8 into the references and 4 into the words.
        d.SetBillByte(bill, OrderBillRecord::kPaymentModes + static_cast<size_t>(slot), 0);
        d.SetBillInt32(bill, OrderBillRecord::kPaymentRefs + 4 * static_cast<size_t>(slot), 0);
        d.SetBillInt16(bill, OrderBillRecord::kPaymentWords + 2 * static_cast<size_t>(slot), 0);
    }
    return 1;
}

// Stops at the first bill that fails; bills before it stay voided, as nothing is rolled back.
int32_t COrderDocument::VoidAllPayments() {
    for (int32_t b = 0; b < kBills; ++b)
        if (VoidBillPayments(b) == 0)
            return 0;
    return 1;
}

// Reverses one payment only, the first slot with an amount, and for a delivery then removes the
// settled marks from the bill's entries and seats.
int32_t COrderDocument::VoidFirstPaymentAndOffsets(int32_t bill) {
    if (bill < 0 || bill >= kBills)
        return 0;
    if (!IsBillUsed(bill, 0))
        return 1;
    CBill* built = BuildBill(0, bill);
    if (built == nullptr)
        return 0;
    int32_t slot = 0;
    while (slot < OrderBillRecord::kPayments && built->GetPaymentAmount(slot) == 0.0f)
        ++slot;
    if (slot == OrderBillRecord::kPayments)
        return 1;
    if (VoidPayment(*built, slot, SettlementMode::OpenBill) == 0)
        return 0;
    if (!IsDelivery())
        return 1;
    // The settled marks of the delivery's seats come off again.
    OrderDataRecord& d = Live();
    // An entry holds the seat plus 1, with kSettledMark added once settled. An entry of
    // kSettledMark + 3 therefore becomes 3 again and belongs to seat 2; entries outside the marked
    // range are left alone.
    for (int32_t e = 0; e < OrderBillRecord::kEntries; ++e) {
        const int32_t ref = d.GetBillEntry(bill, e);
        if (ref < OrderDataRecord::kSettledMark + 1 || ref > OrderDataRecord::kSettledMark + 100)
            continue;
        d.SetBillEntry(bill, e, static_cast<int16_t>(ref - OrderDataRecord::kSettledMark));
        const int32_t seat = ref - OrderDataRecord::kSettledMark - 1;
        const int32_t status = d.GetBlockUsed(seat);
        // The seat's own status is tested separately, so the mark is subtracted only where it is
        // present and the status can't drop below zero.
        if (status >= OrderDataRecord::kSettledMark)
            d.SetBlockUsed(seat, static_cast<int16_t>(status - OrderDataRecord::kSettledMark));
    }
    d.SetReferenceOffset(0);
    return 1;
}

int32_t COrderDocument::VoidAllPaymentsAndOffsets() {
    for (int32_t b = 0; b < kBills; ++b)
        if (VoidFirstPaymentAndOffsets(b) == 0)
            return 0;
    return 1;
}

// The bill number is used as a seat number: the bill counts as filled when the seat of the same
// index has a line with a quantity.
int32_t COrderDocument::BillHasQuantity(int32_t bill) const {
    const int32_t seat = Block(bill);
    for (int32_t l = 0; l < kLines; ++l)
        if (Live().GetLineQuantity(seat, l) != 0.0f)
            return 1;
    return 0;
}

// Only bills in use whose seat has no quantity left lose their payments; a bill that still has
// something on it keeps them.
int32_t COrderDocument::VoidPaymentsOfEmptyBills() {
    for (int32_t b = 0; b < kBills; ++b) {
        if (!IsBillUsed(b, 0) || BillHasQuantity(b) != 0)
            continue;
        if (VoidBillPayments(b) == 0)
            return 0;
    }
    return 1;
}
