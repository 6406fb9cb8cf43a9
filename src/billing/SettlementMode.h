#pragma once
// What the settlement screen is settling, and the few groups of modes that
// its rules and the screens around it test.
#include <cstdint>

enum class SettlementMode : int32_t {
    OpenBill = 0,            // a bill of the open order in g_orderDoc (billIndex given)
    Rental = 1,              // the open rental
    PaidIn = 2,              // money paid into the drawer
    Deposit = 3,             // a reservation's deposit
    MemberAccount = 4,       // a payment on a member's account
    ClosedBill = 6,          // a closed bill fetched from the server
    RecalledInvoice = 7,     // an employee's latest closed invoice, recalled
    RecalledQueueLane = 8,   // a queue lane's invoice, recalled
    BrowsedInvoice = 9,      // a closed invoice browsed in time order
    MemberPrepaid = 10,      // money put on a member's prepaid account
    SmartCardSale = 13,      // a smart gift card loaded
    GiftCardActivation = 14, // a gift card activated
};

// Where a closed bill shown in the settlement was recalled from.
enum class RecallOrigin {
    None,           // not recalled: a closed bill given to the screen
    LatestInvoices, // an employee's latest closed invoices
    QueueLane,      // the queue lane's invoices
    InvoiceHistory, // the closed invoices in time order
};

constexpr RecallOrigin RecallOriginOf(SettlementMode mode) {
    switch (mode) {
    case SettlementMode::RecalledInvoice:
        return RecallOrigin::LatestInvoices;
    case SettlementMode::RecalledQueueLane:
        return RecallOrigin::QueueLane;
    case SettlementMode::BrowsedInvoice:
        return RecallOrigin::InvoiceHistory;
    default:
        return RecallOrigin::None;
    }
}

// The mode that shows a bill recalled from origin.
constexpr SettlementMode RecalledMode(RecallOrigin origin) {
    switch (origin) {
    case RecallOrigin::LatestInvoices:
        return SettlementMode::RecalledInvoice;
    case RecallOrigin::QueueLane:
        return SettlementMode::RecalledQueueLane;
    case RecallOrigin::InvoiceHistory:
        return SettlementMode::BrowsedInvoice;
    case RecallOrigin::None:
        break;
    }
    return SettlementMode::ClosedBill;
}

// The recalled modes, which the screen then handles as a closed bill.
constexpr bool IsRecalledMode(SettlementMode mode) {
    return RecallOriginOf(mode) != RecallOrigin::None;
}

// The modes that settle a bill of sale: its balance reaching 0 completes it.
constexpr bool IsBillSettlement(SettlementMode mode) {
    return mode == SettlementMode::OpenBill || mode == SettlementMode::Rental ||
           mode == SettlementMode::ClosedBill;
}

// The modes whose bill carries the computed tip of its employee.
constexpr bool ComputesTip(SettlementMode mode) {
    return mode == SettlementMode::OpenBill || mode == SettlementMode::ClosedBill;
}

// The modes that pay into a member's account, where nothing is due.
constexpr bool PaysMemberAccount(SettlementMode mode) {
    return mode == SettlementMode::MemberAccount || mode == SettlementMode::MemberPrepaid;
}

// The modes that sell a gift card.
constexpr bool SellsGiftCard(SettlementMode mode) {
    return mode == SettlementMode::SmartCardSale || mode == SettlementMode::GiftCardActivation;
}

// The printer names the source of a bill with the same numbers as the mode
// that settles it (0 the order, 1 the rental, 6 a closed bill).
constexpr int32_t BillPrintSource(SettlementMode mode) {
    return static_cast<int32_t>(mode);
}
