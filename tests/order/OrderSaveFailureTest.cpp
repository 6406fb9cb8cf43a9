// The saves of an order against the test server when the order cannot be
// packed (the station is short of memory for the packed order): each save
// answers 0, the server keeps the order it had, and the next save that can
// pack it goes through.
#include "OrderFlowSupport.h"

#include "order/OrderWire.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"

#include <functional>
#include <new>

namespace {

// While set, the nothrow allocation of the packed order fails.
bool g_failPackBuffer = false;

} // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failPackBuffer && size == static_cast<std::size_t>(orderwire::kBufferSize))
        return nullptr;
    // The ordinary allocation, so that every delete matches it.
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

TEST_F(OrderFlow, SaveThatCannotPackTheOrderAnswersZero) {
    const struct {
        const char* name;
        std::function<int32_t()> save;
    } cases[] = {
        {"PutTable unlocking", [] { return g_orderDoc.PutTable(1, 0); }},
        {"PutTable keeping the lock", [] { return g_orderDoc.PutTable(0, 0); }},
        {"PutTableNoCommand", [] { return g_orderDoc.PutTableNoCommand(0, 0); }},
        {"PutTableNoCommandUpdate", [] { return g_orderDoc.PutTableNoCommandUpdate(); }},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open(kSampleOrderTable), 1);
        const int32_t line = g_orderDoc.GetLineCount(1);
        ASSERT_EQ(g_orderDoc.AddLine(1, kSampleItemSteak, 0, 2.0f, 0, 12.0, nullptr, 0), 1);
        g_failPackBuffer = true;
        const int32_t saved = c.save();
        g_failPackBuffer = false;
        EXPECT_EQ(saved, 0);
        // The line is not taken for sent.
        EXPECT_EQ(g_orderDoc.GetSentQuantity(1, line), 0.0f);
        // The order can still be saved, without the line the failed save
        // lost; the server held the order as before.
        ASSERT_EQ(g_orderDoc.LiveData().GetLineQuantity(1, line), 2.0f);
        g_orderDoc.LiveData().SetLineQuantity(1, line, 0.0f);
        ASSERT_EQ(g_orderDoc.PutTable(1, 0), 1);
    }
}

} // namespace
