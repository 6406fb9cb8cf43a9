#pragma once
// The station's journal of what is in flight: before a request that moves
// money at an outside party (a card, gift or fidelity card, a room or a
// member charge) or saves an order or an invoice, the terminal writes what it
// is about to ask into "journal.dat" of the station data folder, with the
// caches' crash-safe whole-file save; the entry goes once its reply is read
// (a payment's once the save that carries it is done). Whatever a broken
// transfer or an end of the program leaves open is found at the next start.
// The journal holds no card number, expiry, track or PIN: the last four
// digits of a card at most.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CStationJournal {
public:
    static constexpr const char* kFileName = "journal.dat";

    enum class Kind : uint8_t {
        Save = 1,        // an order or invoice save, its fields as sent
        Card = 2,        // a card purchase, pre-authorisation, completion or void
        SmartCard = 3,   // a gift or fidelity card charge or void
        GiftLoad = 4,    // a gift card's load or activation, before its paid-in
        RoomCharge = 5,  // a charge to a hotel room
        MemberCharge = 6 // a charge or posting to a club member's account
    };
    enum class State : uint8_t {
        Asked = 0,    // sent, no final reply read
        Approved = 1, // the outside party approved; its save is still to come
        Confirmed = 2, // the cashier said the payment was done; its save is to come
        // A save that gets no reply went whole: the server may still have
        // lost it (stopped before it kept it). Its table's lock tells: a
        // table still held by this station did not get it.
        Sent = 3
    };
    // What a save expects back after its fields: nothing, or an int32 length
    // followed by that many bytes (the update form's received order).
    enum class SaveReply : uint8_t { None = 0, LengthAndBytes = 1, Byte = 2 };

    struct Entry {
        uint32_t id = 0;
        Kind kind = Kind::Save;
        State state = State::Asked;
        int32_t order = 0;   // the order (table) number, 0 when none
        int32_t invoice = 0; // the bill or invoice number, when known
        int16_t bill = -1;   // the order's bill record, -1 when none
        int16_t slot = -1;   // its payment slot, -1 when none
        int32_t operation = 0;
        int32_t mode = 0; // the payment mode
        double amount = 0;
        int32_t requestId = 0; // the outside party's request id, 0 until known
        int16_t transaction = 0;
        char tag[8] = {}; // the card's last four digits or the room number
        // A save: its keyword, its two words, what it expects back and its
        // fields as sent.
        char keyword[32] = {};
        int16_t a = 0;
        int16_t b = 0;
        SaveReply reply = SaveReply::None;
        std::vector<std::vector<uint8_t>> fields;
        // Not in the file: the entry was left by an earlier run. Until its
        // bill takes it, no save of this run carries it.
        bool earlier = false;
    };
    struct Field {
        const void* bytes;
        int32_t size;
    };

    // Reads the file; an empty journal when there is none. A file that does
    // not parse whole is kept aside as "journal.bad" and the journal starts
    // empty, so that the next save does not overwrite it.
    void Load();
    void Clear();

    // A save's operation: a paid-in, whose save finishes the gift-card
    // loads it records.
    static constexpr int32_t kPaidInSave = 1;
    // Records a save about to go out; its id.
    uint32_t BeginSave(const char* keyword, int16_t a, int16_t b, int32_t order, SaveReply reply,
                       const std::vector<Field>& fields, int32_t operation = 0);
    // Records an outside payment about to be asked. cardOrRoom is the card
    // text as the request carries it (only its last four digits are kept)
    // or, for a room charge, the room number.
    uint32_t BeginPayment(Kind kind, int32_t operation, int32_t order, int32_t bill, int32_t slot,
                          int32_t mode, double amount, const char* cardOrRoom);
    // The tender the settlement screen is asking: its order, bill record,
    // payment slot and mode, for the payments asked meanwhile. Cleared, a
    // payment belongs to no order (a manager's card operation, a paid-in).
    struct Tender {
        int32_t order = 0;
        int32_t bill = -1;
        int32_t slot = -1;
        int32_t mode = 0;
    };
    // The bill of a tender on the held rental, whose record keeps a card
    // request in flight for its own look-up.
    static constexpr int32_t kRentalBill = -2;
    void SetTender(const Tender& tender) { m_tender = tender; }
    void ClearTender() { m_tender = Tender{}; }
    const Tender& GetTender() const { return m_tender; }
    // BeginPayment for the tender being asked; mode 0 takes the tender's.
    uint32_t BeginTenderPayment(Kind kind, int32_t operation, int32_t mode, double amount,
                                const char* cardOrRoom);
    // The final reply was read. Refused, the entry goes; approved, it waits
    // for the save of its order (or a gift card's paid-in), and one that
    // belongs to no order goes.
    void SetOutcome(uint32_t id, bool approved, double amount, int16_t transaction);

    void SetRequestId(uint32_t id, int32_t requestId);
    // The outside party approved: the entry waits for the save that carries
    // the payment (its order's next save), or for its paid-in.
    void SetApproved(uint32_t id, double amount, int16_t transaction);
    // The payment of an earlier run was written into its bill again: the
    // next save of its order carries it.
    void SetConfirmed(uint32_t id);
    // The entry's reply was read: it goes.
    void Finish(uint32_t id);
    // A save with no reply went whole: it stays as Sent until its table's
    // lock shows whether the server kept it.
    void SetSent(uint32_t id);
    // A save of the order was done: its approved payments are on the server.
    void FinishCarriedBy(int32_t order);
    // A paid-in was recorded: the gift-card loads waiting for it go.
    void FinishGiftLoads();

    // Sends an open save again as it was, reads its reply and lets the entry
    // go with the payments it carries; 0 when the request could not be
    // opened (the entry stays). A broken transfer ends the program, as
    // every request's does, and leaves the entry for the next start.
    int32_t SendSaveAgain(uint32_t id);

    // Checks the saves left as Sent against the open tables the server
    // lists: a table still held by this station did not get its save, which
    // goes again as it was; any other table got it. Nothing is asked when no
    // such save is open; 0 when the list could not be asked (the saves stay).
    int32_t CheckSentSaves();
    // The same with a list of the open tables this station has just read
    // (the floor plan's or the tables grid's): the tables and the station
    // holding each. A list cut short (whole false) finishes no save whose
    // table it does not hold.
    void TakeTableHolders(const int16_t* tables, const uint8_t* stations, int32_t count,
                          bool whole);
    // The same for the saves that let a table go, before this station opens
    // it again: once it holds the table again, its lock no longer tells.
    int32_t CheckBeforeOpening(int32_t table);
    // The same for every save of one or two tables (second 0: one) before a
    // transfer moves what the server holds of them.
    int32_t CheckBeforeTransfer(int32_t first, int32_t second);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(uint32_t id) const;

    // The bytes of the file for these entries, and back; false when the
    // bytes do not parse whole.
    static std::vector<uint8_t> Encode(const std::vector<Entry>& entries, uint32_t nextId);
    static bool Decode(const std::vector<uint8_t>& bytes, std::vector<Entry>* entries,
                       uint32_t* nextId);
    // The last four digits of the card number a card text starts with (a
    // track's leading sentinel and format letter skipped); "" when none.
    static std::string LastFourDigits(const char* cardText);

private:
    template <typename Which> int32_t CheckSent(Which which);
    // Sends again each of these saves whose table this station still holds
    // and lets go those whose table it does not (when the list is whole).
    void ResolveSent(const std::vector<uint32_t>& sent,
                     const std::vector<std::pair<int32_t, int32_t>>& holders, bool whole);
    bool HasSent() const;
    Entry* FindEntry(uint32_t id);
    uint32_t Add(Entry entry);
    void Store();

    std::vector<Entry> m_entries;
    uint32_t m_nextId = 1;
    Tender m_tender;
};

extern CStationJournal g_stationJournal;
