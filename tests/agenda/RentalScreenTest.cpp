// The question of a continued rental on the headless screen.
#include "link/LinkScreenFixture.h"

#include "agenda/RentalTable.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using RentalScreen = LinkScreen;

// Makes rental 3 the held one, as a "GETLOCATION" reply of status 0 would.
void Hold(CRentalTable& table, const RentalRecord& record) {
    std::vector<uint8_t> reply(2, 0);
    reply.insert(reply.end(), record.Bytes(), record.Bytes() + RentalRecord::kSize);
    size_t at = 0;
    table.ReceiveRental(3, [&](void* buffer, int32_t count) {
        std::memcpy(buffer, reply.data() + at, static_cast<size_t>(count));
        at += static_cast<size_t>(count);
        return 1;
    });
}

} // namespace

TEST_F(RentalScreen, ContinueAsksAndNoKeepsTheEndedRental) {
    auto table = std::make_unique<CRentalTable>();
    RentalRecord ended;
    ended.SetStart(1797318000);
    ended.SetEnd(1797322500);
    ended.SetPrintCount(1);
    ended.SetDiscountNumber(4);
    Hold(*table, ended);
    ASSERT_EQ(table->GetCurrentIndex(), 3);

    Script("shot rental_continue\nkey ESC\n");
    EXPECT_EQ(RunCall([&] { return table->ContinueRental(); }), 0);
    ExpectShotIn("agenda", "rental_continue");
    EXPECT_EQ(table->GetCurrentIndex(), 3);
    EXPECT_EQ(std::memcmp(table->GetCurrent().Bytes(), ended.Bytes(), RentalRecord::kSize), 0);
    EXPECT_TRUE(BackBufferIsBackdrop());

    // Yes runs it again; without a server the save cannot be made, so the
    // rental stays held with its end cleared.
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->ContinueRental(); }), 0);
    EXPECT_EQ(table->GetCurrentIndex(), 3);
    EXPECT_EQ(table->GetCurrent().GetEnd(), 0);
    EXPECT_EQ(table->GetCurrent().GetPrintCount(), 0);
    EXPECT_EQ(table->GetCurrent().GetDiscountNumber(), 0);
    EXPECT_EQ(table->GetCurrent().GetStart(), 1797318000);
}
