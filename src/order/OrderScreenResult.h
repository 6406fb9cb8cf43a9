#pragma once
// What the order screen left with. The screen hands it on as one number
// (Code), as the order document always has, and the loops that run the
// screen read it back with FromCode; the offsets of that number live here.
#include <cstdint>

class OrderScreenResult {
public:
    enum class Kind {
        Stay,         // 0: nothing left the screen
        Table,        // -1: back to the floor plan
        Send,         // 1: the order sent
        Print,        // 2: the bills printed and settled
        VoidDelivery, // 3: the delivery order voided
        RecallBill,   // 4: a closed bill recalled
        SavedOrder,   // 5: the order saved for later
        Leave,        // 27: the order left
        AfterAction,  // 200 + action: the order sent, then the action
        BarBills,     // 300: the bar's running bills
        Seat,         // 1000 + seat: the screen again, on that seat
        Other,        // any other number
    };

    // The actions that follow a send (AfterAction).
    static constexpr int32_t kTransferTable = 1;
    static constexpr int32_t kTransferSeats = 2;
    static constexpr int32_t kSplitByPercent = 3;
    static constexpr int32_t kCombineTables = 4;

    static constexpr OrderScreenResult Stay() { return {Kind::Stay, 0}; }
    static constexpr OrderScreenResult Table() { return {Kind::Table, 0}; }
    static constexpr OrderScreenResult Send() { return {Kind::Send, 0}; }
    static constexpr OrderScreenResult Print() { return {Kind::Print, 0}; }
    static constexpr OrderScreenResult Leave() { return {Kind::Leave, 0}; }
    static constexpr OrderScreenResult SavedOrder() { return {Kind::SavedOrder, 0}; }
    static constexpr OrderScreenResult AfterAction(int32_t action) {
        return {Kind::AfterAction, action};
    }
    static constexpr OrderScreenResult Seat(int32_t seat) { return {Kind::Seat, seat}; }
    // The bill line review's result 100 + seat: the screen again on that
    // seat.
    static constexpr OrderScreenResult SeatOfReview(int32_t review) {
        return Seat(review - kReviewSeatBase);
    }
    // Whether a result of the bill line review names a seat.
    static constexpr bool ReviewNamesSeat(int32_t review) {
        return review >= kReviewSeatBase && review < kReviewSeatBase + 100;
    }

    static constexpr OrderScreenResult FromCode(int32_t code) {
        switch (code) {
        case 0:
            return Stay();
        case -1:
            return Table();
        case 1:
            return Send();
        case 2:
            return Print();
        case 3:
            return {Kind::VoidDelivery, 0};
        case 4:
            return {Kind::RecallBill, 0};
        case 5:
            return SavedOrder();
        case 27:
            return Leave();
        case kBarBillsCode:
            return {Kind::BarBills, 0};
        default:
            break;
        }
        if (code >= kAfterActionBase && code < kAfterActionBase + 100)
            return AfterAction(code - kAfterActionBase);
        if (code >= kSeatBase && code <= kSeatBase + 1000)
            return Seat(code - kSeatBase);
        return {Kind::Other, code};
    }

    constexpr int32_t Code() const {
        switch (kind) {
        case Kind::Stay:
            return 0;
        case Kind::Table:
            return -1;
        case Kind::Send:
            return 1;
        case Kind::Print:
            return 2;
        case Kind::VoidDelivery:
            return 3;
        case Kind::RecallBill:
            return 4;
        case Kind::SavedOrder:
            return 5;
        case Kind::Leave:
            return 27;
        case Kind::AfterAction:
            return kAfterActionBase + value;
        case Kind::BarBills:
            return kBarBillsCode;
        case Kind::Seat:
            return kSeatBase + value;
        case Kind::Other:
            break;
        }
        return value;
    }

    constexpr bool Is(Kind k) const { return kind == k; }

    Kind kind = Kind::Stay;
    int32_t value = 0; // the seat, the action, or the number of Other

private:
    static constexpr int32_t kAfterActionBase = 200;
    static constexpr int32_t kBarBillsCode = 300;
    static constexpr int32_t kSeatBase = 1000;
    static constexpr int32_t kReviewSeatBase = 100;

    constexpr OrderScreenResult(Kind k, int32_t v) : kind(k), value(v) {}
};
