// The sections of one printed copy of a bill: banners and heading, the seat
// sections with their lines and totals, the payments and the closing
// sections down to the cutter.
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Draw.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "staff/EmployeeTable.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

CPrintJob& Job() {
    return g_printJob;
}

const char* S(uint32_t id) {
    return GetStationResText(id);
}

// A whole quantity as "%*.00f" prints it, without the floating-point
// printer where the rounded value says the same: the digits of the nearest
// integer, right-aligned in width, written at out (size bytes) with its NUL.
// A negative value that rounds to zero ("-0") and values beyond nine digits
// take printf's own form. Gives the length.
int32_t FormatWholeQuantity(char* out, int32_t size, double quantity, int32_t width) {
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
    // gives 4. std::round would give 3 for 2.5 and so differ from the printf form used just below.
    const double rounded = std::nearbyint(quantity);
    // The comparison is written in the negative so that a NaN, which fails every comparison, also
    // goes to printf and never reaches the integer conversion below.
    if (!(std::fabs(quantity) < 1e9) || (rounded == 0 && std::signbit(quantity))) {
        const int n = std::snprintf(out, static_cast<size_t>(size), "%*.00f",
                                    static_cast<int>(width), quantity);
        // snprintf returns the length the whole text would have had, so a text that was cut counts
        // as size - 1, the part that is really in the buffer.
        return n < 0 ? 0 : (n < size ? n : size - 1);
    }
    char digits[16];
    int32_t n = 0;
    int64_t v = static_cast<int64_t>(rounded);
    const bool negative = v < 0;
    if (negative)
        v = -v;
    // Digits are collected from the last to the first and copied out backwards. For -12 in width 5
    // the buffer holds "21-", two blanks are written first and the result is "  -12". Testing at
    // the end of the loop makes zero give one digit.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        digits[n++] = '-';
    int32_t length = 0;
    for (int32_t pad = width - n; pad > 0 && length < size - 1; --pad)
        out[length++] = ' ';
    while (n > 0 && length < size - 1)
        out[length++] = digits[--n];
    out[length] = 0;
    return length;
}

// IsWholeNumber of the display, inline for the quantity of every line:
// within a thousandth of its truncation to 32 bits.
bool IsWholeQuantity(double value) {
    double t;
    // NaN and values outside the 32-bit range are sorted out before the cast, which would be
    // undefined for them. NaN then fails both comparisons at the end and counts as not whole.
    if (value != value)
        t = 0;
    else if (value <= static_cast<double>(INT32_MIN))
        t = static_cast<double>(INT32_MIN);
    else if (value >= static_cast<double>(INT32_MAX))
        t = static_cast<double>(INT32_MAX);
    else
        t = static_cast<double>(static_cast<int32_t>(value));
    // The comparison is with the truncated value, not the nearest integer: 2.0005 is whole, but
    // 1.9995 is compared with 1 and is not.
    return t - value < 0.001 && t - value > -0.001;
}

// CBill::IsLineBillable inline for every line of a section: the line's
// service passes the bill's service filter (digits of services + 1, 0 for
// all) and it has a quantity or an amount.
bool IsBillable(const BillDataBlock& d, int32_t line, uint8_t flags, int32_t filter) {
    if (filter != 0) {
        // Services 0 to 3 are compared as 1 to 4, so an unused digit of the filter, which reads as
        // 0, matches none of them. Filter 31 lets services 0 and 2 through.
        const int32_t service = (flags & 0x03) + 1;
        if (service != filter % 10 && service != (filter / 10) % 10 &&
            service != (filter / 100) % 10)
            return false;
    }
    const double quantity = d.GetLineQuantity(line);
    // A quantity closer to zero than 0.0009 counts as none, which absorbs rounding remainders.
    // Such a line is still billable when it has an amount, and that is tested against exact zero.
    if (quantity <= -0.0009 || quantity >= 0.0009)
        return true;
    return d.GetLineAmount(line) != 0;
}

// FormatMoney (amount, noSymbol, -1) written at out (size bytes, at least
// 26) with its NUL: two decimals, "$" unless noSymbol. Gives the length.
int32_t FormatPlainMoney(char* out, int32_t size, double amount, bool noSymbol) {
    // The "$" is written in either case. With noSymbol the length starts at 0 and the digits are
    // written over it.
    int32_t length = noSymbol ? 0 : 1;
    out[0] = '$';
    // A negative result means that the fast formatter did not take the value. The text is then
    // built again from the start of the buffer by FormatMoney, so nothing written so far is kept.
    const int32_t n = FormatRoundedMoney(out + length, amount);
    if (n >= 0)
        return length + n;
    // The C library's form, whole.
    const char* text = FormatMoney(amount, noSymbol ? 1 : 0, -1);
    length = 0;
    for (; text[length] != 0 && length < size - 1; ++length)
        out[length] = text[length];
    out[length] = 0;
    return length;
}

// One printed piece of a bill line, built as the AppendFormat of the same
// pieces would build it ("%s", "%*s") and appended whole or not at
// all; it spares the format parser on the lines of every item.
class LineText {
public:
    // The buffer is left unset: only its written part is read.
    LineText() {}
    LineText& Add(const char* text) {
        const size_t n = std::strlen(text);
        // One byte is held back for the NUL that Text() adds. Text beyond the room is cut, and
        // later pieces then add nothing.
        const size_t room = sizeof m_bytes - 1 - m_length;
        const size_t k = n < room ? n : room;
        std::memcpy(m_bytes + m_length, text, k);
        m_length += k;
        return *this;
    }
    // text right-aligned in width columns, never cut ("%*s").
    LineText& Right(const char* text, int32_t width) {
        const int32_t n = static_cast<int32_t>(std::strlen(text));
        for (int32_t pad = width - n; pad > 0 && m_length < sizeof m_bytes - 1; --pad)
            m_bytes[m_length++] = ' ';
        return Add(text);
    }
    const char* Text() {
        // The NUL is put at the current end without raising m_length, so more pieces can be added
        // after a call. The pointer leads into this object; Print copies the text into a
        // std::string before the object goes.
        m_bytes[m_length] = 0;
        return m_bytes;
    }

private:
    // AppendFormat's buffer: at most 9,999 characters.
    char m_bytes[CPrintJob::kFormatBufferSize];
    size_t m_length = 0;
};

// text copied into out of size bytes, cut to fit, with its NUL.
void CopyText(char* out, size_t size, const char* text) {
    // The size must be at least 1, since size - 1 is unsigned and would wrap at 0. The source must
    // not overlap the target because the bytes are moved with memcpy.
    const size_t n = std::strlen(text);
    const size_t k = n < size - 1 ? n : size - 1;
    std::memcpy(out, text, k);
    out[k] = 0;
}

// The text is returned as a string of its own and so does not depend on what later FormatMoney
// calls do. The mode is -1 for the house currency, while the foreign-currency lines pass their
// payment mode.
std::string Money(double amount, int32_t noSymbol = 0, int32_t mode = -1) {
    return FormatMoney(amount, noSymbol, mode);
}

// BillLabelLine right-aligns the label in 18 columns and cuts a longer one there, so a name
// fetched with up to 25 characters can lose its end. The amount is right-aligned in 8 columns and
// is not cut when it is wider.
void LabelLine(const char* label, double amount) {
    Job().AppendFormat(BillLabelLine, label, Money(amount).c_str());
}

void LabelLineText(const char* label, const std::string& amount) {
    Job().AppendFormat(BillLabelLine, label, amount.c_str());
}

const char* Safe(const char* text, int32_t size) {
    return PrintSafeText(text, size);
}

const char* PublicName(int32_t employee) {
    return Safe(g_employeeTable.GetPublicName(employee), 40);
}

// Banner 6 and its repetition at the bottom.
void AppendDeliveryNumber(const BillPrintContext& c, bool withOrdinal) {
    const CBill& bill = *c.bill;
    bool large = !g_deliverySettings.IsByte58One();
    if (large)
        Job().AppendText("[LARGE]");
    Job().AppendText("[CENTER][ST]");
    // Delivery bills carry a negative table number, and the sign is turned for the paper: -12
    // prints as (12).
    Job().AppendFormat("(%ld)", static_cast<long>(-bill.GetTableNumber()));
    if (g_deliverySettings.HasWord28())
        Job().AppendFormat(" %s#%ld", S(223), static_cast<long>(bill.GetZoneNumber()));
    // For a delivery order the "2/3" appears here or in the separate large banner of
    // AppendBillBanners, not in both, because the two places test IsByte58One the opposite way.
    if (withOrdinal && g_deliverySettings.IsByte58One() && c.source == kBillSourceOrder &&
        g_commerceSetup.IsModeBit4(3))
        Job().AppendFormat(" %ld/%ld", static_cast<long>(c.ordinal + 1),
                           static_cast<long>(c.count));
    Job().AppendText("[/ST][/CENTER]");
    if (large)
        Job().AppendText("[/LARGE]");
    Job().AppendText("[CR][LF]");
}

// The number is the count of prints already made, so the second print of a bill shows 1 and a
// first print gives 0, for which the caller prints no banner. Sources not listed stay at 0, and a
// record copy counts one less.
int32_t DuplicateNumber(const BillPrintContext& c) {
    int32_t n = 0;
    if (c.source == kBillSourceOrder)
        n = OrderBillPrintFields(g_orderDoc, c.billIndex).GetPrintCount();
    else if (c.source == kBillSourceRental)
        n = g_rentals.GetCurrent().GetPrintCount();
    else if (c.source == kBillSourceClosed)
        n = c.bill->GetCopyCount();
    if (c.recordCopy)
        --n;
    return n;
}

} // namespace

void AppendBillBanners(BillPrintContext& c) {
    const CBill& bill = *c.bill;
    if (g_employeeTable.IsTrainee(bill.GetEmployeeIndex()))
        Job().AppendText(S(222));
    if (c.replacement)
        Job().AppendFormat("[MAXSIZE][CENTER][ST]%s[/ST][/CENTER][/MAXSIZE][CR][LF]", S(221));
    if (c.source == kBillSourceCancellation)
        Job().AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]", S(1315));
    // An order that is not a delivery shows its place among the order's bills whenever the mode
    // bit is set; a delivery has to pass the two delivery settings as well. The ordinal counts
    // from 0, hence the + 1.
    if (c.source == kBillSourceOrder && g_commerceSetup.IsModeBit4(g_orderDoc.GetServiceKind(0)) &&
        (!g_orderDoc.IsDelivery() ||
         (g_deliverySettings.IsByte26ZeroOrTwo() && !g_deliverySettings.IsByte58One())))
        Job().AppendFormat("[LARGE][CENTER][ST]%ld/%ld[/ST][/CENTER][/LARGE][CR][LF]",
                           static_cast<long>(c.ordinal + 1), static_cast<long>(c.count));
    if (bill.IsQuickServiceBill() && g_settings.IsOption31Set() &&
        (c.source != kBillSourceOrder || !g_orderDoc.IsQuickServiceMode6()))
        Job().AppendFormat("[LF][LARGE][CENTER][ST]%s#%d[/ST][/CENTER][/LARGE][CR][LF][LF]", S(131),
                           static_cast<int>(g_settings.IsOption31TwoOrThree()
                                                ? bill.GetTicketNumber()
                                                : bill.GetBillNumber()));
    if (bill.IsDeliveryBill()) {
        if (g_deliverySettings.IsByte26ZeroOrTwo())
            AppendDeliveryNumber(c, true);
    } else if (bill.IsTableBill() || bill.IsTakeOutBill() || bill.IsQuickServiceBill() ||
               bill.IsRunningBill()) {
        // The running-bill name is printed only when there is one, and the text "-NOPRINT-" stored
        // as the name suppresses the banner.
        const char* name = bill.GetRunningBillName();
        if (name != nullptr && name[0] != 0 && std::strcmp(name, "-NOPRINT-") != 0)
            Job().AppendFormat("[MAXSIZE][CENTER][ST]%s[/ST][/CENTER][/MAXSIZE][CR][LF]",
                               Safe(name, BillDataBlock::kRunningBillNameSize));
    }
    if (c.source == kBillSourceOrder) {
        // A delivery's barcode is built from its negative table number: -12 gives 1012. Other
        // bills carry their bill number. AppendBillClosing prints the same two values at the
        // bottom under settings of its own.
        if (bill.IsDeliveryBill() && g_deliverySettings.TestByte42Bit1())
            Job().AppendFormat("[BARCODE][ST]%ld[/ST][/BARCODE][CR][LF]",
                               static_cast<long>(1000 - bill.GetTableNumber()));
        else if (!bill.IsDeliveryBill() && g_settings.IsOption205Bit1())
            Job().AppendFormat("[BARCODE][ST]%ld[/ST][/BARCODE][CR][LF]",
                               static_cast<long>(bill.GetBillNumber()));
    }
    // Void copies, separated deliveries and reversals never show a duplicate number, whatever
    // their counters say. Cancellations are kept out by the test on the source.
    if ((c.source == kBillSourceOrder || c.source == kBillSourceRental ||
         c.source == kBillSourceClosed) &&
        !bill.IsVoidCopy() && !c.replacement && !c.reversal) {
        int32_t n = DuplicateNumber(c);
        if (n >= 1)
            Job().AppendFormat("[LARGE][CENTER][ST]%s#%d[/ST][/CENTER][/LARGE][CR][LF][LF]", S(224),
                               static_cast<int>(n));
    }
}

void AppendBillHeading(BillPrintContext& c) {
    const CBill& bill = *c.bill;
    g_receiptHeader.AppendToJob(&Job());
    // The client sheet goes at the top under this setting; AppendBillClosing has the counterpart
    // that prints it near the bottom.
    if (bill.IsDeliveryBill() && g_deliverySettings.IsByte57One() &&
        c.source != kBillSourceCancellation)
        PrintClientSheet(g_client, Job(), PublicName(bill.GetEmployeeNumber()));
    Job().AppendText("[LF]");
    if (g_settings.IsRecorderOrOption571Bit1Clear()) {
        // With a sales recorder the time is taken from the fiscal record, so the paper and the
        // record show the same moment. Without one, a closed bill shows its own time and any other
        // bill the present time.
        int32_t t = GetNowSeconds();
        if (g_settings.HasSalesRecorder())
            t = c.record.GetTransactionTime();
        else if (c.source == kBillSourceClosed)
            t = bill.GetTime();
        Job().AppendDateTimeLine(t, 1, 1);
    }
    bool numberLines = g_settings.IsRecorderOrOption571Bit2Clear();
    long number = static_cast<long>(bill.GetBillNumber());
    if (bill.IsTableBill() || bill.IsTakeOutBill()) {
        // The bill number has two places: under option 167 it gets a large line of its own,
        // otherwise it stands in front of the table label on the same line.
        if (g_settings.IsOption167() && numberLines)
            Job().AppendFormat("[LARGE][CENTER][ST]%ld[/ST][/CENTER][/LARGE][CR][LF]", number);
        Job().AppendText("[NCPOUND][CENTER][ST]");
        if (!g_settings.IsOption167() && numberLines)
            Job().AppendFormat("%ld ", number);
        if (bill.IsTakeOutBill()) {
            Job().AppendFormat("%s#[LARGE]%ld[/LARGE]", S(225),
                               static_cast<long>(bill.GetTableNumber()));
        } else {
            // Table bills store their number raised by 100, so 105 prints as 5. Take-out numbers
            // in the branch above are printed as stored.
            Job().AppendFormat("%s#[LARGE]%ld[/LARGE]", S(226),
                               static_cast<long>(bill.GetTableNumber() - 100));
            const BillDataBlock& d = bill.Data();
            // At most four seats are written out. Seats 1, 2, 3 and 4 give "-1,2,3,4", and with a
            // fifth seat the fourth gives way to dots: "-1,2,3,...". A zero stands for an unused
            // place.
            if (d.GetSeat(0) != 0)
                Job().AppendFormat("-%ld", static_cast<long>(d.GetSeat(0)));
            for (int32_t i = 1; i <= 2; ++i)
                if (d.GetSeat(i) != 0)
                    Job().AppendFormat(",%ld", static_cast<long>(d.GetSeat(i)));
            if (d.GetSeat(3) != 0) {
                if (d.GetSeat(4) == 0)
                    Job().AppendFormat(",%ld", static_cast<long>(d.GetSeat(3)));
                else
                    Job().AppendText(",...");
            }
        }
        Job().AppendText("[/ST][/CENTER][CR][LF]");
    } else if (numberLines) {
        if (g_settings.IsOption167())
            Job().AppendFormat("[LARGE][CENTER][ST]#%ld[/ST][/CENTER][/LARGE][CR][LF]", number);
        else
            Job().AppendFormat("[CENTER][ST]#%ld[/ST][/CENTER][CR][LF]", number);
    }
    Job().AppendText("[LF]");
}

namespace {

// What the lines of a section read of one catalogue item, looked up once per
// item: neither the catalogue nor the bill changes while the lines print.
struct SectionItem {
    // Item ids are 16-bit unsigned, so -1 equals none of them and marks the slot as empty.
    int32_t id = -1;
    CSaleItem item;
    bool remark = false;
    bool taxable = false;
    int8_t division = 0;
    // The item's kind tests that decide how its lines print.
    bool scale = false;
    bool tare = false;
    bool asksQuantity = false;
    bool message = false;
    bool byte164Zero = false;
    bool customerCounter = false;
    // The printed name and the "(...)" text after the line, made when the
    // item first prints.
    bool texts = false;
    // The printed name, at most 25 characters.
    char name[32];
    size_t nameLength = 0;
    char suffix[64];
    // "[CENTER][ST](suffix)[/ST][/CENTER][CR][LF]" when there is a suffix.
    std::string suffixLine;
};

// The text of one value in a line's field, kept while a section prints.
constexpr int32_t kFieldText = 24;
struct FieldText {
    // The value is kept as its raw bits and compared that way, so 0.0 and -0.0 are different
    // entries and a NaN finds itself again. The columns belong to the key because the stored text
    // includes its leading blanks.
    uint64_t bits = 0;
    int32_t columns = 0;
    int32_t length = -1;
    char text[kFieldText];
};

// What a section keeps of the items and of the texts of its fields: 45 KB
// kept from one section to the next (and marked empty) instead of made
// afresh for each; a section printed while another is open gets its own.
struct SectionCaches {
    static constexpr int32_t kItems = 64;
    // An item lives in slot id % 64, so ids 5 and 69 displace each other. A reference obtained
    // from Item() therefore holds only until the next call of Item().
    SectionItem items[kItems];
    FieldText quantities[64];
    FieldText amounts[256];
    bool inUse = false;

    // The kept caches still hold the last section's data, and the item texts include remarks of
    // that section's bill. Resetting ids and lengths is enough, because the other fields are read
    // only after a match on these.
    void MarkEmpty() {
        for (SectionItem& e : items)
            e.id = -1;
        for (FieldText& f : quantities)
            f.length = -1;
        for (FieldText& f : amounts)
            f.length = -1;
    }
};

class SectionCachesLease {
public:
    SectionCachesLease() {
        static std::unique_ptr<SectionCaches> kept;
        if (kept == nullptr)
            kept = std::make_unique<SectionCaches>();
        // The flag is set while a section holds the kept caches. A second section opened meanwhile
        // gets its own set, so it cannot empty the entries the first one is still reading.
        if (kept->inUse) {
            m_own = std::make_unique<SectionCaches>();
            m_caches = m_own.get();
        } else {
            m_caches = kept.get();
            m_caches->inUse = true;
            m_caches->MarkEmpty();
        }
    }
    ~SectionCachesLease() {
        // A null m_own means that this lease took the kept caches. Only then may the flag be
        // cleared; a lease with its own set would otherwise release caches still held by another
        // section.
        if (m_own == nullptr)
            m_caches->inUse = false;
    }
    SectionCachesLease(const SectionCachesLease&) = delete;
    SectionCachesLease& operator=(const SectionCachesLease&) = delete;
    SectionCaches& Get() { return *m_caches; }

private:
    SectionCaches* m_caches = nullptr;
    std::unique_ptr<SectionCaches> m_own;
};

// Lines of one seat section.
class SectionLines {
public:
    explicit SectionLines(BillPrintContext& c)
        : m_c(c), m_bill(*c.bill), m_items(m_lease.Get().items),
          m_quantityTexts(m_lease.Get().quantities), m_amountTexts(m_lease.Get().amounts) {}
    // Call this once per object: the printed marks and the bucket counts are zeroed only at
    // construction, and a second run would add to them.
    void Print();

private:
    static constexpr int32_t kCachedItems = SectionCaches::kItems;
    // Item lines are written in a batch appended in one piece before
    // anything else goes to the job: each line keeps its own all or nothing.
    static constexpr int32_t kBatchSize = 16384;
    // The quantity, the name and the amount take at most a scratch buffer's
    // text each.
    static constexpr int32_t kLongestItemLine = 3 * kScratchBufferSize + 64;
    // This is what lets AppendItemLine write without checking each piece: after a flush, the
    // longest line together with the longest line end fits in the batch.
    static_assert(kLongestItemLine + CPrintJob::kFormatBufferSize <= kBatchSize);
    static constexpr int32_t kNoLine = -1;

    SectionItem& Item(uint16_t id) {
        // A slot is reused when the id matches; otherwise its content is replaced by Load. An item
        // that comes back after being displaced is simply read again.
        SectionItem& e = m_items[id % kCachedItems];
        return e.id == id ? e : Load(e, id);
    }
    SectionItem& Load(SectionItem& e, uint16_t id);
    void MakeTexts(SectionItem& e);
    void AppendSuffix(const SectionItem* e);
    // The text of a line's field (quantity or amount in its columns): made
    // by make at out the first time the value comes in these columns, then
    // copied from the cache (with up to kFieldText bytes after it). Gives the
    // length.
    template <int32_t N, typename Make>
    static int32_t FieldOf(FieldText (&cache)[N], double value, int32_t columns, char* out,
                           Make make) {
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        // Round amounts have long runs of equal bits, so the high bits are folded down and
        // multiplied to spread them before a slot is chosen. Two values falling on one slot cost
        // only a new formatting, since the full bits are compared below.
        const uint64_t mixed = (bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ULL;
        FieldText& e = cache[(mixed >> 40) % N];
        if (e.length < 0 || e.bits != bits || e.columns != columns) {
            const int32_t length = make(out);
            // A text longer than 24 characters is already in place at out and is returned without
            // being stored, so the slot keeps its earlier entry.
            if (length > kFieldText)
                return length;
            e.bits = bits;
            e.columns = columns;
            e.length = length;
            std::memcpy(e.text, out, static_cast<size_t>(length));
            return length;
        }
        // A fixed number of bytes is copied whatever the length, so the caller must have
        // kFieldText bytes free at out. What lies beyond the returned length is leftover that the
        // next piece overwrites.
        std::memcpy(out, e.text, kFieldText);
        return e.length;
    }
    void AppendItemLine(double quantity, bool whole, int32_t width, bool blankQuantity,
                        const char* name, size_t nameLength, double amount, bool large,
                        int32_t taxed);
    // The job, with the lines waiting in the batch appended first.
    CPrintJob& Out() {
        // Everything in this class that writes to the job other than through the batch has to go
        // through here. Writing to g_printJob directly while lines are waiting would put the new
        // text ahead of them.
        Flush();
        return g_printJob;
    }
    void Flush() {
        if (m_batchLength > 0)
            g_printJob.AppendBytes(m_batch, m_batchLength);
        m_batchLength = 0;
    }
    // Room left in the job's text for what the batch does not hold yet.
    int32_t Room() const {
        // The waiting bytes are subtracted because they will take that space at the next flush.
        // Flushing therefore leaves the result as it was: the bytes move from one term to the
        // other.
        return CPrintJob::kTextSize - g_printJob.GetTextLength() - m_batchLength;
    }
    // bytes put after the batch whole, or not at all when the job's text
    // has no room for them, as an append of their own would.
    void Put(const char* bytes, int32_t count) {
        // A piece that does not fit is dropped without a sign to the caller, and a shorter one
        // after it may still go in.
        if (count > Room())
            return;
        if (count > kBatchSize - m_batchLength)
            Flush();
        // A piece larger than the whole batch goes straight to the job. The batch was flushed just
        // before, since such a piece cannot have fitted, so the order of the text is kept.
        if (count > kBatchSize) {
            g_printJob.AppendBytes(bytes, count);
            return;
        }
        std::memcpy(m_batch + m_batchLength, bytes, static_cast<size_t>(count));
        m_batchLength += count;
    }
    void MarkPrinted(int32_t line);
    int32_t NextUnprinted(int32_t line) const { return m_next[line]; }
    bool Matches(int32_t line) const;
    void Process(int32_t line);
    void Scan(int32_t bucket);
    void FlushHeadings();
    void PrintRental(int32_t line);
    bool PrintItem(int32_t line);
    void LineEnd(bool taxed);
    void AppendHeading(const char* name);

    BillPrintContext& m_c;
    CBill& m_bill;
    bool m_printed[BillDataBlock::kLines] = {};
    // Per line, computed once per section: special, attached, service and
    // division.
    bool m_special[BillDataBlock::kLines] = {};
    bool m_attached[BillDataBlock::kLines] = {};
    int8_t m_service[BillDataBlock::kLines] = {};
    int8_t m_lineDivision[BillDataBlock::kLines] = {};
    // The printable lines not printed yet, in bill order: a list that a
    // printed line leaves, so that a pass steps over the lines printed in
    // earlier passes at once.
    int16_t m_next[BillDataBlock::kLines + 1];
    int16_t m_previous[BillDataBlock::kLines + 1];
    // The printable lines grouped by the pass that takes them (service x 100
    // + division), each group in bill order.
    int16_t m_bucketStart[4 * 100 + 1] = {};
    int16_t m_bucketLines[BillDataBlock::kLines];
    // Members are initialized in the order of declaration. The lease must stay above m_items,
    // m_quantityTexts and m_amountTexts, which are bound to the caches it hands out.
    SectionCachesLease m_lease;
    SectionItem (&m_items)[SectionCaches::kItems];
    CSaleItem m_choice;
    // Set by the last main line of a scan; Scan reads it to decide whether the attached lines that
    // follow may be printed with it.
    bool m_previousPrinted = false;
    // The quantity of the last line that was not attached. An attached line with the same quantity
    // leaves its own blank unless the setting asks for it.
    double m_lastMainQuantity = 0;
    int32_t m_pass = 0;
    int32_t m_division = 0;
    // The group of the division being scanned, with -1 until the first line of the scan needs it,
    // so divisions without lines do not look it up.
    int32_t m_scanGroup = -1;
    int32_t m_serviceKind = 0;
    int32_t m_priceLevel = 0;
    bool m_servicePasses = false;
    bool m_divisionPasses = false;
    // Settings the lines read, taken once per section.
    bool m_freeChoicesPrint = false;
    bool m_freeModifiersPrint = false;
    bool m_quantityOnAttached = false;
    bool m_unitPriceLines = false;
    // A line's end, untaxed [0] and taxed [1].
    std::string m_lineEnd[2];
    int32_t m_batchLength = 0;
    char m_batch[kBatchSize];
    FieldText (&m_quantityTexts)[64];
    FieldText (&m_amountTexts)[256];
    // Headings wait here until a line really prints, so a service or group whose lines are all
    // held back leaves no empty heading on the bill.
    const char* m_pendingService = nullptr;
    const char* m_pendingGroup = nullptr;
    int32_t m_lastGroup = -1;
};

SectionItem& SectionLines::Load(SectionItem& e, uint16_t id) {
    // The slot may hold another item, so the item is reset before it is read and the texts are
    // marked as not made. They are built only if the item prints, because many lines can be held
    // back first.
    e.id = id;
    e.item = CSaleItem();
    g_itemTable.GetItem(id, e.item);
    e.remark = g_itemTable.IsRemark(id);
    e.taxable = e.item.IsTaxable();
    // The division is limited to 0 to 99 because it becomes part of a bucket number; a larger one
    // would run into the buckets of the next service.
    e.division = static_cast<int8_t>(ClampInt(0, e.item.GetDivision(), 99));
    e.scale = e.item.IsScaleItem();
    e.tare = e.item.IsTare();
    e.asksQuantity = e.item.AsksQuantity();
    e.message = e.item.IsMessage() || e.item.IsMiscMessage();
    e.byte164Zero = e.item.IsByte164Zero();
    e.customerCounter = e.item.IsCustomerCounter();
    e.texts = false;
    return e;
}

void SectionLines::MakeTexts(SectionItem& e) {
    e.texts = true;
    CopyText(e.name, sizeof e.name, Safe(e.item.GetName(), 25));
    e.nameLength = std::strlen(e.name);
    // Remark texts, then the second name, each after a "/".
    e.suffix[0] = 0;
    const char* remark = m_bill.GetLineRemark(static_cast<uint16_t>(e.id));
    size_t n = 0;
    // Adds one part with a "/" in front when something is already there, and skips an empty part.
    // "A" followed by "B" gives "A/B". Parts that exceed the 64 bytes are cut, with a place kept
    // for the NUL.
    auto add = [&](const char* text) {
        if (text[0] == 0)
            return;
        if (n > 0 && n < sizeof e.suffix - 1)
            e.suffix[n++] = '/';
        for (size_t i = 0; text[i] != 0 && n < sizeof e.suffix - 1; ++i)
            e.suffix[n++] = text[i];
        e.suffix[n] = 0;
    };
    // The remark record holds two texts, the first at its start with up to 14 characters and the
    // second 15 bytes further on. The second one is printed first.
    if (remark != nullptr && g_settings.IsOption571Bit64())
        add(Safe(remark + 15, 9));
    if (remark != nullptr && g_settings.IsOption571Bit32()) {
        // An empty remark text still takes its "/" after an earlier text.
        const char* text = Safe(remark, 14);
        if (text[0] == 0 && n > 0 && n < sizeof e.suffix - 1) {
            e.suffix[n++] = '/';
            e.suffix[n] = 0;
        }
        add(text);
    }
    if (g_settings.IsOption571Bit128())
        add(Safe(reinterpret_cast<const char*>(e.item.Record().Bytes() + ItemRecord::kSecondName),
                 19));
    // The whole printed line is prepared here once per item. An empty string is how AppendSuffix
    // knows that there is nothing to print.
    e.suffixLine.clear();
    if (e.suffix[0] != 0)
        e.suffixLine = std::string("[CENTER][ST](") + e.suffix + ")[/ST][/CENTER][CR][LF]";
}

void SectionLines::AppendSuffix(const SectionItem* e) {
    if (e == nullptr || e->suffixLine.empty())
        return;
    // A section in large mode stays large from its first line to its totals, so the mode is
    // switched off for the suffix and on again after it. The numbers are the byte counts of the
    // tags and must change with them.
    if (m_c.largeMode)
        Put("[/LARGE]", 8);
    Put(e->suffixLine.data(), static_cast<int32_t>(e->suffixLine.size()));
    if (m_c.largeMode)
        Put("[LARGE]", 7);
}

void SectionLines::MarkPrinted(int32_t line) {
    // Call this once for a line that is still in the list. Its link forward stays readable for
    // Scan, which follows it right after printing, but it is not updated when later lines leave
    // the list.
    m_printed[line] = true;
    // Out of the list; its own link still names the line after it.
    const int16_t next = m_next[line];
    const int16_t previous = m_previous[line];
    if (previous != kNoLine)
        m_next[previous] = next;
    if (next != kNoLine)
        m_previous[next] = previous;
}

void SectionLines::AppendHeading(const char* name) {
    // Large characters leave room for 14 characters of the name instead of 25. Going through Out()
    // puts the heading after the item lines still waiting in the batch.
    if (m_c.largeMode)
        Out().AppendFormat("[LF][CENTER][ST][%.14s][/ST][/CENTER][CR][LF]", Safe(name, 25));
    else
        Out().AppendFormat("[LF][CENTER][ST][%.25s][/ST][/CENTER][CR][LF]", Safe(name, 25));
}

void SectionLines::FlushHeadings() {
    // The service heading stands above the group heading. Both are cleared afterwards, so the next
    // lines print without repeating them until Print or Process sets a new one.
    if (m_pendingService != nullptr)
        AppendHeading(m_pendingService);
    if (m_pendingGroup != nullptr)
        AppendHeading(m_pendingGroup);
    m_pendingService = nullptr;
    m_pendingGroup = nullptr;
}

void SectionLines::LineEnd(bool taxed) {
    const std::string& end = m_lineEnd[taxed ? 1 : 0];
    Put(end.data(), static_cast<int32_t>(end.size()));
}

void SectionLines::PrintRental(int32_t line) {
    if (m_division != 0)
        return;
    MarkPrinted(line);
    FlushHeadings();
    bool large = m_c.largeMode;
    int32_t n = m_bill.GetSpecialLineNumber(line);
    int32_t service = m_bill.GetLineService(line);
    Out().AppendFormat(large ? "[ST]  %s[/ST][CR][LF]" : "[ST]    %s[/ST][CR][LF]",
                       Safe(g_rentals.GetNameAt(n), 40));
    bool taxed = g_rentals.IsTaxed(n) != 0;
    double hours = m_bill.GetLineQuantity(line);
    int32_t slot = g_rentals.ChooseRateSlot(n, hours, service);
    double amount = m_bill.GetLineAmount(line);
    // When a rate slot applies, its fixed price gets a line of its own and only the rest remains
    // for the hourly line: 50.00 with a slot price of 40.00 leaves 10.00. Without a slot the whole
    // amount goes to the hourly line.
    if (slot != -1) {
        double slotPrice = g_rentals.GetSlotPrice(n, slot, service);
        amount = RoundMoney(amount - slotPrice);
        Out().AppendFormat(large ? "[ST]  %s[/ST] %5s" : "[ST]    %s[/ST] %7s",
                           Safe(g_rentals.GetSlotName(n, slot), 21), FormatMoney(slotPrice, 0, -1));
        LineEnd(taxed);
    }
    double extra = g_rentals.GetExtraHours(n, hours, service);
    // The hourly line also prints when there are no extra hours but an amount is left, so the
    // printed amounts add up to that of the bill line.
    if (extra != 0 || amount != 0) {
        // Hours become whole minutes, with the fraction cut off: 1.5 hours are 90 minutes and
        // print as 1:30.
        long minutes = static_cast<long>(extra * 60);
        Out().AppendText(large ? "[ST]  " : "[ST]    ");
        Out().AppendFormat("%ld:%02ld @ %s/%s[/ST]", minutes / 60, minutes % 60,
                           FormatMoney(g_rentals.GetHourlyRate(n, service), 0, -1), S(1090));
        Out().AppendFormat(large ? "%5s" : "%7s", FormatMoney(amount, 0, -1));
        LineEnd(taxed);
    }
}

bool SectionLines::PrintItem(int32_t line) {
    const bool large = m_c.largeMode;
    const BillDataBlock& d = m_bill.Data();
    const uint8_t flags = d.GetLineFlags(line);
    const double amount = d.GetLineAmount(line);
    const double quantity = d.GetLineQuantity(line);
    // On a cancellation a line may have no amount but a second amount. This flag gets it past most
    // of the zero-amount tests below, though not past those for modifiers and customer counters.
    const bool cancellationShows =
        m_c.source == kBillSourceCancellation && d.GetLineSecondAmount(line) != 0;
    const uint16_t itemId = d.GetLineItemId(line);
    // A choice of a popup is an item of its own, made afresh for such a
    // line; a catalogue item is read once per section with its kind tests.
    SectionItem* cached = nullptr;
    CSaleItem* item = nullptr;
    bool scale;
    bool tareAsking;
    bool message;
    bool taxable;
    if ((flags & BillDataBlock::kNonItemLine) != 0) {
        // The choice object is shared by all popup lines of the section, so it is reset before
        // each use. The line's item id is here a code of qualifier and choice, and the choice
        // counts from 1, hence the - 1.
        m_choice = CSaleItem();
        item = &m_choice;
        item->SetFromPopupChoice(&g_popupTable, d.GetLinePopupNumber(line),
                                 CPopupTable::GetQualifierOfCode(itemId),
                                 CPopupTable::GetChoiceOfCode(itemId) - 1);
        // The tests from here on return false before the line is marked. It stays in the list,
        // prints no heading, and as a main line does not draw the attached lines after it into the
        // run.
        if (amount == 0 && !m_freeChoicesPrint && !cancellationShows)
            return false;
        if (!item->IsByte164Zero() && amount == 0 && !cancellationShows)
            return false;
        if (item->IsCustomerCounter() && amount == 0)
            return false;
        scale = item->IsScaleItem();
        tareAsking = item->IsTare() && item->AsksQuantity();
        message = item->IsMessage() || item->IsMiscMessage();
        taxable = item->IsTaxable();
    } else {
        // The pointer stays valid to the end of this method because no other item is looked up
        // before then; a further call of Item() could reload the same slot.
        cached = &Item(itemId);
        item = &cached->item;
        if ((flags & BillDataBlock::kModifierLine) != 0 && amount == 0 && !m_freeModifiersPrint)
            return false;
        if (!cached->byte164Zero && amount == 0 && !cancellationShows)
            return false;
        if (cached->customerCounter && amount == 0)
            return false;
        scale = cached->scale;
        tareAsking = cached->tare && cached->asksQuantity;
        message = cached->message;
        taxable = cached->taxable;
    }

    // Past this point the line is certain to print. Only now may it leave the list and may the
    // waiting headings go out, ahead of any text of the line.
    MarkPrinted(line);
    FlushHeadings();

    const char* name;
    size_t nameLength;
    if (cached != nullptr) {
        if (!cached->texts)
            MakeTexts(*cached);
        name = cached->name;
        nameLength = cached->nameLength;
    } else {
        name = Safe(item->GetName(), 25);
        nameLength = std::strlen(name);
    }
    // Up to 499 characters of a safe text, and a tare text after it, when
    // the name is to change.
    char changed[kScratchBufferSize + 64];
    // The unit price, read only by the lines that print it.
    auto unitPrice = [&] {
        // The list price is replaced by amount divided by quantity for weighed items and for items
        // without a price: 7.50 for 3 gives 2.50. With a quantity of zero the list price stays, to
        // avoid the division.
        double unit = item->GetPrice(m_priceLevel, flags & 0x03);
        if ((scale || unit == 0) && quantity != 0)
            unit = amount / quantity;
        return unit;
    };
    const bool attached = m_attached[line];
    // Two burgers followed by an attached line of quantity 2 leave the second quantity blank,
    // while an attached quantity of 1 is printed. Only main lines update the remembered value, so
    // all attached lines of a run are compared with the same one.
    const bool suppressQuantity =
        attached && quantity == m_lastMainQuantity && !m_quantityOnAttached;
    if (!attached)
        m_lastMainQuantity = quantity;
    // Each branch below prints at most one of the three amounts: each is
    // formatted where it is printed.
    auto u = [&] { return FormatMoney(unitPrice(), 0, -1); };
    auto plain = [&] { return FormatMoney(amount, 0, -1); };
    const bool whole = IsWholeQuantity(quantity);

    if (message && d.GetLineRemarkIndex(line) > 0) {
        // The remark index counts from 1 and is limited to 25. Its text takes the place of the
        // item's name, also for the branches further down when the line has an amount.
        const int32_t k = std::min<int32_t>(d.GetLineRemarkIndex(line), 25);
        const char* text = m_bill.GetRemarkLine(k - 1);
        if (text != nullptr && text[0] != 0) {
            CopyText(changed, sizeof changed, Safe(text, 19));
            name = changed;
            nameLength = std::strlen(changed);
        }
        if (amount == 0) {
            // A quantity of 1 is left out and replaced by blanks, 6 or 3 in large mode. That
            // equals the quantity's 5 or 2 columns plus the space after it, so the texts line up
            // with other whole quantities.
            if (quantity == 1)
                Out().AppendFormat(large ? "[ST]%3s%s[/ST]" : "[ST]%6s%s[/ST]", "", name);
            else if (whole)
                Out().AppendFormat(large ? "[ST]%2.00f %s[/ST]" : "[ST]%5.00f %s[/ST]", quantity,
                                   name);
            else
                Out().AppendFormat("[ST]%5.02f %s[/ST]", quantity, name);
            LineEnd(taxable);
            AppendSuffix(cached);
            return true;
        }
    }

    static const char* const kWeight[] = {"[ST]%.01f %s @ %s/%s[/ST]", "[ST]%.02f %s @ %s/%s[/ST]",
                                          "[ST]%.03f %s @ %s/%s[/ST]"};
    static const char* const kTare[] = {"[ST]%5.01f %s %s[/ST] %7s", "[ST]%5.02f %s %s[/ST] %7s",
                                        "[ST]%5.03f %s %s[/ST] %7s"};
    static const char* const kTareText[] = {"   tare %.01f %s", "   tare %.02f %s",
                                            "   tare %.03f %s"};
    if (scale) {
        // The number of decimals, limited to 1 to 3, picks one of the three formats, so any
        // setting stays within the arrays.
        const int32_t wi = ClampInt(1, g_settings.GetWeightDecimals(), 3) - 1;
        const char* unitName = g_settings.GetWeightUnit();
        int32_t v = item->GetScaleValue();
        // The stored value is in thousandths up to 200, and every step above that counts for ten:
        // 250 becomes 200 + 50 x 10 = 700, printed as a tare of 0.700 with three decimals.
        if (v > 200)
            v = 200 + (v - 200) * 10;
        if (v != 0) {
            char tare[64];
            std::snprintf(tare, sizeof tare, kTareText[wi], v / 1000.0, unitName);
            int32_t columns = Out().GetPrinterDefinition().GetNormalColumns();
            const size_t nameLength = std::strlen(name);
            // The tare follows the name when both fit in the printer's normal columns; otherwise
            // it gets a line of its own above the name.
            if (static_cast<int32_t>(nameLength + std::strlen(tare)) <= columns) {
                if (name != changed)
                    CopyText(changed, sizeof changed, name);
                // The tare is written over the NUL that ended the name. The outer nameLength is
                // not brought up to date, which does no harm as this branch prints the name as a
                // NUL-terminated text.
                CopyText(changed + nameLength, sizeof changed - nameLength, tare);
                name = changed;
            } else {
                Out().AppendFormat("[ST]%s[/ST][CR][LF]", tare);
            }
        }
        // A weighed item takes two lines, first the name, then the weight with the price per unit
        // and the amount. The amount is added by a second append, so only one FormatMoney result
        // is in use at a time.
        Out().AppendFormat("[ST]%s[/ST][CR][LF]", name);
        Out().AppendFormat(kWeight[wi], quantity, unitName, u(), unitName);
        Out().AppendFormat(" %7s", plain());
    } else if (tareAsking) {
        const int32_t wi = ClampInt(1, g_settings.GetWeightDecimals(), 3) - 1;
        Out().AppendFormat(kTare[wi], quantity, g_settings.GetWeightUnit(), name, plain());
    } else if (m_unitPriceLines) {
        // With unit prices on, the name stands alone and the next line shows the quantity, the
        // price of one and the amount, such as 3 @ $2.50 and $7.50.
        Out().AppendFormat("[ST]%s[/ST][CR][LF]", name);
        if (whole)
            Out().AppendFormat(large ? "[ST]%2.00f @ %s[/ST]" : "[ST]%5.00f @ %s[/ST]", quantity,
                               u());
        else
            Out().AppendFormat("[ST]%5.02f @ %s[/ST]", quantity, u());
        Out().AppendFormat(" %7s", plain());
    } else {
        // The line and its end in one piece.
        AppendItemLine(quantity, whole, whole && large ? 2 : 5, suppressQuantity, name, nameLength,
                       amount, large, taxable ? 1 : 0);
        AppendSuffix(cached);
        return true;
    }
    LineEnd(taxable);
    AppendSuffix(cached);
    return true;
}

// "[ST]<quantity> <name>[/ST] <amount>" of an item line, built as the
// AppendFormat of "%*s", "%*.02f", "%s" and a right-aligned amount would build
// it, then its end: the quantity right-aligned in width columns (or blank),
// the amount in 7 columns (5 without symbol in large mode). Built in place in
// the batch; the line and its end each go whole or not at all, as their two
// appends would.
void SectionLines::AppendItemLine(double quantity, bool whole, int32_t width, bool blankQuantity,
                                  const char* name, size_t nameLength, double amount, bool large,
                                  int32_t taxed) {
    // The end is at most an AppendFormat buffer's text.
    if (kBatchSize - m_batchLength <
        kLongestItemLine + static_cast<int32_t>(m_lineEnd[taxed].size()))
        Flush();
    // The line is written past the end of the batch and does not belong to it until m_batchLength
    // is raised further down, so a line without room in the job is dropped by leaving the length
    // alone.
    char* const line = m_batch + m_batchLength;
    std::memcpy(line, "[ST]", 4);
    size_t n = 4;
    if (blankQuantity) {
        std::memset(line + n, ' ', static_cast<size_t>(width));
        n += static_cast<size_t>(width);
    } else if (quantity >= 1 && quantity <= 9 &&
               quantity == static_cast<double>(static_cast<int32_t>(quantity))) {
        // A count of one digit, the commonest quantity, right-aligned at once.
        std::memset(line + n, ' ', static_cast<size_t>(width - 1));
        n += static_cast<size_t>(width - 1);
        line[n++] = static_cast<char>('0' + static_cast<int32_t>(quantity));
    } else {
        // Any other quantity is formatted once per value and width and then comes from the cache.
        // The texts that are not whole have two decimals: 1.5 in width 5 gives " 1.50".
        n +=
            static_cast<size_t>(FieldOf(m_quantityTexts, quantity, width, line + n, [&](char* out) {
                if (whole)
                    return FormatWholeQuantity(out, kScratchBufferSize, quantity, width);
                char text[kScratchBufferSize];
                // A negative length means that FormatFixed did not take the value; snprintf then
                // writes it, and a length beyond the buffer is reduced to what was stored.
                int32_t k = FormatFixed(text, quantity, 2);
                if (k < 0) {
                    k = std::snprintf(text, sizeof text, "%.02f", quantity);
                    k = k < 0 ? 0 : (k < kScratchBufferSize ? k : kScratchBufferSize - 1);
                }
                int32_t length = 0;
                for (int32_t pad = width - k; pad > 0; --pad)
                    out[length++] = ' ';
                std::memcpy(out + length, text, static_cast<size_t>(k));
                return length + k;
            }));
    }
    line[n++] = ' ';
    // kLongestItemLine counts on at most this much for the name. A longer one is cut here so that
    // the space reserved above is enough.
    if (nameLength > kScratchBufferSize)
        nameLength = kScratchBufferSize;
    std::memcpy(line + n, name, nameLength);
    n += nameLength;
    std::memcpy(line + n, "[/ST] ", 6);
    n += 6;
    const int32_t columns = large ? 5 : 7;
    // The amount is padded on the left and never cut: 12.50 prints as "$12.50" with one blank in 7
    // columns, and in large mode as "12.50", which fills its 5 columns exactly.
    n += static_cast<size_t>(FieldOf(m_amountTexts, amount, columns, line + n, [&](char* out) {
        char money[kScratchBufferSize];
        const int32_t m = FormatPlainMoney(money, sizeof money, amount, large);
        int32_t length = 0;
        for (int32_t pad = columns - m; pad > 0; --pad)
            out[length++] = ' ';
        std::memcpy(out + length, money, static_cast<size_t>(m));
        return length + m;
    }));
    // The room is read once, before the batch grows, and lowered by hand when the line is kept, so
    // the end is tested against what the line leaves free.
    int32_t room = Room();
    if (static_cast<int32_t>(n) <= room) {
        m_batchLength += static_cast<int32_t>(n);
        room -= static_cast<int32_t>(n);
    }
    // The end after what was kept (over the line when it did not fit).
    const std::string& end = m_lineEnd[taxed];
    if (static_cast<int32_t>(end.size()) <= room) {
        std::memcpy(m_batch + m_batchLength, end.data(), end.size());
        m_batchLength += static_cast<int32_t>(end.size());
    }
}

bool SectionLines::Matches(int32_t line) const {
    // A setting that is off puts no condition on the line. With both off, every line matches the
    // single pass.
    return (!m_servicePasses || m_service[line] == m_pass) &&
           (!m_divisionPasses || m_lineDivision[line] == m_division);
}

// A line taken by the pass for its own service and division, with the group
// heading when a new group starts.
void SectionLines::Process(int32_t line) {
    if (m_divisionPasses) {
        // The group is read once per scan, since all lines of a scan are taken for the same
        // division.
        if (m_scanGroup < 0)
            m_scanGroup = g_divisionTable.GetGroup(m_division);
        // Divisions of the same group follow one another in the sorted list, so a heading is due
        // only when the group changes: two divisions of group 0 share one heading. It is only
        // noted here and printed with the first line that prints.
        if (m_scanGroup != m_lastGroup) {
            m_lastGroup = m_scanGroup;
            m_pendingGroup = g_majorDivisions.GetNameAt(m_scanGroup);
        }
    }
    if (m_special[line]) {
        // A rental leaves whether the previous main line printed as it was.
        PrintRental(line);
        return;
    }
    const bool printed = PrintItem(line);
    // An attached line taken on its own leaves the state of its main line untouched.
    if (!m_attached[line])
        m_previousPrinted = printed;
}

// One pass over the lines of the bill for the current service and
// division: the lines of its bucket in bill order, each main line printed
// followed by the attached lines after it (lines printed in earlier passes
// are not between them), whatever their own service and division.
void SectionLines::Scan(int32_t bucket) {
    m_previousPrinted = false;
    m_scanGroup = -1;
    // The last line handled in this scan. An attached line held back by PrintItem is not marked as
    // printed, so without this value a scan whose bucket also contains it would try it a second
    // time.
    int32_t done = kNoLine;
    for (int32_t i = m_bucketStart[bucket]; i < m_bucketStart[bucket + 1]; ++i) {
        const int32_t line = m_bucketLines[i];
        if (line <= done || m_printed[line])
            continue;
        Process(line);
        done = line;
        if (!m_previousPrinted)
            continue;
        int32_t next = NextUnprinted(line);
        while (next != kNoLine && m_attached[next]) {
            PrintItem(next);
            done = next;
            // The link is read after the line was printed and left the list, which works because
            // MarkPrinted keeps the line's own link.
            next = NextUnprinted(next);
        }
        // The next main line ends the run unless this pass takes it.
        if (next == kNoLine || !Matches(next))
            m_previousPrinted = false;
    }
}

void SectionLines::Print() {
    // The mode stays on through all item lines. AppendSectionTotals closes it, so the totals have
    // to follow for every section printed here.
    if (m_c.largeMode)
        Out().AppendText("[LARGE]");
    m_servicePasses = g_settings.IsOption160();
    m_divisionPasses = g_settings.IsOption198();
    m_serviceKind = g_orderDoc.GetServiceKind(0);
    m_priceLevel = m_bill.GetPriceLevel();
    m_freeChoicesPrint = g_settings.TestOption153Bit(m_serviceKind);
    m_freeModifiersPrint = g_settings.TestOption12Bit(m_serviceKind);
    m_quantityOnAttached = g_settings.IsOption1639Bit1();
    m_unitPriceLines = g_commerceSetup.IsOption477Bit1();
    // The end of a line is the same for all lines of a section apart from the tax mark, so both
    // forms are made once. In normal mode each keeps three columns after the amount, if the mark
    // fits in its two, so the amounts stay aligned.
    for (int32_t taxed = 0; taxed < 2; ++taxed) {
        if (g_settings.IsOption571Bit4()) {
            auto text = std::make_unique<LineText>();
            m_lineEnd[taxed] = text->Add(m_c.largeMode ? "" : " ")
                                   .Right(taxed != 0 ? S(1075) : "", 2)
                                   .Add("[CR][LF]")
                                   .Text();
        } else {
            m_lineEnd[taxed] = m_c.largeMode ? "[CR][LF]" : "   [CR][LF]";
        }
    }
    const int32_t passes = m_servicePasses ? 4 : 1;
    const int32_t divisionPasses = m_divisionPasses ? m_c.divisionCount : 1;
    // The printable lines, their list and their buckets.
    int16_t bucketOf[BillDataBlock::kLines];
    int32_t last = kNoLine;
    const BillDataBlock& d = m_bill.Data();
    const int32_t serviceFilter = m_bill.GetServiceFilter();
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
        bucketOf[line] = -1;
        const uint8_t flags = d.GetLineFlags(line);
        const uint16_t id = d.GetLineItemId(line);
        const bool nonItem = (flags & BillDataBlock::kNonItemLine) != 0;
        // Item ids from 64000 up stand for rentals, unless the line is flagged as no item. They
        // skip IsBillable and so print whatever the service filter says.
        const bool special = !nonItem && id >= 64000;
        if (!special && !IsBillable(d, line, flags, serviceFilter))
            continue;
        m_special[line] = special;
        // The division of the line: none for a rental, the popup's for a
        // choice, else the item's.
        int32_t division = 0;
        bool remark = false;
        if (nonItem) {
            division = g_popupTable.GetDivision(d.GetLinePopupNumber(line));
        } else if (!special) {
            const SectionItem& e = Item(id);
            division = e.division;
            remark = e.remark;
        }
        // Attached lines are modifiers and items that are remarks. A rental is never attached, so
        // it ends the run of the line before it.
        m_attached[line] = !special && ((flags & BillDataBlock::kModifierLine) != 0 || remark);
        m_service[line] = static_cast<int8_t>(flags & 0x03);
        m_lineDivision[line] = static_cast<int8_t>(division);
        // A line of service 2 and division 7 falls in bucket 207 when both settings are on, in 7
        // with divisions only, in 200 with services only and in 0 with neither. Print uses the
        // same formula when it calls Scan, and the two must agree.
        const int32_t bucket = (m_servicePasses ? m_service[line] * 100 : 0) +
                               (m_divisionPasses ? m_lineDivision[line] : 0);
        bucketOf[line] = static_cast<int16_t>(bucket);
        // Counts are stored one place ahead, so that the summing below turns them into start
        // positions in the same array.
        ++m_bucketStart[bucket + 1];
        m_previous[line] = static_cast<int16_t>(last);
        if (last != kNoLine)
            m_next[last] = static_cast<int16_t>(line);
        last = line;
    }
    if (last != kNoLine)
        m_next[last] = kNoLine;
    // Two lines in bucket 0 and three in bucket 1 give the starts 0, 2 and 5. The extra last
    // element serves as the end of the last bucket.
    for (int32_t b = 0; b < 4 * 100; ++b)
        m_bucketStart[b + 1] = static_cast<int16_t>(m_bucketStart[b + 1] + m_bucketStart[b]);
    int16_t fill[4 * 100];
    // The starts are copied because filling moves them forward, while Scan still needs the
    // originals. Going through the lines in ascending order keeps each bucket in bill order.
    std::memcpy(fill, m_bucketStart, sizeof fill);
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line)
        if (bucketOf[line] >= 0)
            m_bucketLines[fill[bucketOf[line]]++] = static_cast<int16_t>(line);

    for (m_pass = 0; m_pass < passes; ++m_pass) {
        // A service without printed lines has its waiting heading replaced here by the next one.
        // The last group is forgotten too, so each service shows its group headings again.
        m_pendingService = m_servicePasses ? g_priceModeTable.GetNameAt(m_pass) : nullptr;
        m_lastGroup = -1;
        for (int32_t dp = 0; dp < divisionPasses; ++dp) {
            m_division = m_c.divisionCount > 0 ? m_c.divisionOrder[dp] : 0;
            // A division without a printable line has an empty bucket.
            Scan((m_servicePasses ? m_pass * 100 : 0) + (m_divisionPasses ? m_division : 0));
        }
    }
    // The totals are written straight to the job, so the last waiting lines must be handed over
    // first.
    Flush();
}

// Totals of one seat section.
void AppendSectionTotals(BillPrintContext& c, bool allSeats) {
    CBill& bill = *c.bill;
    // The section for all seats has no item lines, so there is no large mode to close and no rule
    // to draw.
    if (!allSeats) {
        if (c.largeMode)
            Job().AppendText("[/LARGE]");
        Job().AppendText("    [ST]-----------------------------------------[/ST]   [CR][LF]");
    }
    LabelLine(S(229), bill.GetSubtotal(0, 0));
    // The discount is shown above the taxes when the sales recorder is active or the discount is
    // capped; otherwise it comes after them. Discount numbers count from 1, with 0 for none, hence
    // the - 1 in the table calls.
    bool discountFirst = g_settings.IsSalesRecorderActive() ||
                         (bill.GetDiscountNumber() > 0 &&
                          g_discountTable.IsAmountCapped(bill.GetDiscountNumber() - 1));
    auto discountStep = [&](bool first) {
        double discount = bill.GetDiscountAmount();
        if (discount == 0)
            return;
        const char* name = bill.GetDiscountNumber() > 0
                               ? Safe(g_discountTable.GetNameAt(bill.GetDiscountNumber() - 1), 25)
                               : S(231);
        // In the first case the subtotal after the discount is printed as well, as the figure the
        // tax lines follow. When the discount comes last, the total below serves that purpose.
        LabelLine(name, discount);
        if (first)
            LabelLine(GetResText(230), bill.GetSubtotal(1, 0));
    };
    auto taxStep = [&] {
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            if (bill.GetTaxAmount(t) != 0)
                LabelLine(Safe(g_taxTable.GetNameAt(t), 25), bill.GetTaxAmount(t));
    };
    if (discountFirst) {
        discountStep(true);
        taxStep();
    } else {
        taxStep();
        discountStep(false);
    }
    // Each section sets the totals anew, so the last one leaves the values that AppendBillPayments
    // works with. With several seats that is the section for the whole bill.
    c.total = bill.GetSubtotal(1, 1);
    c.grandTotal = 0;
    if (c.source == kBillSourceOrder) {
        // For the open order the tip is worked out again for this section's bill. The cached
        // shares are dropped right after, before GetTipShare is called below.
        bill.Data().SetTipAmount(
            static_cast<float>(bill.ComputeTipAmount(bill.GetEmployeeNumber(), 1, nullptr)));
        bill.ClearTipShareCache();
    }
    int32_t tipLine = bill.GetTipLine() > 0 ? bill.GetTipLine() - 1 : 0;
    if ((g_employeeTable.HasTipFlag95(bill.GetEmployeeIndex()) && bill.GetTipAmount() != 0) ||
        bill.GetTipLine() != 0) {
        // The tip enters the total before the large total line is printed, so that line includes
        // it. The grand total is taken here and does not include the transfers added further down.
        c.total += bill.GetTipAmount();
        c.grandTotal = c.total;
        c.tipFlag1 = g_settings.IsTipFlag1(tipLine);
        // What is left of the tip is handed from one share to the next by pointer, so the five
        // calls depend on their order and on this starting value.
        double remaining = bill.GetTipAmount();
        for (int32_t i = 0; i < 5; ++i) {
            double share = bill.GetTipShare(i, &remaining);
            if (share != 0) {
                LabelLine(Safe(g_settings.GetTipName(i), 25), share);
                c.tipLinePrinted = true;
            }
        }
    } else {
        c.grandTotal = c.total;
    }
    Job().AppendFormat("[LARGE][CENTER][ST]%s %s[/ST][/CENTER][/LARGE][CR][LF]", S(233),
                       Money(c.total).c_str());
    bool anyTransfer = false;
    for (int32_t i = 0; i < BillDataBlock::kTransfers; ++i) {
        double amount = bill.Data().GetTransferAmount(i);
        if (RoundMoney(amount) == 0)
            continue;
        if (!anyTransfer)
            Job().AppendText("[LF]");
        anyTransfer = true;
        // Transfers raise the total after it has been printed and lead to a second large line:
        // 40.00 with a transfer of 15.00 shows 40.00 and then 55.00.
        c.total += amount;
        char label[64];
        std::snprintf(label, sizeof label, GetResText(1407),
                      static_cast<long>(bill.Data().GetTransferReference(i)));
        LabelLine(label, amount);
    }
    if (anyTransfer) {
        Job().AppendFormat("[LARGE][CENTER][ST]%s %s[/ST][/CENTER][/LARGE][CR][LF]", S(1408),
                           Money(c.total).c_str());
        Job().AppendText("[LF]");
    }
    if (g_settings.IsOption558Bit1()) {
        bool any = false;
        for (int32_t mode = 0; mode < CPaymentModeTable::kModes; ++mode) {
            if (!g_paymentModes.IsForeignCurrency(mode) || !g_paymentModes.IsUsed(mode))
                continue;
            if (!any)
                Job().AppendFormat("[ST]%s:[/ST][CR][LF]", S(234));
            any = true;
            // The total is converted with any transfers already in it. These lines show what the
            // bill comes to in other currencies and change no amount.
            double value = g_paymentModes.ConvertAmount(mode, c.total, 1);
            LabelLineText(Safe(g_paymentModes.GetNameAt(mode), 25), Money(value, 0, mode));
        }
        if (any)
            Job().AppendText("[ST]************[/ST][CR][LF]");
    }
    Job().AppendText("[LF]");
    double suggested = bill.ComputeSuggestedTip();
    // A suggestion appears only when no tip share has been printed, and it is not added to any
    // total.
    if (suggested != 0 && !c.tipLinePrinted) {
        LabelLine(Safe(g_settings.GetSuggestedTipLabel(), 25), suggested);
        Job().AppendText("[LF]");
    }
}

} // namespace

void AppendBillSeatSections(BillPrintContext& c) {
    CBill& bill = *c.bill;
    // Three customers give four sections, one per seat and one for the whole bill, while one
    // customer gives a single section. A count of zero also gives one, from 0 + 1.
    int32_t sections = 1;
    if (c.source == kBillSourceOrder && bill.GetDetailedFlag() != 0) {
        int32_t customers = bill.GetCustomerCount(1);
        sections = customers == 1 ? 1 : customers + 1;
        bill.SetDetailedFlag(0);
    }
    int32_t v = bill.GetKeyPageRef();
    if (v > 0) {
        // The reference counts from 1 with a hundred pages to a set: 205 is page 4 of set 2, both
        // counted from 0. The set number is limited to the 16 places of the array, and an empty
        // place prints nothing.
        CKeyPageSet* set = g_keyPageSets[ClampInt(0, (v - 1) / 100, 15)];
        if (set != nullptr)
            Job().AppendFormat(">>%.25s<<[CR][LF]", Safe(set->GetNameAt((v - 1) % 100), 25));
    }
    for (int32_t s = 0; s < sections; ++s) {
        // The previous section may have left a seat's bill here, so the full bill is loaded again
        // first. The last section therefore totals the whole bill.
        bill.CopyFrom(*c.working);
        bill.SetDetailedFlag(0);
        bool allSeats = sections > 1 && s == sections - 1;
        if (sections > 1 && !allSeats) {
            // Block references count from 1, so r - 1 is the block to build. The seat's content is
            // copied into bill because the lines and totals both read c.bill.
            int32_t r = g_orderDoc.GetBillBlockRef(c.billIndex, s);
            CBill* seat = r > 0 ? g_orderDoc.BuildBill(2, r - 1) : nullptr;
            if (seat != nullptr)
                bill.CopyFrom(*seat);
            Job().AppendFormat("[CENTER][ST]** %s # %ld **[/ST][/CENTER][CR][LF]", S(227),
                               static_cast<long>(r));
        } else if (allSeats) {
            Job().AppendFormat("[CENTER][ST]** %s **[/ST][/CENTER][CR][LF]", S(228));
        }
        if (g_settings.IsOption1639Bit2()) {
            const char* level = g_settings.GetPriceLevelName(bill.GetPriceLevel(), 0);
            if (level[0] != 0)
                Job().AppendFormat("[CENTER][ST][%.29s][/ST][/CENTER][CR][LF]", Safe(level, 29));
        }
        if (!allSeats) {
            // The object holds a 16 KB batch besides its arrays per line, so it is made on the
            // heap. It ends with this block, which releases the shared caches before the next
            // section.
            auto lines = std::make_unique<SectionLines>(c);
            lines->Print();
        }
        AppendSectionTotals(c, allSeats);
    }
}

void FetchTrackedSequences(BillPrintContext& c) {
    const CBill& bill = *c.bill;
    // All slots are emptied first, so a slot whose request fails or finds nothing prints as an
    // empty pair of brackets. PrintBill calls this once, before the copies, so the server is not
    // asked again for each of them.
    for (TrackedSequenceText& t : c.sequences)
        t.text[0] = 0;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        if (bill.GetPaymentAmount(slot) == 0 || bill.GetPaymentReference(slot) == 0 ||
            !g_paymentModes.RequiresUniqueReference(bill.GetPaymentMode(slot)))
            continue;
        if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETTRACKEDPAYMODESEQ", 0, 0) == 0)
            continue;
        int32_t reference = bill.GetPaymentReference(slot);
        int32_t found = 0;
        char text[92] = {};
        // The reference is sent and two answers are read in a fixed order; the chain stops at the
        // first failure. The request is closed in either case, since it was opened.
        bool ok = g_serverLink->SendBlock(&reference, 4) != 0 &&
                  g_serverLink->ReceiveBlock(&found, 4) != 0 &&
                  g_serverLink->ReceiveBlock(text, 92) != 0;
        g_serverLink->CloseRequest();
        // The text is read within its 92-byte field: it may arrive without a NUL.
        if (ok && found != 0)
            std::snprintf(c.sequences[slot].text, sizeof c.sequences[slot].text, "%.19s",
                          Safe(text, 19));
    }
}

void AppendBillPayments(BillPrintContext& c) {
    CBill& bill = *c.bill;
    // The section runs once per copy, and the closing reads these flags, so each copy starts them
    // afresh. The totals are the exception: they come from AppendSectionTotals, which must have
    // run just before.
    c.anyPayment = false;
    c.roomCharge = false;
    c.memberCharge = false;
    c.signaturePrinted = false;
    c.memberCharges = 0;
    c.clubCharge = 0;
    if (c.source == kBillSourceCancellation)
        return;
    // An ordinary print of an open order lists no payments unless it is a quick-service bill. The
    // loop still runs, because the flags and the remaining total are needed either way.
    bool prints = c.source != kBillSourceOrder || bill.IsQuickServiceBill() || c.reprintKind ||
                  c.baseKind == 1 || c.baseKind == 2 || c.baseKind == 3;
    bool printedAny = false;
    // A bill of zero counts as paid, which keeps the blank tip and signature lines meant for
    // unpaid bills from being printed.
    if (c.total == 0) {
        c.anyPayment = true;
    } else {
        int32_t lastMode = bill.GetPaymentMode(0);
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
            double amount = bill.GetPaymentAmount(slot);
            if (amount == 0)
                continue;
            int32_t mode = bill.GetPaymentMode(slot);
            lastMode = mode;
            c.anyPayment = true;
            if (mode == CPaymentModeTable::kRoomChargeMode)
                c.roomCharge = true;
            if (mode == CPaymentModeTable::kMemberChargeMode) {
                c.memberCharges += amount;
                c.memberCharge = true;
            }
            if (g_clubMember.HasChargePayMode() && mode == g_clubMember.GetChargePayModeIndex())
                c.clubCharge = amount;
            if (prints) {
                LabelLine(Safe(g_paymentModes.GetNameAt(mode), 25), amount);
                printedAny = true;
                if (g_paymentModes.RequiresUniqueReference(mode))
                    Job().AppendFormat("[CENTER][ST](%s)[/ST][/CENTER][CR][LF]",
                                       c.sequences[slot].text);
                if (g_paymentModes.IsForeignCurrency(mode))
                    Job().AppendFormat(
                        "[CENTER][ST]>>>%s<<<[/ST][/CENTER][CR][LF]",
                        Money(g_paymentModes.ConvertAmount(mode, amount, 1), 0, mode).c_str());
            }
            // Both totals run down to what is still owed. 18.00 paid with 20.00 leaves -2.00,
            // which the block below prints as 2.00.
            c.total -= amount;
            c.grandTotal -= amount;
        }
        if (prints && c.total <= -0.01) {
            // The mode of the last payment decides what an excess is called: a mode that gives no
            // change has it shown under the tip's name, any other as change.
            if (g_paymentModes.GivesNoChange(lastMode))
                LabelLine(
                    Safe(g_settings.GetTipName(bill.GetTipLine() > 0 ? bill.GetTipLine() - 1 : 0),
                         25),
                    -c.total);
            else
                LabelLine(S(235), -c.total);
            printedAny = true;
        }
        if (printedAny)
            Job().AppendText("[LF]");
    }
    // Without a payment charged to the member, the whole remaining amount is taken as the charge
    // for the balance and credit lines further down.
    if (!c.memberCharge)
        c.memberCharges = c.grandTotal;

    // Tip and grand-total blanks for a room or member charge.
    const int32_t kind = c.billKind;
    bool paidNothing = !c.anyPayment;
    bool roomBlanks = ((g_settings.IsOption4() && g_commerceSetup.IsOption471Clear() &&
                        g_roomLink.TestByte31Bit4()) ||
                       g_roomLink.TestByte31Bit(kind)) &&
                      c.roomCharge;
    bool memberBlanks = ((g_settings.IsOption4() && g_commerceSetup.IsOption471Clear() &&
                          g_clubMember.TestOptionByte78Bit16()) ||
                         g_clubMember.TestOptionByte78Bit(kind)) &&
                        (c.memberCharge || (g_clubMember.IsActive() && paidNothing)) &&
                        bill.GetMemberNumber() > 0;
    // Blank lines for a tip and a total make sense only on a bill that is not overpaid, not
    // negative and has no tip already flagged on it, and never on the internal copy.
    if (c.baseKind != kBillPrintInternal && !c.tipFlag1 && c.total > -0.01 &&
        bill.GetSubtotal(1, 1) >= 0 && (roomBlanks || memberBlanks)) {
        int32_t tipLine = bill.GetTipLine() > 0 ? bill.GetTipLine() - 1 : 0;
        Job().AppendText("[LF]");
        Job().AppendFormat("%18.18s[ST]______________________[/ST]  [CR][LF]",
                           Safe(g_settings.GetTipName(tipLine), 25));
        Job().AppendText("[LF]");
        Job().AppendFormat("%18.18s[ST]______________________[/ST]  [CR][LF]", GetResText(237));
        Job().AppendText("[LF]");
    }

    if (bill.GetMemberNumber() > 0) {
        // True when an active member either has paid nothing yet or has charged the bill; both
        // cases call for the account lines and a signature.
        bool m = g_clubMember.IsActive() && (paidNothing || c.memberCharge);
        if (m && c.source == kBillSourceOrder) {
            for (int32_t i = 0; i < 4; ++i) {
                const char* field =
                    g_clubMember.FormatChargeFields(i + 1, g_orderDoc.GetBillText(c.billIndex));
                if (field != nullptr)
                    Job().AppendFormat("[ST]%s[/ST][CR][LF]", Safe(field, 99));
            }
        }
        if (g_clubMember.TestOptionByte13Bit1Clear())
            Job().AppendFormat("[ST]%s:%s[/ST][CR][LF]", S(238), Safe(g_clubMember.GetCode(), 19));
        Job().AppendFormat("[ST]%s:%s[/ST][CR][LF]", S(239), Safe(g_clubMember.GetName(), 39));
        if (g_clubMember.TestOptionByte13Bit2())
            for (int32_t i = 0; i < 3; ++i)
                Job().AppendFormat("[ST]%s[/ST][CR][LF]", Safe(g_clubMember.GetAddressLine(i), 25));
        Job().AppendText("[LF]");
        // The flag is remembered so that AppendBillClosing does not add a second signature line
        // and knows whether a blank room form may follow.
        if ((m || c.clubCharge != 0) && c.baseKind != kBillPrintInternal) {
            Job().AppendText("[ST]X:_________________________________________[/ST][CR][LF]");
            c.signaturePrinted = true;
        }
        if (c.clubCharge != 0)
            Job().AppendFormat("[ST]%s: %s[/ST][CR][LF]", S(1164),
                               Money(g_clubMember.GetPrepaidBalance() - c.clubCharge).c_str());
        if (m && g_clubMember.IsMode1()) {
            Job().AppendFormat("[ST]%s:[/ST][CR][LF]", S(240));
            Job().AppendFormat("[ST]%s[/ST][CR][LF]", Money(g_clubMember.GetBalance()).c_str());
        }
        if (g_clubMember.IsMode2()) {
            double d = g_clubMember.GetDiscountValue();
            // When the bill already uses the member's own discount, its rate is taken off the
            // value shown. A negative result is shown as zero.
            if (g_clubMember.GetDiscountNumber() != 0 &&
                g_clubMember.GetDiscountNumber() == bill.GetDiscountNumber())
                d -= bill.GetDiscountRate();
            if (d < 0)
                d = 0;
            Job().AppendFormat("[ST]%s:[/ST][CR][LF]", S(241));
            Job().AppendFormat("[ST]%s[/ST][CR][LF]", Money(d).c_str());
        }
        if (m) {
            // Mode 3 shows the balance raised by this bill's charge. Mode 4 shows the credit that
            // is left after it, with zero as the lowest value, and is skipped when the member has
            // no figure on record.
            if (g_clubMember.IsMode3()) {
                Job().AppendFormat("[ST]%s:[/ST][CR][LF]", S(242));
                Job().AppendFormat("[ST]%s[/ST][CR][LF]",
                                   Money(g_clubMember.GetBalance() + c.memberCharges).c_str());
            } else if (g_clubMember.IsMode4() && g_clubMember.GetRecordFloat285() != 0) {
                double credit = RoundMoney(g_clubMember.GetFloat285LessBalance() - c.memberCharges);
                Job().AppendFormat("[ST]%s:[/ST][CR][LF]", S(1314));
                Job().AppendFormat("[ST]%s[/ST][CR][LF]", Money(credit < 0 ? 0 : credit).c_str());
            }
            if (g_clubMember.WouldExceedCreditLimit(c.memberCharges)) {
                Job().AppendText(S(203));
                const char* title = Safe(g_clubMember.GetOptionTitle(), 32);
                if (g_clubMember.IsOptionTitleMarked())
                    Job().AppendFormat("[MAXSIZE][ST]%s[/ST][/MAXSIZE][CR][LF]", title);
                else
                    Job().AppendFormat("[ST]%s[/ST][CR][LF]", title);
                Job().AppendText(S(203));
            }
        }
    } else if (c.roomCharge && c.baseKind != kBillPrintInternal) {
        Job().AppendText("[LF]");
        Job().AppendText("[ST]X:_________________________________________[/ST][CR][LF]");
        c.signaturePrinted = true;
    }
}

namespace {

void AppendCoupon(BillPrintContext& c) {
    CBill& bill = *c.bill;
    // An order takes part once, through the bill in slot 0; its other bills and the internal copy
    // show nothing about the coupon.
    if (c.source != kBillSourceOrder || c.baseKind == kBillPrintInternal || c.billIndex != 0)
        return;
    bool asks = bill.IsDeliveryBill() ||
                (g_orderDoc.GetOrderState() > 0 &&
                 ((g_orderDoc.IsQuickService() && g_deliverySettings.AsksClientForQuickService()) ||
                  (bill.IsTakeOutBill() && g_deliverySettings.AsksClientForTables())));
    if (!asks || !g_deliverySettings.HasOrderCycle())
        return;
    CBill* built = g_orderDoc.BuildBill(1, 0);
    if (built == nullptr)
        return;
    // The order is counted on the first print that reaches the amount. Setting the print mode ends
    // the unset state, so further copies and prints skip this block and only show the result.
    if (g_deliverySettings.ReachesAmountThreshold(built->GetSubtotal(0, 0)) &&
        g_orderDoc.IsBillPrintUnset()) {
        int32_t a = 1;
        // One order left means that this order completes the cycle, so it is marked for the coupon
        // and reported with 2 instead of 1.
        if (g_client.GetOrdersToCycleEnd() == 1) {
            g_orderDoc.SetBillPrintMode(1);
            a = 2;
        } else {
            g_orderDoc.SetBillPrintMode(0);
        }
        // The client's own count is raised only if the server accepted the request, so it does not
        // move ahead without one.
        if (g_serverLink != nullptr &&
            g_serverLink->OpenRequest("INCREASECOUPONCOUNTLIV", static_cast<int16_t>(a), 0) != 0) {
            int32_t state = g_orderDoc.GetOrderState() - (bill.IsDeliveryBill() ? 0 : 1);
            g_serverLink->SendBlock(&state, 4);
            g_serverLink->CloseRequest();
            g_client.IncrementOrderCount();
        }
    }
    Job().AppendText(S(203));
    // The coupon text is printed on every copy once the order is marked. The flag makes PrintBill
    // show its message after the job has ended.
    if (g_orderDoc.IsBillPrintMode2()) {
        g_deliverySettings.PrintHeaderLines(&Job());
        c.couponPrinted = true;
    } else {
        Job().AppendText("[CENTER][ST]");
        Job().AppendFormat(S(515), static_cast<long>(g_client.GetOrdersToCycleEnd()));
        Job().AppendText("[/ST][/CENTER][CR][LF]");
    }
}

void AppendRoomLines(const BillPrintContext& c, const char* room, long guest, long folio,
                     bool blank) {
    (void)c;
    Job().AppendText("[LF]");
    Job().AppendText("[LARGE]");
    // The blank form is filled in by hand and ignores the values passed in. Either way the guest
    // and folio lines appear only when the room link asks for them.
    if (blank) {
        Job().AppendFormat("[ST] %s#___________________________[/ST][CR][LF]", S(245));
        if (g_roomLink.AsksGuestNumber())
            Job().AppendFormat("[ST] %s#___________________________[/ST][CR][LF]", S(246));
        if (g_roomLink.AsksFolioNumber())
            Job().AppendFormat("[ST] %s#___________________________[/ST][CR][LF]", S(247));
    } else {
        Job().AppendFormat("[ST] %s#%s[/ST][CR][LF]", S(245), room);
        if (g_roomLink.AsksGuestNumber())
            Job().AppendFormat("[ST] %s#%ld[/ST][CR][LF]", S(246), guest);
        if (g_roomLink.AsksFolioNumber())
            Job().AppendFormat("[ST] %s#%ld[/ST][CR][LF]", S(247), folio);
    }
    Job().AppendText("[/LARGE]");
    Job().AppendText("[LF]");
}

} // namespace

void AppendBillClosing(BillPrintContext& c) {
    CBill& bill = *c.bill;
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        // Taxes without a registration number are left out. The tax name is cut to 5 characters to
        // leave room for the number.
        const char* number = g_taxTable.GetNumberText(t);
        if (number != nullptr && number[0] != 0)
            Job().AppendFormat("[CENTER][ST]%.5s #%s[/ST][/CENTER][CR][LF]",
                               Safe(g_taxTable.GetNameAt(t), 25), Safe(number, 40));
    }
    if (!bill.IsDeliveryBill()) {
        if ((c.source == kBillSourceOrder || c.source == kBillSourceClosed ||
             c.source == kBillSourceCancellation) &&
            (bill.IsTableBill() || bill.IsQuickServiceBill() || bill.IsRunningBill() ||
             bill.IsTakeOutBill() || bill.IsQueueLaneBill()))
            Job().AppendFormat("[CENTER][ST]%ld %s[/ST][/CENTER][CR][LF]",
                               static_cast<long>(bill.GetCustomerCount(0)), GetResText(214));
    } else if (g_deliverySettings.IsByte57NotOne() && c.source != kBillSourceCancellation) {
        PrintClientSheet(g_client, Job(), PublicName(bill.GetEmployeeNumber()));
    }
    if (g_commerceSetup.IsModeBit8Clear(c.billKind) ||
        (c.source == kBillSourceOrder && g_orderDoc.IsQuickServiceMode6())) {
        Job().AppendText("[LF][CENTER][ST]");
        Job().AppendResText(243, 1);
        Job().AppendText("[/ST][/CENTER][CR][LF]");
        Job().AppendText("[CENTER][ST]");
        Job().AppendText(S(244));
        Job().AppendFormat(": %s", PublicName(bill.GetEmployeeIndex()));
        Job().AppendText("[/ST][/CENTER][CR][LF]");
    }
    Job().AppendText("[LF]");
    g_commerceSetup.PrintFooter(Job());
    // The filled and the blank room lines exclude each other: a room charge is a payment, so
    // anyPayment is set whenever roomCharge is.
    if (c.roomCharge && c.baseKind != kBillPrintInternal)
        AppendRoomLines(c, Safe(bill.GetRoomNumber(), BillDataBlock::kRoomNumberSize),
                        bill.GetGuestNumber(), bill.GetFolioNumber(), false);
    if (!c.anyPayment && c.signaturePrinted && g_roomLink.PrintsRoomChargeForm() &&
        c.baseKind != kBillPrintInternal)
        AppendRoomLines(c, "", 0, 0, true);
    // The savings are rounded before the comparison, so 0.004 prints nothing while 0.006 prints as
    // 0.01.
    if (bill.ShowsSavings() && RoundMoney(bill.GetSavedAmount()) >= 0.01)
        Job().AppendFormat("[LF][ST]%s %s[/ST][CR][LF][LF]", S(250),
                           Money(RoundMoney(bill.GetSavedAmount())).c_str());
    if (c.baseKind == 2)
        Job().AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", S(248));
    else if (c.baseKind == 3)
        Job().AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", S(249));
    // Of the kinds 0 to 5 this leaves 1, 2 and 3, which get a signature line unless the member or
    // room part has already printed one.
    if (c.baseKind != 0 && c.baseKind != 4 && c.baseKind != 5 && !c.signaturePrinted) {
        Job().AppendText("[LF]");
        Job().AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    }
    if (bill.IsDeliveryBill() && g_deliverySettings.IsByte26OneOrTwo())
        AppendDeliveryNumber(c, false);
    if (c.source == kBillSourceOrder) {
        // The choice follows the order here and not the bill, with the same values as in the
        // banner: 1000 less the negative table number, or the bill number.
        if (g_orderDoc.IsDelivery() && g_deliverySettings.TestByte42Bit2())
            Job().AppendFormat("[BARCODE][ST]%ld[/ST][/BARCODE][CR]",
                               static_cast<long>(1000 - g_orderDoc.GetTableNumber()));
        else if (!g_orderDoc.IsDelivery() && g_settings.IsOption205Bit2())
            Job().AppendFormat("[BARCODE][ST]%ld[/ST][/BARCODE][CR]",
                               static_cast<long>(bill.GetBillNumber()));
        int32_t orderTime = g_orderDoc.GetOrderTime();
        if (orderTime != 0 && g_orderDoc.IsPrintFlagClear()) {
            // A spooled delivery in dispatch mode gets a marker in the place where the order time
            // would stand; all others print the time.
            if (Job().IsSpooled() && bill.IsDeliveryBill() && g_deliverySettings.IsDispatchMode()) {
                Job().AppendText("[PRECMD]");
            } else {
                Job().AppendText("[RESET][LARGE][CENTER][ST]");
                Job().AppendFormat("**%s %s**", S(335), FormatTime(orderTime, 0));
                Job().AppendText("[/ST][/CENTER][/LARGE][CR][LF]");
            }
        }
    }
    if ((c.source == kBillSourceOrder && bill.IsQuickServiceBill() &&
         g_eftContext.IsKind5WithOption1()) ||
        c.source == kBillSourceClosed) {
        // The bill numbers are compared so that the payment terminal's text is printed only on the
        // bill it belongs to, not on the next one printed.
        if (g_eftContext.GetLastBillNumber() == bill.GetBillNumber() && !g_eftContext.IsKind6To8())
            g_eftContext.PrintReceiptText(Job());
    }
    AppendCoupon(c);
    // The duplicate label covers the internal print, the further copies of one job and a record
    // that was already marked as duplicate before the first copy.
    if (c.baseKind == kBillPrintInternal || c.copyDuplicate ||
        c.record.GetInt32(FiscalRecord::kDuplicate) == 1)
        Job().AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]", S(1305));
    // These lines close each copy, including its cut. Nothing of the same copy may be appended
    // after them, since the next text belongs to the following copy.
    Job().AppendText("[FOOTERMEV][NOMEV]");
    Job().AppendText(S(203));
    Job().AppendText("[/NOMEV][IFMEV][LF][/IFMEV][CUTTER][/FOOTERMEV]");
}
