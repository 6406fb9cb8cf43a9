// Opening an order: local orders, the lock at another region's server, the
// server's reply word and the received order, then the completion of a new
// order (client, service item, name, owner and guests). The prompts are in
// OrderPrompts.cpp.
#include "order/OrderDocument.h"

#include "data/StationJournal.h"

#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "base/Text.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/PriceModeTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/StationJournal.h"
#include "data/StationOptions.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderWire.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// LockAtRegion compares these two with the int16 status in the LOCKORDER reply; a status with
// another value is taken as a granted lock.
constexpr int32_t kStatusClosed = 255;
constexpr int32_t kStatusInAccess = 254;

using orderwire::ReplyWord;

// A refused table shows who holds it; the closed-bill buffer is marked.
void ShowRefusal(const ReplyWord& reply, bool opened, int32_t silent, uint8_t* closedBill) {
    // The mark goes in before the silent test, so a silent caller gets it too. It is an int32 -1
    // at byte 2, copied with memcpy because that position need not be aligned for an int32.
    if (closedBill != nullptr) {
        const int32_t none = -1;
        std::memcpy(closedBill + 2, &none, sizeof none);
    }
    if (silent != 0)
        return;
    const char* name = g_employeeTable.GetNameAt(reply.Employee());
    char text[300];
    // The central station's text takes neither a name nor a workstation number, so it is chosen
    // before the general wording is formatted.
    if (opened && reply.Workstation() == ReplyWord::kCentralStation) {
        ShowMessageRes(kResTableOpenedAtCentral, -1);
        return;
    }
    if (opened)
        std::snprintf(text, sizeof text, GetResText(kResTableOpenedBy), name,
                      static_cast<long>(reply.Workstation()));
    else
        std::snprintf(text, sizeof text, GetResText(kResBelongsTo), name);
    ShowMessage(text, -1);
}

} // namespace

// Works inside a request that is already open: reads a length, then that many bytes, and unpacks
// them into the order. It leaves the request open on success and on failure; OpenFromServer closes
// it in both cases.
int32_t COrderDocument::ReceiveOrder(int32_t takeSnapshot) {
    if (g_serverLink == nullptr)
        return 0;
    // The nothrow form turns a lack of memory into a null pointer and a plain 0 instead of an
    // exception.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[orderwire::kBufferSize]);
    if (buffer == nullptr)
        return 0;
    int32_t length = 0;
    if (g_serverLink->ReceiveBlock(&length, sizeof length) == 0)
        return 0;
    // A length the buffer cannot hold is a broken transfer: nothing of it is
    // read, and the program ends as on any broken transfer.
    if (!orderwire::IsReceivableLength(length)) {
        ShowMessageRes(kResCommunicationErrorFatal, -1);
        ShutdownApp(-1);
        return 0;
    }
    if (length > 0 && g_serverLink->ReceiveBlock(buffer.get(), length) == 0)
        return 0;
    UnpackOrder(buffer.get(), length);
    // OpenFromServer passes 0 here, because OpenTable takes the snapshot itself after it has
    // settled the owner and the number.
    if (takeSnapshot != 0)
        TakeServerSnapshot();
    return 1;
}

// Asks the server which region the table is posted to, then asks that region for the lock. A
// region of 0 or less means there is nothing to lock and gives 1. After a granted lock the
// transfer tables stay locked by this method; the failures after LockTransferTables release them
// before returning 0.
int32_t COrderDocument::LockAtRegion(int32_t table) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETREGIONPOSTED", static_cast<int16_t>(table), 0) == 0)
        return 0;
    int16_t region = 0;
    g_serverLink->ReceiveBlock(&region, sizeof region);
    g_serverLink->CloseRequest();
    if (region <= 0)
        return 1;
    if (LockTransferTables(table, 0) == 0)
        return 0;
    // Another pass is made only when the order is in access at the branch and the user agrees to
    // try again. The transfer lock is held across passes, so it is not taken twice. The region
    // counts from 1 and the request from 0: region 3 is asked as 2.
    for (;;) {
        const int32_t id = g_deliverySettings.SendCentralRequest(
            region - 1, "LOCKORDER", static_cast<int16_t>(table), 0, nullptr, 0);
        int16_t status = 0;
        const CDeliverySettings::ReplyPart reply[] = {{&status, sizeof status}};
        if (id < 0 || g_deliverySettings.QueryCentralReply(id, nullptr, reply, 1) == 0) {
            UnlockTransferTables(table, 0);
            return 0;
        }
        if (status == kStatusClosed) {
            ShowMessageRes(kResOrderClosedAtBranch, -1);
            UnlockTransferTables(table, 0);
            return 0;
        }
        if (status == kStatusInAccess) {
            if (AskRetryAtBranch() != 0)
                continue;
            UnlockTransferTables(table, 0);
            return 0;
        }
        // Set once the region has granted the lock. OpenTable clears it at the start, so it speaks
        // for the present opening alone.
        m_lockedAtRegion = 1;
        return 1;
    }
}

// Returns 0 when refused or failed, 1 when the order is in Live, and 2 when a closed invoice was
// copied to closedBill. The table is a reference because a new delivery gets its number here. With
// openRequest 0 nothing is sent and the reply is read straight from the link, so a request must
// already be under way on it.
int32_t COrderDocument::OpenFromServer(int32_t& table, int32_t employee, int32_t openKind,
                                       int32_t openRequest, uint8_t* closedBill, int32_t silent) {
    const bool newDelivery = table == kNewDelivery;
    if (g_serverLink == nullptr)
        return 0;
    if (openRequest != 0) {
        // A new delivery has no number yet, so it sends two zeros. Otherwise table 120 opened by
        // employee 3 sends 120 and 3, with GETTABLE for openKind 0 and GETTABLE1 for other kinds.
        const char* keyword = newDelivery     ? "NEWLIVRAISON"
                              : openKind != 0 ? "GETTABLE1"
                                              : "GETTABLE";
        const int16_t a = newDelivery ? 0 : static_cast<int16_t>(table);
        const int16_t b = newDelivery ? 0 : static_cast<int16_t>(employee);
        if (g_serverLink->OpenRequest(keyword, a, b) == 0)
            return 0;
        // The order on the link is fixed: the countdown table comes in first, then the client id
        // goes out for a new delivery, then the reply word comes in. Moving one of these would
        // make the two ends read each other's bytes wrongly.
        g_serverLink->ReceiveTable(g_countdownTable);
        if (newDelivery) {
            const int32_t clientId = g_client.GetClientId();
            g_serverLink->SendBlock(&clientId, sizeof clientId);
        }
    }
    ReplyWord reply;
    g_serverLink->ReceiveBlock(reply.Bytes(), ReplyWord::kSize);

    if (reply.Is("TABLEOK")) {
        if (!newDelivery) {
            if (ReceiveOrder(0) == 0) {
                g_serverLink->CloseRequest();
                return 0;
            }
        } else {
            // For a new delivery the server sends a number and an opening time in place of an
            // order. Clear runs before the setters so that both land on an emptied order.
            int16_t number = -1;
            int32_t opening = 0;
            g_serverLink->ReceiveBlock(&number, sizeof number);
            g_serverLink->ReceiveBlock(&opening, sizeof opening);
            Clear();
            Live().SetOpeningTime(opening);
            Live().SetOrderNumber(number);
            table = number;
            SetOwnerEmployee(employee);
            // CompleteNewOrder skips its client step when this is set; the client's id has gone to
            // the server with the request.
            m_newDeliveryCreated = 1;
        }
        g_serverLink->CloseRequest();
        // With option 151 the employee who opens an owned order takes it over, unless IsRole4Or9
        // holds for that employee.
        if (HasOwner() && g_settings.IsOption151() && !g_employeeTable.IsRole4Or9(employee))
            SetOwnerEmployee(employee);
        if (openRequest != 0)
            g_countdownTable.ClearConsumed();
        return 1;
    }
    // The closed invoice is accepted only when no request was sent from here; after a request the
    // same word falls through to the final return of 0.
    if (reply.Is("TABLECLOSED") && openRequest == 0) {
        std::unique_ptr<uint8_t[]> invoice(new (std::nothrow) uint8_t[kClosedBillSize]);
        if (invoice == nullptr) {
            g_serverLink->CloseRequest();
            return 0;
        }
        // The bill is read into a local buffer first, so its bytes leave the link and the request
        // is closed even when the caller gave no buffer.
        g_serverLink->ReceiveBlock(invoice.get(), kClosedBillSize);
        g_serverLink->CloseRequest();
        if (closedBill == nullptr)
            return 0;
        std::memcpy(closedBill, invoice.get(), kClosedBillSize);
        return 2;
    }
    // The request is closed before a refusal is shown, so it does not stay open behind the message
    // box.
    g_serverLink->CloseRequest();
    if (reply.Is("TABLEOPENED"))
        ShowRefusal(reply, true, silent, closedBill);
    else if (reply.Is("TABLEOCCUPIED"))
        ShowRefusal(reply, false, silent, closedBill);
    return 0;
}

// Gets the order locally or from the server, gives an empty one its number and owner, then
// completes it through the prompts. Returns 1 when the order is open or a closed invoice is in
// closedBill, and 0 otherwise. The three members reset first belong to a single opening and must
// not carry over from the last one.
int32_t COrderDocument::OpenTable(int32_t table, int32_t employee, int32_t openKind,
                                  int32_t openRequest, uint8_t* closedBill, int32_t relay,
                                  int32_t silent) {
    m_newDeliveryCreated = 0;
    m_lockedAtRegion = 0;
    m_heldRefundCount = 0;
    employee = ClampInt(0, employee, 199);
    const bool newDelivery = table == kNewDelivery;

    if (table >= 1 && table <= 99) {
        // Local orders: only the countdowns come from the server.
        Clear();
        int8_t mode = 0;
        // Tables 51 and 52 are variants of table 50: opening 52 goes on as table 50 with order
        // mode 5, and 51 as table 50 with mode 6. The other local numbers keep their number and
        // get mode 0.
        if (table == 52)
            mode = 5;
        else if (table == 51)
            mode = 6;
        if (mode != 0)
            table = 50;
        Live().SetOrderMode(mode);
        // The catalogue's download tells no failure: a request that cannot
        // be opened is one that finds the link missing or busy.
        if (g_serverLink == nullptr || g_serverLink->IsRequestOpen() != 0)
            return 0;
        g_countdownTable.Download(0);
        g_countdownTable.ClearConsumed();
    } else {
        // The region's lock comes before the order is read, so a refusal there ends the opening
        // before GETTABLE is sent. A new delivery is left out because it has no number to lock.
        if (relay != 0 && g_stationOptions.HasMultipleRegions() && !newDelivery &&
            LockAtRegion(table) == 0)
            return 0;
        // The table's last save from here let it go with no reply: before
        // the table is read back, its lock shows whether the server kept the
        // save, which goes again when not.
        if (openRequest != 0 && !newDelivery)
            g_stationJournal.CheckBeforeOpening(table);
        // The call may change table: after a new delivery it holds the number given by the server.
        const int32_t got =
            OpenFromServer(table, employee, openKind, openRequest, closedBill, silent);
        if (got == 2)
            return 1; // a closed invoice into the caller's buffer
        if (got == 0)
            return 0;
    }

    m_openedEmpty = 0;
    // A missing owner is the sign of an empty table. The flag set here later decides on the
    // service item, the name, the guests and how a phone number is looked up. A new delivery has
    // had its owner set already, so CompleteNewOrder is told of it by its own argument.
    if (!HasOwner()) {
        m_openedEmpty = 1;
        Live().SetOrderNumber(static_cast<int16_t>(table));
        SetOwnerEmployee(employee);
    }
    if (IsNewTableOrder() && !g_settings.IsOption720Bit4())
        SetOwnerEmployee(employee);
    // Taken before CompleteNewOrder, so the lines, name and covers added there are not part of
    // this snapshot. OpenedData is copied after them and does contain them.
    TakeServerSnapshot();
    // This kind opens the order as it stands, with no prompts and no service item.
    if (openKind == 2) {
        OpenedData() = Live();
        return 1;
    }
    if (openKind == 1)
        SetNewState(1);
    if (CompleteNewOrder(table, employee, newDelivery ? 1 : 0) == 0)
        return 0;
    OpenedData() = Live();
    return 1;
}

// Gives 0 in both cases, so CompleteNewOrder can return the call itself as its own failure.
int32_t COrderDocument::ReleaseOnCancel() {
    // The opening was given up whether or not the order went back.
    if (!IsQuickService() && !IsQuickServiceMode5() && !IsQuickServiceMode6())
        static_cast<void>(PutTable(1, 0));
    return 0;
}

// Works in a fixed order: the name step reads the phone and name from g_client, which the client
// step has to fill first. A cancelled phone, name or guest prompt gives the order back through
// ReleaseOnCancel and returns 0.
int32_t COrderDocument::CompleteNewOrder(int32_t table, int32_t employee, int32_t newDelivery) {
    (void)table;
    (void)employee;
    OrderDataRecord& d = Live();
    // The client.
    if (m_newDeliveryCreated == 0) {
        // A delivery passes its order state to Fetch. The other orders use the client reference,
        // which is the id plus 1 with 0 for none: reference 8 fetches client 7.
        if (IsDelivery()) {
            g_client.Fetch(d.GetOrderState());
        } else if ((IsQuickService() && g_deliverySettings.AsksClientForQuickService() != 0) ||
                   (IsNewTableOrder() && g_deliverySettings.AsksClientForTables() != 0)) {
            if (d.GetClientRef() > 0)
                g_client.Fetch(d.GetClientRef() - 1);
            else if (AskClientPhone() == 0)
                return ReleaseOnCancel();
        }
    }
    // The service item of a new order.
    if ((newDelivery != 0 || m_openedEmpty != 0) && !IsQuickServiceMode6()) {
        const int32_t kind = GetServiceKind(0);
        if (g_commerceSetup.HasModeItem(kind))
            AddLine(0, g_commerceSetup.GetModeItem(kind), g_priceModeTable.GetCurrentMode(), 1.0f,
                    0, kKeepPrice, nullptr, 0);
    }
    // The name.
    if (m_openedEmpty != 0) {
        bool ask = false;
        if (IsExistingRunningBill()) {
            ask = true;
        } else if (IsNewTableOrder() || (IsQuickService() && g_settings.IsOption7Clear())) {
            if (d.GetClientRef() > 0) {
                char name[64];
                // The name is cut to the record's 25 bytes, terminator included. With a ten-digit
                // phone and the space, 13 characters are left for the client's name.
                std::snprintf(name, sizeof name, "%.10s %s",
                              g_deliverySettings.FormatPhone(g_client.GetPhone(), 0, 0),
                              g_client.GetName());
                name[OrderDataRecord::kOrderNameSize - 1] = 0;
                d.SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, name);
            } else {
                ask = true;
            }
        } else if (IsExistingTableOrder() && g_settings.IsOption163()) {
            ask = true;
        }
        if (ask && AskOrderName() == 0)
            return ReleaseOnCancel();
    }
    // Owner and guests of a table.
    if (IsExistingTableOrder()) {
        const int32_t current = g_employeeTable.GetCurrent();
        const bool role8 = g_employeeTable.IsRole8(CEmployeeTable::kCurrent);
        if (m_openedEmpty != 0 && role8 &&
            g_employeeTable.HasRight136Bit16(CEmployeeTable::kCurrent)) {
            // An answer outside 0..199 leaves the owner as it was and does not cancel the opening.
            const int32_t owner = g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 0, 334);
            if (owner >= 0 && owner <= 199)
                SetOwnerEmployee(owner);
        }
        // The option holds an item number plus 1, so 0 means no cover item: 501 stands for item
        // 500, which is what SetGuestCovers receives.
        const int32_t coverOption = g_settings.GetItemOption171();
        if ((m_openedEmpty != 0 || role8) && coverOption >= 1 && coverOption <= 64000) {
            // On an order that was not empty, such an employee must be identified as the same one
            // who was current before the prompts; another answer cancels.
            if (role8 && m_openedEmpty == 0 &&
                g_employeeTable.MustIdentifyAtTable(CEmployeeTable::kCurrent) &&
                g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 0, 334) != current)
                return ReleaseOnCancel();
            const int32_t guests = AskGuests();
            if (guests == 0)
                return ReleaseOnCancel();
            SetGuestCovers(coverOption - 1, guests);
        }
    }
    return 1;
}

// Gives blocks below the guest count one cover and the rest none. With 3 guests and covers on
// blocks 0, 1 and 5, block 2 gets a new line and the line on block 5 drops to quantity 0.
void COrderDocument::SetGuestCovers(int32_t coverItem, int32_t guests) {
    OrderDataRecord& d = Live();
    for (int32_t b = 0; b < kBlocks; ++b) {
        int32_t found = -1;
        // A line is matched by item whatever its quantity, so a cover set to 0 earlier is used
        // again when the guests increase, instead of a second line being added.
        for (int32_t l = 0; l < m_store->lineCount[b] && l < kLines; ++l) {
            if (d.GetLineItem(b, l) == coverItem) {
                found = l;
                break;
            }
        }
        if (found < 0) {
            if (b < guests)
                AddLine(b, coverItem, g_priceModeTable.GetCurrentMode(), 1.0f, 0, kKeepPrice,
                        nullptr, 0);
        } else if (b >= guests) {
            d.SetLineQuantity(b, found, 0.0f);
            MarkBillChanged(b, 1);
        } else if (d.GetLineQuantity(b, found) != 1.0f) {
            d.SetLineQuantity(b, found, 1.0f);
            MarkBillChanged(b, 1);
        }
    }
}

// Replaces what was held before and keeps at most the first five payments. They are copied, so the
// caller's array may go afterwards; a count of 0 just empties the list.
void COrderDocument::HoldRefundPayments(const ReversedPayment* payments, int32_t count) {
    m_heldRefundCount = 0;
    for (int32_t k = 0; k < count && k < 5; ++k)
        m_heldRefunds[m_heldRefundCount++] = payments[k];
}
