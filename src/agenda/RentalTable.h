#pragma once
// Rentals charged by time (boats, carts, courts, equipment): the 100 rental
// item definitions, the start, end and holding station of every rental as
// last fetched, the one rental this station holds (the current rental) and
// its bill. The server keeps the rentals; every state change is one request,
// and saving the current rental also releases it.
#include "agenda/RentalRecords.h"
#include "billing/Bill.h"
#include "data/RecordTable.h"

#include <cstdint>

class CRentalTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kItemsSize = kCount * RentalItemRecord::kSize;
    static constexpr int32_t kTimesSize = kCount * RentalTimesEntry::kSize;
    static constexpr int32_t kRoundSeconds = 300;
    static constexpr int32_t kNoneHeld = -1;

    CRentalTable();

    // The items: the download receives them whole.
    int32_t GetDataSize() const override { return kItemsSize; }
    uint8_t* GetData() override { return m_items[0].Bytes(); }
    // The item's name; an item is used when it has one.
    const char* GetName(int32_t position) override;

    RentalItemRecord& GetItem(int32_t position) { return m_items[MapIndex(position, 0, 0)]; }
    RentalTimesEntry& GetTimes(int32_t position) { return m_times[MapIndex(position, 0, 0)]; }
    RentalRecord& GetCurrent() { return m_current; }
    // 0..99, or -1 when no rental is held.
    int32_t GetCurrentIndex() const { return m_currentIndex; }
    CBill& GetBill() { return m_bill; }
    // The charge of the current rental computed into the rental's bill,
    // which is returned for the caller to copy (RentalBill.cpp). Until the
    // rental charge is built the bill is left empty.
    CBill* BuildRentalBill();

    // "GETALLLOCATION": the times of every rental; 0 when the request could
    // not be opened (nothing changes).
    int32_t FetchRentalTimes();
    // "GETLOCATION": makes the rental the current one, saving a different
    // held rental first. 0 when that save or the request failed, or when
    // another workstation has the rental open (the user is told which).
    int32_t OpenRental(int32_t position);
    // "PUTLOCATION": sends the current rental and releases it; 0 when none is
    // held or the request could not be opened (it stays held).
    int32_t SaveRental();
    // Saves the held rental and takes it again, so that what goes on goes on
    // with it held; 1 when none is held or both went through.
    int32_t StoreHeld();
    // Each acts on the held rental and ends with SaveRental; all return 0.
    int32_t StartRental();
    // Asks the user first; answered NO the rental stays held and unchanged.
    int32_t ContinueRental();
    int32_t VoidRental();
    // Closes the held rental and charges it through the settlement; 0.
    int32_t InvoiceRental();
    // The rentals screen of the main menu (RentalScreen.cpp); -1.
    int32_t ShowRentalScreen();

    // The "GETLOCATION" reply after its header, through receive(buffer,
    // count): the status, and when it is 0 the rental, which becomes the
    // current one. Gives the status (-1 when nothing arrived).
    template <typename Receive> int32_t ReceiveRental(int32_t index, Receive&& receive);

    // From the times of the rental.
    int32_t IsHeld(int32_t position);
    int32_t HasStarted(int32_t position);
    int32_t HasEnded(int32_t position);
    // The start (end) truncated to a multiple of 300 s, stored back.
    int32_t RoundStartTime(int32_t position);
    int32_t RoundEndTime(int32_t position);
    // Rounded start to rounded end (or now), in whole 300 s; 0 when not
    // started.
    int32_t GetElapsedSeconds(int32_t position);

    // Rates of a rental item (RentalRates.cpp; position 0..99, slot 0..4,
    // level 0..3, each clamped). A slot is defined when it has a name; its
    // price and threshold do not depend on the level, the hourly rate does.
    int32_t IsRateSlotDefined(int32_t position, int32_t slot);
    double GetSlotThreshold(int32_t position, int32_t slot, int32_t level);
    double GetSlotPrice(int32_t position, int32_t slot, int32_t level);
    const char* GetSlotName(int32_t position, int32_t slot);
    double GetHourlyRate(int32_t position, int32_t level);
    // 1 when tax 0..4 applies to the item; IsTaxed: some defined tax does.
    int32_t IsTaxedBy(int32_t position, int32_t tax);
    int32_t IsTaxed(int32_t position);
    // The slot that fits hours, or -1 without a defined slot.
    int32_t ChooseRateSlot(int32_t position, double hours, int32_t level);
    // The hours beyond the slot's threshold in whole minutes (all the hours
    // without a slot).
    double GetExtraHours(int32_t position, double hours, int32_t level);
    // The price of the duration: the slot price and the extra time by the
    // hour, or the hours by the hour without a slot.
    double ComputeCharge(int32_t position, double hours, int32_t level);

private:
    void TakeReceivedRental(int32_t index);

    RentalRecord m_current;
    int32_t m_currentIndex = kNoneHeld;
    RentalItemRecord m_items[kCount];
    RentalTimesEntry m_times[kCount];
    CBill m_bill;
};

template <typename Receive> int32_t CRentalTable::ReceiveRental(int32_t index, Receive&& receive) {
    int16_t status = -1;
    if (receive(&status, static_cast<int32_t>(sizeof status)) == 0)
        return -1;
    if (status == 0) {
        RentalRecord received;
        if (receive(received.Bytes(), RentalRecord::kSize) == 0)
            return -1;
        m_current = received;
        TakeReceivedRental(index);
    }
    return status;
}

extern CRentalTable g_rentals;
