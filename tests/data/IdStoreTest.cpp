/*
 * Checks how a station's id store and option bytes survive loading, saving and odd values. The
 * store tests put raw files in the fixture's data folder, load a store from them, and compare both
 * its getters and the bytes it writes back. The options test needs no files: it pokes single bytes
 * and reads the getters that depend on them.
 */
#include "support/DataFolder.h"

#include "data/IdStore.h"
#include "data/StationOptions.h"

#include <cstring>

TEST_F(DataFolderTest, IdStoreLoadsStationAndCreatesItsFiles) {
    // The station number is the first byte taken unsigned, so 0xC8 gives 200 and the trailing
    // letters are ignored.
    Write("file1.dat", std::string("\xC8zz", 3));
    CIdStore store;
    store.Load();
    EXPECT_EQ(store.GetStationNumber(), 200);
    EXPECT_EQ(Read("ids.dat"), std::string(1832, '\xFF'));
    EXPECT_EQ(Read("trxpaym.dat"), "");
    EXPECT_EQ(store.GetPendingPaymentValue(), 0);
}

TEST_F(DataFolderTest, IdStoreKeepsTheStampsOfIdsFile) {
    Write("file1.dat", "\x05");
    std::string ids(1832, '\0');
    int16_t menu = 77, popup = 12, employeeChunk9 = -3;
    std::memcpy(&ids[322], &menu, 2);
    std::memcpy(&ids[1830], &popup, 2);
    // Stamps are two bytes each, so employee chunk 9 lies 18 bytes after chunk 0 at 1808.
    std::memcpy(&ids[1808 + 18], &employeeChunk9, 2);
    Write("ids.dat", ids);
    CIdStore store;
    store.Load();
    EXPECT_EQ(store.GetStamps().menu, 77);
    EXPECT_EQ(store.GetStamps().popups, 12);
    EXPECT_EQ(store.GetStamps().employeeChunks[9], -3);
    EXPECT_EQ(store.GetStamps().commerce, -1); // not kept
    // A short file fills only the stamps it holds.
    Write("ids.dat", ids.substr(0, 325));
    // The 325 bytes still hold the whole menu stamp at 322 and 323; stamps beyond the end stay -1.
    CIdStore shortStore;
    shortStore.Load();
    EXPECT_EQ(shortStore.GetStamps().menu, 77);
    EXPECT_EQ(shortStore.GetStamps().itemChunks[0], -1);
    EXPECT_EQ(shortStore.GetStamps().popups, -1);
    shortStore.ResetStamps();
    shortStore.Save();
    EXPECT_EQ(Read("ids.dat"), std::string(1832, '\xFF'));
}

TEST_F(DataFolderTest, IdStorePendingPaymentAndDeviceFlags) {
    Write("file1.dat", "\x01");
    CIdStore store;
    store.Load();
    // The amount is rounded to cents before it is stored, 12.345 becoming 12.35, while the -7
    // reads back as 0.
    EXPECT_EQ(store.SavePendingPayment(12.345, -7), 1);
    std::string saved = Read("trxpaym.dat");
    ASSERT_EQ(saved.size(), 18u);
    float amount = 0;
    std::memcpy(&amount, saved.data(), 4);
    EXPECT_FLOAT_EQ(amount, 12.35f);
    EXPECT_EQ(saved.substr(8), std::string(10, '\0'));
    EXPECT_DOUBLE_EQ(store.GetPendingPaymentAmount(), 12.35);
    EXPECT_EQ(store.GetPendingPaymentValue(), 0);
    CIdStore restarted;
    restarted.Load();
    EXPECT_DOUBLE_EQ(restarted.GetPendingPaymentAmount(), 12.35);

    store.GetDeviceFlags()[0] = 3;
    store.GetDeviceFlags()[95] = 2;
    EXPECT_TRUE(store.IsDeviceFlagSet(-4));
    EXPECT_FALSE(store.IsDeviceFlagSet(200));
}

TEST(StationOptions, GettersFollowTheirBytes) {
    CStationOptions options;
    EXPECT_EQ(options.GetSize(), 78);
    EXPECT_FALSE(options.HasRegions());
    EXPECT_EQ(options.GetKitchenScreenCount(), 0);
    uint8_t* b = options.GetData();
    // Byte 39 holds the region count, but it counts as 0 until byte 14 is set.
    b[39] = 5;
    EXPECT_EQ(options.GetRegionCount(), 0);
    b[14] = 1;
    b[39] = 1;
    EXPECT_TRUE(options.HasSingleRegion());
    EXPECT_FALSE(options.HasMultipleRegions());
    b[39] = 3;
    EXPECT_TRUE(options.HasMultipleRegions());
    // An out-of-range count gives 0 regions, whereas the kitchen screen count below is capped, 25
    // becoming 20.
    b[39] = 0xF0;
    EXPECT_EQ(options.GetRegionCount(), 0);
    b[57] = 25;
    EXPECT_EQ(options.GetKitchenScreenCount(), 20);
    b[47] = 2;
    EXPECT_FALSE(options.AllowsExtraColourSchemes());
    // This byte is read as signed, so 0xFF gives -1.
    b[12] = 0xFF;
    EXPECT_EQ(options.GetValue12(), -1);
}
