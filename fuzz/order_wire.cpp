// Fuzzes what an opening receives: the 50-byte reply word, the int32 length
// of the order and the received form itself, unpacked from input of any
// size and then walked by the snapshot, the queries, packing again and bill
// building in every mode, so that no count or reference from the server can
// take a reader outside the order.
#include "order/OrderDocument.h"
#include "order/OrderWire.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto order = std::make_unique<COrderDocument>(true);
    static std::vector<uint8_t> buffer(orderwire::kBufferSize);

    orderwire::ReplyWord word;
    std::memcpy(word.Bytes(), data, size < 50 ? size : 50);
    // The values read are summed where the optimiser cannot drop them: whole
    // numbers in 64 bits, which the fuzzer's 32-bit values cannot overflow,
    // amounts as they are (they may be anything, NaN included).
    volatile int64_t sink =
        static_cast<int64_t>(word.Employee()) + word.Workstation() + (word.Is("TABLEOK") ? 1 : 0);
    volatile double amounts = 0;

    int32_t length = 0;
    if (size >= 4)
        std::memcpy(&length, data, 4);
    sink = sink + (orderwire::IsReceivableLength(length) ? 1 : 0);

    const int32_t n = static_cast<int32_t>(
        size < static_cast<size_t>(orderwire::kBufferSize) ? size : orderwire::kBufferSize);
    order->UnpackOrder(data, n);
    order->TakeServerSnapshot();
    for (int32_t i = -1; i <= 26; ++i)
        sink = sink + static_cast<int32_t>(std::strlen(order->GetName(i)));
    sink = sink + order->GetPriceLevel() + order->GetTagTime() + order->GetOpeningTime() +
           order->GetServiceKind(1) + (order->HasReducedSentLine(1) ? 1 : 0);
    for (int32_t b = 0; b < COrderDocument::kBills; b += 33)
        sink = sink + order->GetBillPriceLevel(b) + order->GetBillBlockRef(b, 0);
    int32_t packed = 0;
    order->PackOrder(buffer.data(), &packed);
    if (packed > orderwire::kMaxPackedSize)
        __builtin_trap();
    for (int32_t mode = 0; mode <= 2; ++mode)
        amounts = amounts + order->BuildBill(mode, mode * 40)->GetSubtotal(0, 1);
    (void)sink;
    (void)amounts;
    return 0;
}
