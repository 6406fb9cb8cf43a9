#include "widgets/DialogScreen.h"

#include "../../tools/testserver/ServerProcess.h"
#include "BillGolden.h"
#include "BillPrintFolder.h"
#include "PrintTestSupport.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "printing/BillPrinter.h"
#include "printing/FiscalRecord.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"
#include "widgets/MessagePanel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string BuildFolder() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < 3 && path.rfind('/') != std::string::npos; ++i)
        path.resize(path.rfind('/'));
    return path;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The fiscal records a job's markup holds after its first block, and the
// markup with each of them shown as "[MEVDATA](record)".
struct SplitJob {
    std::vector<FiscalRecord> records;
    std::string markup;
};
SplitJob SplitRecords(const std::string& markup) {
    SplitJob job;
    const std::string tag = "[MEVDATA]";
    size_t from = 0;
    for (size_t at = markup.find(tag); at != std::string::npos; at = markup.find(tag, from)) {
        job.markup += markup.substr(from, at - from) + tag + "(record)";
        const size_t start = at + tag.size();
        const size_t n = std::min<size_t>(FiscalRecord::kSize, markup.size() - start);
        FiscalRecord record;
        std::memcpy(record.Bytes(), markup.data() + start, n);
        job.records.push_back(record);
        from = start + n;
    }
    job.markup += markup.substr(from);
    return job;
}

// Bills of the open order printed on the headless screen (a member bill
// tells that the member cannot be loaded), spooled in a temporary share
// under the Paris time zone; the test server answers the bill printer's
// requests when started.
class BillExchange : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("file93.dat", "");
        m_share.WriteFile("station/file1.dat", std::string(1, '\x07'));
        g_idStore.Load();
        SetStationLanguageSource(+[] { return int32_t{1}; });
        InstallMessagePanel();
        Keep(g_settings.GetData(), CSettings::kSize, m_settings);
        Keep(g_commerceSetup.GetData(), CCommerceSetup::kSize, m_commerce);
        Keep(g_deliverySettings.GetData(), g_deliverySettings.GetDataSize(), m_delivery);
        Keep(g_clubMember.GetData(), g_clubMember.GetDataSize(), m_club);
        Keep(g_client.GetRecord(), ClientRecord::kSize, m_client);
        BuildSamplePaymentModes(g_paymentModes);
        UseSampleItemsAndSpooledJob();
        g_printJob.ResetText(nullptr);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetBillEntry(0, 0, 1);
        g_orderDoc.LiveData().SetBlockChanged(0, 1);
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        g_orderDoc.Clear();
        Restore(m_settings, g_settings.GetData());
        Restore(m_commerce, g_commerceSetup.GetData());
        Restore(m_delivery, g_deliverySettings.GetData());
        Restore(m_club, g_clubMember.GetData());
        Restore(m_client, g_client.GetRecord());
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetMessagePanelMaker(nullptr);
        SetStationLanguageSource(nullptr);
        setenv("TZ", "UTC", 1);
        tzset();
        DialogScreen::TearDown();
    }
    // Each test starts from zeroed records, as a station before its download.
    static void Keep(uint8_t* data, int32_t size, std::vector<uint8_t>& out) {
        out.assign(data, data + size);
        std::memset(data, 0, static_cast<size_t>(size));
    }
    static void Restore(const std::vector<uint8_t>& saved, uint8_t* data) {
        std::memcpy(data, saved.data(), saved.size());
    }
    void StartServer() {
        std::vector<std::string> args = {"--port",        "0",       "--share", m_share.Path(),
                                         "--data-folder", "station", "--log",   LogPath(),
                                         "--max-seconds", "60"};
        ASSERT_TRUE(m_server.Start(BuildFolder() + "/tools/testserver/quorin-testserver", args));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(7);
    }
    std::string LogPath() const { return m_share.Join("server.log"); }
    // The server's log lines once there are count of them (5 s at most).
    std::vector<std::string> WaitLog(size_t count) const {
        return WaitLogLines(LogPath(), count, 5000);
    }
    static CBill OrderBill() {
        CBill bill;
        BuildSampleClosedBill(bill);
        bill.Data().SetClosedMarker(0);
        bill.Normalize();
        return bill;
    }
    static void Print(CBill& bill) {
        PrintBill(bill, 0, kBillSourceOrder, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
    }

    CTempDir m_share;
    CTestServerProcess m_server;
    std::vector<uint8_t> m_settings, m_commerce, m_delivery, m_club, m_client;
};

TEST_F(BillExchange, MemberBillInThreeCopies) {
    g_settings.GetData()[571] = 16; // the sales-recording module is in use
    // The club options ask for two copies more than the first.
    g_clubMember.GetData()[ClubOptionsRecord::kPrintCount] = 2;
    CBill bill = OrderBill();
    bill.Data().SetMemberNumber(43);
    bill.Normalize();
    Script("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n");
    RunCall([&] {
        Print(bill);
        return 0;
    });

    FiscalRecord first;
    std::memcpy(first.Bytes(), g_printJob.GetText() + 9, FiscalRecord::kSize);
    EXPECT_EQ(first.GetInt32(FiscalRecord::kDuplicate), 0);
    SplitJob job = SplitRecords(JobMarkup(g_printJob));
    // The second and third copies carry their own record, marked as a
    // duplicate and without references, and end with the internal-use banner.
    ASSERT_EQ(job.records.size(), 2u);
    for (const FiscalRecord& r : job.records) {
        EXPECT_EQ(r.GetInt32(FiscalRecord::kDuplicate), 1);
        EXPECT_EQ(r.GetTransactionTime(), first.GetTransactionTime());
        EXPECT_EQ(r.GetInt32(FiscalRecord::kTransactionNumber),
                  first.GetInt32(FiscalRecord::kTransactionNumber));
        const uint8_t* references = r.Bytes() + FiscalRecord::kReferenceNumbers;
        EXPECT_TRUE(std::all_of(references, references + 1200, [](uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(Count(job.markup, "*INTERNAL USE*"), 2u);
    EXPECT_TRUE(MatchesGolden(Readable(job.markup), "member_three_copies"));
}

TEST_F(BillExchange, LineRemarksFromTheServer) {
    StartServer();
    // Both parts of each line's remark follow the line, the second first.
    g_settings.GetData()[571] = 64 | 32;
    CBill bill = OrderBill();
    Print(bill);
    const std::string markup = JobMarkup(g_printJob);
    // A remark of 25 bytes without a NUL is read within its field.
    EXPECT_NE(markup.find("[CENTER][ST](rvir froi/Sans gluten, s)[/ST][/CENTER]"),
              std::string::npos)
        << markup;
    // The fixture names the other remarks after the code sent, the item + 1.
    EXPECT_NE(markup.find("[CENTER][ST](Remarque " + std::to_string(kSampleItemSteak + 1) +
                          ")[/ST][/CENTER]"),
              std::string::npos)
        << markup;
    std::vector<std::string> log = WaitLog(1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                return line.find("GETCOMPLEMENTARYITEMINFO") != std::string::npos;
                            }),
              1);
}

TEST_F(BillExchange, CouponCountOfADelivery) {
    StartServer();
    uint8_t* delivery = g_deliverySettings.GetData();
    delivery[DeliverySettingsRecord::kOrderCycle] = 5;
    std::memcpy(delivery + DeliverySettingsRecord::kHeaderLines, "&MERCI", 6);
    std::memcpy(delivery + DeliverySettingsRecord::kHeaderLines + 25, "Votre pizza offerte", 19);
    struct Case {
        int32_t counted; // orders of the client before this one
        int32_t a;
        const char* line;
    } cases[] = {
        // This order ends the cycle: the coupon's header lines.
        {4, 2,
         "[LARGE][CENTER][ST]MERCI           [/ST][/CENTER][/LARGE][CR][LF]"
         "[CENTER][ST]Votre pizza offerte      [/ST][/CENTER][CR][LF]"},
        // Counted with this one, three orders remain before the coupon.
        {1, 1, "[CENTER][ST]3 ORDERS BEFORE COUPON[/ST][/CENTER]"},
    };
    size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counted);
        g_client.GetRecord()[ClientRecord::kCouponCounter] = static_cast<uint8_t>(c.counted);
        g_orderDoc.LiveData().SetBillPrintState(0);
        g_orderDoc.LiveData().SetOrderState(9);
        CBill bill = OrderBill();
        bill.Data().SetKind(3);
        bill.Data().SetTableNumber(-25);
        bill.Normalize();
        ASSERT_TRUE(bill.IsDeliveryBill());
        Print(bill);
        const std::string markup = JobMarkup(g_printJob);
        EXPECT_NE(markup.find(c.line), std::string::npos) << markup;
        EXPECT_EQ(g_client.GetRecord()[ClientRecord::kCouponCounter], c.counted + 1);
        std::vector<std::string> log = WaitLog(++logged);
        ASSERT_EQ(log.size(), logged);
        EXPECT_NE(log.back().find("INCREASECOUPONCOUNTLIV"), std::string::npos) << log.back();
        EXPECT_NE(log.back().find("a " + std::to_string(c.a) + " state 9"), std::string::npos)
            << log.back();
    }
}

} // namespace
