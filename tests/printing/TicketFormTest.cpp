#include "widgets/DialogScreen.h"

#include "../../tools/testserver/ServerProcess.h"
#include "base/DataFiles.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/Tickets.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"
#include "support/ServerLog.h"
#include "support/TempDir.h"
#include "widgets/CalendarFields.h"
#include "widgets/MessagePanel.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kConcert = 900; // admission
constexpr int32_t kMuseum = 901;  // admission
constexpr int32_t kSteak = 902;   // not an admission

int32_t At(int y, int m, int d, int h = 0, int min = 0) {
    return static_cast<int32_t>(MakeLocalTime(y, m, d, h, min, 0));
}

std::string Tap(int32_t x, int32_t y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The form's rows, top to bottom, and its bottom buttons.
constexpr int32_t kRowTops[] = {31, 60, 88, 117, 145, 174, 202, 231, 259, 288};
std::string TapRow(int32_t row) {
    return Tap(120, (kRowTops[row] + kRowTops[row + 1]) / 2);
}
const std::string kTapBegin = TapRow(0);
const std::string kTapExpiry = TapRow(1);
const std::string kTapQuantity = TapRow(2);
const std::string kTapComment1 = TapRow(3);
const std::string kTapMode = TapRow(6);
const std::string kTapLevel = TapRow(7);
const std::string kTapConsignment = Tap(41, 302);
const std::string kTapSave = Tap(119, 302);
const std::string kTapExit = Tap(197, 302);
// Pick list of two columns and ten rows: the first entry.
const std::string kTapFirstItem = Tap(3 + 233 / 4, 15 + 273 / 20);

// The date picker: accept, and the day button of a date of the month shown.
const std::string kTapPickerAccept = Tap(148, 302);
const std::string kTapPickerNone = Tap(32, 302);
const std::string kTapNextMonth = Tap(206, 17);
const std::string kTapPreviousMonth = Tap(32, 17);
std::string TapDay(int year, int month, int day) {
    PlatCalendar first{};
    GetLocalFields(MakeLocalTime(year, month, 1, 12, 0, 0), &first);
    PlatCalendar f{};
    GetLocalFields(MakeLocalTime(year, month, day, 12, 0, 0), &f);
    const int row = (day - 1 + first.weekday) / 7;
    const float cw = 233 / 7.0f;
    const float rh = 171 / 6.0f;
    const float rowY = 88.0f + static_cast<float>(row) * rh;
    const int x1 = 3 + static_cast<int>(static_cast<float>(f.weekday) * cw);
    const int x2 = 3 + static_cast<int>(static_cast<float>(f.weekday + 1) * cw);
    return Tap((x1 + x2) / 2, static_cast<int>(rowY + rh / 2));
}

std::string Hex(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The 240 hex digits of the three 40-byte comment fields.
std::string CommentsHex(const std::string& c1, const std::string& c2, const std::string& c3) {
    std::string out;
    for (const std::string* c : {&c1, &c2, &c3})
        out += Hex(*c) + std::string(80 - 2 * c->size(), '0');
    return out;
}

std::string BuildFolder() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<size_t>(n) : 0);
    for (int i = 0; i < 3 && path.rfind('/') != std::string::npos; ++i)
        path.resize(path.rfind('/'));
    return path;
}

// The ticket form on the headless screen under the Paris time zone, with two
// admission items, three price levels and the manager logged in; the test
// server takes the ticket orders when started.
class TicketForm : public DialogScreen {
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
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        uint8_t* s = g_settings.GetData();
        s[599] = 2;
        std::strcpy(reinterpret_cast<char*>(s + 600), "Regular");
        std::strcpy(reinterpret_cast<char*>(s + 625), "Happy hour");
        std::strcpy(reinterpret_cast<char*>(s + 650), "Members");
        // Admission items other tests left in the catalogue are hidden, so
        // that the list offers the fixture's two.
        for (int32_t id = 0; id < CItemTable::kItemCount; ++id) {
            if (!g_itemTable.IsUsed(id))
                continue;
            CSaleItem item;
            g_itemTable.GetItem(id, item);
            if (!item.IsAdmission())
                continue;
            uint8_t* record = g_itemTable.GetRecord(id);
            m_hidden.push_back({id, record[ItemRecord::kType]});
            record[ItemRecord::kType] = 0;
        }
        StoreItem(kConcert, "Concert", kItemTypeAdmission);
        StoreItem(kMuseum, "Museum", kItemTypeAdmission);
        StoreItem(kSteak, "Steak", 0);
        BuildSampleStaff(g_employeeTable);
        BuildSamplePriceModes(g_priceModeTable);
        g_employeeTable.SetCurrent(kSampleManager);
        InstallMessagePanel();
        SetManagerRights(0x08, 0x08);
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        SetManagerRights(0, 0);
        SetMessagePanelMaker(nullptr);
        g_priceModeTable.SetCurrentMode(0);
        for (int32_t id : {kConcert, kMuseum, kSteak}) {
            CSaleItem empty;
            empty.ResetRecord();
            g_itemTable.StoreItem(empty.Record().Bytes(), id, -1);
        }
        for (const Hidden& h : m_hidden)
            g_itemTable.GetRecord(h.id)[ItemRecord::kType] = h.type;
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        setenv("TZ", "UTC", 1);
        tzset();
        DialogScreen::TearDown();
    }
    static void StoreItem(int32_t id, const char* name, int32_t type) {
        CSaleItem sale;
        sale.ResetRecord();
        ItemRecord& r = sale.Record();
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
        r.SetInt8(ItemRecord::kAvailable, 1);
        r.SetInt32(ItemRecord::kState, 1);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
    // Byte 153 bit 0x08 sells the tickets first; byte 2318 bit 0x08 (with
    // it) offers the consignment toggle.
    static void SetManagerRights(uint8_t sell, uint8_t consign) {
        uint8_t* profile = g_employeeTable.GetProfileTable().GetRecord(kSampleProfileManager);
        profile[153] = static_cast<uint8_t>((profile[153] & ~0x08) | sell);
        profile[2318] = static_cast<uint8_t>((profile[2318] & ~0x08) | consign);
    }
    void StartServer() {
        std::vector<std::string> args = {
            "--port",        "0",       "--share", m_share.Path(),
            "--data-folder", "station", "--log",   m_share.Join("server.log"),
            "--max-seconds", "60"};
        ASSERT_TRUE(m_server.Start(BuildFolder() + "/tools/testserver/quorin-testserver", args));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(5);
    }
    // Each form opens at the fixture's now.
    void RunForm(const std::string& script) {
        PlatSetUtcMillis(kNowMillis);
        Script(script);
        RunCall([] {
            g_settings.PrintTickets(12);
            return 0;
        });
    }
    // The server's log lines once there are count of them (5 s at most).
    std::vector<std::string> WaitLog(size_t count) const {
        return WaitLogLines(m_share.Join("server.log"), count, 5000);
    }
    void ExpectPicture(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1)
            << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "printing", name));
    }

    struct Hidden {
        int32_t id;
        uint8_t type;
    };

    CTempDir m_share;
    CTestServerProcess m_server;
    std::vector<uint8_t> m_settings;
    std::vector<Hidden> m_hidden;
};

TEST_F(TicketForm, Pictures) {
    // The level row and the consignment toggle, ticked, with a comment.
    RunForm(kTapFirstItem + kTapComment1 + "type Rang B\nkey ENTER\nkey ESC\n" + kTapConsignment +
            "shot ticket_form\n" + kTapExit);
    ExpectPicture("ticket_form");

    // One price level: no level row.
    g_settings.GetData()[599] = 0;
    RunForm(kTapFirstItem + "shot ticket_form_no_levels\n" + kTapExit);
    ExpectPicture("ticket_form_no_levels");

    // An expiry on the opening day lies before the opening time.
    RunForm(kTapFirstItem + kTapExpiry + TapDay(2026, 12, 15) + kTapPickerAccept +
            "shot ticket_min_date\nkey ENTER\n" + kTapExit);
    ExpectPicture("ticket_min_date");
}

TEST_F(TicketForm, EndsWithoutARequest) {
    StartServer();
    // Exit of the item list; Exit of the form; a refused confirmation, then Exit.
    RunForm(Tap(197, 302));
    RunForm(kTapFirstItem + kTapExit);
    RunForm(kTapFirstItem + kTapConsignment + kTapSave + "key ESC\n" + kTapExit);
    // Without an admission item the list is empty and the form ends at once.
    for (int32_t id : {kConcert, kMuseum})
        StoreItem(id, "Menu", 0);
    RunForm("");
    // A marker request: nothing was logged before it.
    uint8_t reply = 0;
    ASSERT_NE(g_serverLink->OpenRequest("VALIDATETICKET", 1, 0), 0);
    int32_t zero = 0;
    g_serverLink->SendBlock(&zero, 4);
    g_serverLink->SendBlock(&zero, 4);
    g_serverLink->ReceiveBlock(&reply, 1);
    g_serverLink->CloseRequest();
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("VALIDATETICKET"), std::string::npos) << log[0];
}

// Each case runs the form to a confirmed Save of a consignment (no sale) and
// reads the fields the server received.
TEST_F(TicketForm, DatesQuantityAndChoicesAsSent) {
    StartServer();
    const int32_t opened = static_cast<int32_t>(kNowMillis / 1000);
    struct Case {
        const char* name;
        std::string script;
        int32_t begin;
        int32_t expiry;
        std::string rest; // quantity, mode, level and comments as logged
    } cases[] = {
        {"untouched: begin is the opening time", "", opened, 0,
         "mode 0 level 0 comments " + CommentsHex("", "", "")},
        {"expiry kept, then moved by a later begin",
         kTapExpiry + TapDay(2026, 12, 20) + kTapPickerAccept + kTapBegin + TapDay(2026, 12, 22) +
             kTapPickerAccept,
         At(2026, 12, 22), At(2026, 12, 22), "mode 0 level 0"},
        {"an earlier begin leaves the expiry",
         kTapExpiry + TapDay(2026, 12, 20) + kTapPickerAccept + kTapBegin + TapDay(2026, 12, 16) +
             kTapPickerAccept,
         At(2026, 12, 16), At(2026, 12, 20), "mode 0 level 0"},
        {"expiry on the opening day refused, accepted once begin is that day",
         kTapExpiry + TapDay(2026, 12, 15) + kTapPickerAccept + "key ENTER\n" + kTapBegin +
             TapDay(2026, 12, 15) + kTapPickerAccept + kTapExpiry + TapDay(2026, 12, 15) +
             kTapPickerAccept,
         At(2026, 12, 15), At(2026, 12, 15), "mode 0 level 0"},
        {"None clears the expiry",
         kTapExpiry + TapDay(2026, 12, 20) + kTapPickerAccept + kTapExpiry + kTapPickerNone, opened,
         0, "mode 0 level 0"},
        // Midnights of both daylight-saving change days.
        {"begin on the spring change day",
         kTapBegin + kTapNextMonth + kTapNextMonth + kTapNextMonth + TapDay(2027, 3, 28) +
             kTapPickerAccept,
         At(2027, 3, 28), 0, "mode 0 level 0"},
        {"begin on the autumn change day",
         kTapBegin + kTapPreviousMonth + kTapPreviousMonth + TapDay(2026, 10, 25) +
             kTapPickerAccept,
         At(2026, 10, 25), 0, "mode 0 level 0"},
        {"mode 3 and level 2", kTapMode + "type 3\nkey ENTER\n" + kTapLevel + "type 2\nkey ENTER\n",
         opened, 0, "mode 2 level 1"},
    };
    size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunForm(kTapFirstItem + c.script + kTapConsignment + kTapSave + "key ENTER\n");
        std::vector<std::string> log = WaitLog(++logged);
        ASSERT_EQ(log.size(), logged);
        const std::string& line = log.back();
        EXPECT_NE(line.find("PRINTTICKETS"), std::string::npos) << line;
        const std::string fields = "employee 12 quantity 1 item " + std::to_string(kConcert) +
                                   " begin " + std::to_string(c.begin) + " expiry " +
                                   std::to_string(c.expiry) + " " + c.rest;
        EXPECT_NE(line.find(fields), std::string::npos) << line << "\nwanted " << fields;
        EXPECT_NE(line.find(" member 0"), std::string::npos) << line;
    }
}

TEST_F(TicketForm, QuantityAndChainedComments) {
    StartServer();
    // A quantity of 0 is refused and 25 is kept; Enter in comment 1 opens
    // comment 2, then comment 3, without a touch; comment 3 opens nothing, so
    // the next touch reaches the form. Escape in comment 1 chains nothing.
    RunForm(kTapFirstItem + kTapQuantity + "type 0\nkey ENTER\nkey ENTER\n" + kTapQuantity +
            "type 25\nkey ENTER\n" + kTapComment1 + "type Concert du soir\nkey ENTER\n" +
            "type Rang B\nkey ENTER\ntype " + std::string(45, 'Z') + "\nkey ENTER\n" +
            kTapComment1 + "key ESC\n" + kTapConsignment + kTapSave + "key ENTER\n");
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    const std::string expected = "employee 12 quantity 25 item " + std::to_string(kConcert);
    EXPECT_NE(log[0].find(expected), std::string::npos) << log[0];
    // The keyboard starts in capitals; Escape empties nothing accepted before.
    EXPECT_NE(log[0].find("comments " +
                          CommentsHex("CONCERT DU SOIR", "RANG B", std::string(39, 'Z')) +
                          " member 0"),
              std::string::npos)
        << log[0];
}

TEST_F(TicketForm, ConsignmentOnlyWithTheRight) {
    StartServer();
    // Without byte 2318 the toggle is missing: its place does nothing, and
    // the employee, who need not sell first, sends the order at once.
    SetManagerRights(0, 0);
    RunForm(kTapFirstItem + kTapConsignment + kTapSave + "key ENTER\n");
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("PRINTTICKETS"), std::string::npos) << log[0];
}

// The manager's profile sells the tickets first: the batch goes on table 50
// as a quick-service order at 18.00 a ticket, through the bill separation
// and the settlement, before the batch is ordered.
class TicketSale : public TicketForm {
protected:
    void SetUp() override {
        TicketForm::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
        m_mayPay = g_employeeTable.GetProfileTable().GetRecord(kSampleProfileManager)[30];
        g_employeeTable.GetProfileTable().GetRecord(kSampleProfileManager)[30] = 1;
        CSaleItem sale;
        g_itemTable.GetItem(kConcert, sale);
        ItemRecord& r = sale.Record();
        r.SetUInt8(ItemRecord::kCountPerUnit, 1);
        for (int32_t level = 0; level < 4; ++level)
            r.SetFloat(ItemRecord::PriceOffset(level, 0), 18.0f);
        g_itemTable.StoreItem(r.Bytes(), kConcert, -1);
        g_orderDoc.Clear();
    }
    void TearDown() override {
        g_orderDoc.Clear();
        g_employeeTable.GetProfileTable().GetRecord(kSampleProfileManager)[30] = m_mayPay;
        TicketForm::TearDown();
    }
    // Profile byte 30: may settle.
    uint8_t m_mayPay = 0;
};

std::string Keyword(const std::string& line) {
    const std::string key = "\"keyword\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    const size_t begin = at + key.size();
    return line.substr(begin, line.find('"', begin) - begin);
}

// Save and Yes, then the quick-service name of the order on table 50.
const std::string kSellToSettlement =
    kTapFirstItem + kTapSave + "key ENTER\ntype Dupont\nkey ENTER\n";

std::vector<std::string> Keywords(const std::vector<std::string>& log) {
    std::vector<std::string> keywords;
    for (const std::string& line : log)
        keywords.push_back(Keyword(line));
    return keywords;
}

TEST_F(TicketSale, SoldOnTable50ThenOrdered) {
    StartServer();
    // A quick-service bill takes the preset cash payment without a touch.
    RunForm(kSellToSettlement);
    const std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    // The order opened, its bill numbered and settled, the table saved:
    // only then the tickets.
    EXPECT_EQ(Keywords(log), (std::vector<std::string>{"GETCOUNTDOWNS", "NUMEROFACTURES",
                                                       "PUTTABLEUNLOCK", "PRINTTICKETS"}));
    EXPECT_NE(log[2].find("\"note\":\"order 50 "), std::string::npos) << log[2];
    EXPECT_NE(log[3].find("employee 12 quantity 1 item " + std::to_string(kConcert)),
              std::string::npos)
        << log[3];
}

// The texts the message box shows, on the real panel.
std::vector<std::string> g_shownTexts;
class RecordedPanel : public CMessageButton {
public:
    explicit RecordedPanel(const char* text) : CMessageButton(text) {
        g_shownTexts.emplace_back(text);
    }
};
CMessagePanel* MakeRecordedPanel(const char* text) {
    return new RecordedPanel(text);
}

// Tickets already paid on table 50 whose order cannot be sent (the link is
// still busy with another request) say "Transaction not done" instead of
// ending silently; unsold tickets end without a word. Neither reaches the
// server.
TEST_F(TicketSale, PaidTicketsThatCannotBeOrderedSayTransactionNotDone) {
    StartServer();
    SetMessagePanelMaker(MakeRecordedPanel);
    g_shownTexts.clear();
    TicketOrder order;
    order.item = kConcert;
    order.quantity = 2;
    ASSERT_NE(g_serverLink->OpenRequest("TESTECHO", 0, 0), 0);
    struct Case {
        bool sold;
        std::vector<std::string> shown;
    } cases[] = {
        {true, {GetResText(1043)}},
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sold ? "sold" : "not sold");
        g_shownTexts.clear();
        Script(c.sold ? "key ENTER\n" : "");
        EXPECT_EQ(RunCall([&] { return OrderTicketBatch(12, order, c.sold); }), 0);
        EXPECT_EQ(g_shownTexts, c.shown);
    }
    g_serverLink->CloseRequest();
    const std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(Keyword(log[0]), "TESTECHO");
}

} // namespace
