// Fuzzes the two ways bill data reaches the terminal from outside: a bill
// record received from the server, unpacked and then read, computed and
// packed again (first input byte even), and the payment-mode section of a
// divers.dat of any size, loaded and read through every accessor, with the
// rest of the input as a card text (first byte odd).
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "billing/PaymentModeTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Ends with a path separator, since file names are appended to it directly.
std::string g_folder;

// The three objects are static and serve every run, so the record is cleared first; an input
// shorter than the record then reads as zeros after its end, and bytes past 19236 are ignored.
int32_t ReadBill(const uint8_t* data, size_t size) {
    static auto record = std::make_unique<BillWireRecord>();
    static auto bill = std::make_unique<CBill>();
    static auto copy = std::make_unique<CBill>();
    record->Clear();
    std::memcpy(record->Bytes(), data, size < 19236 ? size : 19236);
    CBill::ConvertWireRecord(*bill, *record, 1);
    int32_t sink = 0;
    // Steps of 7 from -1 land exactly on 1000, so both ends of the range are asked for. In i / 40
    // the -1 truncates to 0, which makes the remark lines run from 0 to 25.
    for (int32_t i = -1; i <= 1000; i += 7) {
        sink += bill->IsLineBillable(i) + bill->IsItemLine(i) + bill->IsSpecialLine(i) +
                bill->GetSpecialLineNumber(i) + bill->GetLineRemarkIndex(i) +
                bill->GetLineService(i);
        sink += static_cast<int32_t>(std::strlen(bill->GetRemarkLine(i / 40)));
    }
    sink += static_cast<int32_t>(
        std::strlen(bill->GetDiscountReference()) + std::strlen(bill->GetRoomGuestName()) +
        std::strlen(bill->GetRoomNumber()) + std::strlen(bill->GetRunningBillName()));
    sink += bill->GetTime() + bill->GetKind() + bill->GetServiceType() + bill->GetTipLine() +
            bill->GetDiscountNumber() + bill->GetPaymentMode(9) + bill->GetCustomerCount(0) +
            bill->IsRedistributed();
    volatile double money = bill->GetSubtotal(1, 1) + bill->GetBalanceDue(SettlementMode::OpenBill, -1) +
                            bill->GetChangeDue() + bill->GetPaidAmount() +
                            bill->GetTipShare(2, nullptr) + bill->GetItemCountTotal();
    (void)money;
    // Recalculation works on a copy, so the bill keeps its unpacked values. Packing then
    // overwrites the shared record, which the next run clears.
    copy->CopyFrom(*bill);
    copy->Recalculate();
    CBill::ConvertWireRecord(*copy, *record, 0);
    return sink;
}

int32_t ReadPaymentModes(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen((g_folder + "divers.dat").c_str(), "wb");
    // Without the new file, Load would not be reading this input, so the run stops here.
    if (f == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Wipes the table so that a short file cannot leave modes from the previous input behind.
    std::memset(g_paymentModes.GetData(), 0, 14560);
    g_paymentModes.Load();
    // The input's end as a card text.
    std::string card(reinterpret_cast<const char*>(data) + (size > 24 ? size - 24 : 0),
                     size > 24 ? 24 : size);
    // Cuts the text at its first zero byte: 24 bytes with a zero at index 5 leave 5 characters.
    card = card.c_str();
    int32_t sink = 0;
    for (int32_t m = -1; m <= 40; ++m) {
        sink += static_cast<int32_t>(std::strlen(g_paymentModes.GetNameAt(m)) +
                                     std::strlen(g_paymentModes.GetIconName(m)) +
                                     std::strlen(g_paymentModes.GetCurrencySymbol(m)));
        sink += g_paymentModes.MatchesCard(m, card.c_str()) + g_paymentModes.GetDecimals(m) +
                g_paymentModes.HasOwnDecimals(m) + g_paymentModes.IsEftKind12Or15Or16(m) +
                g_paymentModes.IsTransferable(m) + g_paymentModes.GetFiscalCategory(m);
        // The last argument of ConvertAmount alternates with the mode number, and is 1 for mode
        // -1.
        volatile double money =
            g_paymentModes.GetAmountCeiling(m) + g_paymentModes.GetDefaultAmount(m) +
            g_paymentModes.ConvertAmount(m, 12.5, m & 1) + g_paymentModes.ComputeTipFee(m, 3.25);
        (void)money;
    }
    return sink;
}

} // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    // The selector byte is not passed on: 0x02 leads to ReadBill, 0x03 to ReadPaymentModes.
    volatile int32_t sink =
        (data[0] & 1) == 0 ? ReadBill(data + 1, size - 1) : ReadPaymentModes(data + 1, size - 1);
    (void)sink;
    return 0;
}
