// The test server's time cards and tip declarations across a kill.
#include "StoreFixture.h"

// Saves one employee's card, schedule and declaration through server requests, restarts the
// server, then loads them by the same employee number and compares them byte for byte.
TEST_F(ServerStoreFlow, TimeCardAndTipDeclarationAreFoundAfterAKill) {
    Start();
    // The cashier's card saved with a byte of its own, and a declaration.
    std::vector<uint8_t> card(CTimeCard::kCardSize, 0);
    std::vector<uint8_t> schedule(CTimeCard::kScheduleSize, 0);
    // The two marks differ and the remaining bytes stay zero, so a reply of blank blocks fails the
    // comparisons below.
    card[0] = 0x5A;
    schedule[0] = 0x33;
    ASSERT_NE(g_serverLink->OpenRequest("HORODATEUR", CTimeCard::kModeSave, kSampleCashier), 0);
    g_serverLink->SendBlock(card.data(), CTimeCard::kCardSize);
    g_serverLink->SendBlock(schedule.data(), CTimeCard::kScheduleSize);
    g_serverLink->CloseRequest();
    DeclarationRecord declared;
    declared.SetDouble(0, 12.34);
    // Sent as constructed, because the request carries this block after the declaration; nothing
    // below reads it back.
    TipTransferBlock given;
    ASSERT_NE(g_serverLink->OpenRequest("PUTDECLARATION", 0, kSampleCashier), 0);
    g_serverLink->SendBlock(declared.Bytes(), DeclarationRecord::kSize);
    g_serverLink->SendBlock(given.Bytes(), TipTransferBlock::kSize);
    g_serverLink->CloseRequest();

    KillAndRestart();
    std::vector<uint8_t> loaded(CTimeCard::kCardSize);
    std::vector<uint8_t> loadedSchedule(CTimeCard::kScheduleSize);
    // A load returns two blocks more than a save sends, this byte and the break types; both are
    // received in order but not checked.
    uint8_t busy = 0;
    std::vector<uint8_t> breaks(CTimeCard::kBreakTypesSize);
    ASSERT_NE(g_serverLink->OpenRequest("HORODATEUR", CTimeCard::kModeLoad, kSampleCashier), 0);
    g_serverLink->ReceiveBlock(loaded.data(), CTimeCard::kCardSize);
    g_serverLink->ReceiveBlock(loadedSchedule.data(), CTimeCard::kScheduleSize);
    g_serverLink->ReceiveBlock(&busy, 1);
    g_serverLink->ReceiveBlock(breaks.data(), CTimeCard::kBreakTypesSize);
    g_serverLink->CloseRequest();
    EXPECT_EQ(loaded, card);
    EXPECT_EQ(loadedSchedule, schedule);
    DeclarationRecord back;
    ASSERT_NE(g_serverLink->OpenRequest("GETDECLARATION", 0, kSampleCashier), 0);
    g_serverLink->ReceiveBlock(back.Bytes(), DeclarationRecord::kSize);
    g_serverLink->CloseRequest();
    // Compares the whole record, so bytes beyond the 12.34 at offset 0 must match too.
    EXPECT_EQ(std::memcmp(back.Bytes(), declared.Bytes(), DeclarationRecord::kSize), 0);
}
