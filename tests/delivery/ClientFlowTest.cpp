// The client file against the test server: the lookup by telephone with
// one, two, fifty and no clients, the chooser, the client form's saves and
// street search, "Other customer" and the variable fee's question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DeliveryTestSupport.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "catalogue/ItemTable.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleItems.h"

namespace {

using R = ClientRecord;

// Row i of the form's File tab, a button of its bottom row, a tab.
std::string Row(int i) {
    return Tap(120, 24 + 14 * i + 7);
}
std::string Button(int column) {
    return Tap(column * 60 + 30, 305);
}
const std::string kExitForm = Button(3);
const std::string kSaveForm = Button(2);
const std::string kLeaveList = Tap(197, 302);
// The File tab's rows with the sample settings (no information line).
constexpr int kRowNear = 5;
constexpr int kRowCity = 9;

class ClientFlow : public DeliveryScreensTest {
protected:
    void SetUp() override {
        DeliveryScreensTest::SetUp();
        g_client.Record().Clear();
        g_client.SetClientId(-1);
        StartAtNoon();
    }
    void TearDown() override {
        g_client.Record().Clear();
        g_client.SetClientId(-1);
        DeliveryScreensTest::TearDown();
    }
    int32_t LookUp(const char* phone, const std::string& script, int32_t reportOnly = 1) {
        Script(script);
        return RunCall([&] { return g_client.LookUpByPhone(phone, "Nouveau", 1, 1, reportOnly, 0); });
    }
    static std::string Name() { return g_client.GetName(); }
};

} // namespace

TEST_F(ClientFlow, LookUpFindsOneTwoFiftyOrNoClient) {
    struct Case {
        const char* phone;
        std::string script; // the chooser's answer, when there is one
        int32_t result, client;
        std::string name;
        std::vector<std::string> keywords;
    };
    const std::vector<Case> cases = {
        {kSampleClientPhone, "", 3, 0, "Lavoie Marie", {"CHECKCLIENT"}},
        // The chooser lists both clients; the second is fetched.
        {kSampleSharedPhone, "shot client_chooser\n" + TapListEntry(1), 3, 2, "Gagnon Julie",
         {"CHECKCLIENT", "FINDCLIENTMULTI", "GETCLIENT"}},
        // Fifty clients: the chooser's eleventh entry is on its second page.
        {kSampleCrowdPhone, "tap 120 302\n" + TapListEntry(0), 3, 13, "Client 13",
         {"CHECKCLIENT", "FINDCLIENTMULTI", "GETCLIENT"}},
        // Nobody: a blank client that keeps the number and the given name.
        {"5559999", "", 4, -1, "Nouveau", {"CHECKCLIENT"}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(LookUp(k.phone, k.script), k.result) << k.phone;
        EXPECT_EQ(g_client.GetClientId(), k.client) << k.phone;
        EXPECT_EQ(Name(), k.name) << k.phone;
        EXPECT_EQ(std::string(g_client.GetPhone()), k.phone);
        EXPECT_EQ(NewKeywords(), k.keywords) << k.phone;
    }
    ExpectShotIn("delivery", "client_chooser");
    // The telephone travels as 10 bytes, NUL-padded.
    const std::vector<std::string> sent = FieldsIn("CHECKCLIENT");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], Hex(reinterpret_cast<const uint8_t*>("5550187\0\0\0"), 10));
}

TEST_F(ClientFlow, LeavingTheChooserLeavesNoClient) {
    EXPECT_EQ(LookUp(kSampleSharedPhone, kLeaveList), -1);
    EXPECT_EQ(g_client.GetClientId(), -1);
}

TEST_F(ClientFlow, SharedNumberWithoutSeveralClientsTakesTheFirst) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kClientsPerPhone] = 0;
    EXPECT_EQ(LookUp(kSampleSharedPhone, ""), 3);
    EXPECT_EQ(g_client.GetClientId(), 1);
    EXPECT_EQ(NewKeywords(), std::vector<std::string>{"CHECKCLIENT"});
}

TEST_F(ClientFlow, ChooserCountIsBoundedToTheEntriesReceived) {
    // The server announces more than the 50 entries it sends.
    WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                 "\nfindclient-count 30000\n");
    EXPECT_EQ(LookUp(kSampleCrowdPhone, "tap 120 302\ntap 120 302\ntap 120 302\ntap 120 302\n" +
                                             TapListEntry(9)),
              3);
    EXPECT_EQ(g_client.GetClientId(), 52);
}

TEST_F(ClientFlow, NewClientIsCreatedOnlyAfterAnEditAndServedBack) {
    // The form of a number nobody has: only Exit until an edit, then Save.
    const std::string script = Row(kRowNear) + "type PARC\nkey ENTER\n" + kSaveForm + kExitForm;
    EXPECT_EQ(LookUp("5559999", script, 0), -1);
    const int32_t created = g_client.GetClientId();
    EXPECT_EQ(created, kSampleClientCount);
    EXPECT_EQ(NewKeywords(), (std::vector<std::string>{"CHECKCLIENT", "NEWCLIENT", "CHECKCLIENT"}));
    // The server gives the client back as saved, the kept bytes included.
    R saved = g_client.Record();
    g_client.Record().Clear();
    ASSERT_EQ(g_client.Fetch(created), 1);
    EXPECT_EQ(std::memcmp(g_client.GetRecord(), saved.Bytes(), R::kSize), 0);
    EXPECT_EQ(std::string(g_client.FormatNearLine()), "Near PARC");
    EXPECT_EQ(std::string(g_client.GetName()), "Nouveau");
}

TEST_F(ClientFlow, SavedEditKeepsTheRecordsOtherBytes) {
    ASSERT_EQ(LookUp(kSampleClientPhone, ""), 3);
    // Bytes the terminal does not interpret travel unchanged.
    const R before = g_client.Record();
    const std::string script = Row(kRowCity) + "type LAVAL\nkey ENTER\n" + kSaveForm + kExitForm;
    Script(script);
    EXPECT_EQ(RunCall([] { return g_client.RunClientForm("", 1, 1, 1, 0, 0); }), -1);
    EXPECT_EQ(NewKeywords(), (std::vector<std::string>{"CHECKCLIENT", "PUTCLIENT", "GETCLIENT",
                                                        "CHECKCLIENT"}));
    const R& after = g_client.Record();
    EXPECT_EQ(std::string(g_client.FormatCityLine()), "City LAVAL");
    for (size_t at = 0; at < R::kSize; ++at)
        if (at < R::kCity || at >= R::kCity + R::kCitySize) {
            ASSERT_EQ(after.GetUInt8(at), before.GetUInt8(at)) << at;
        }
}

TEST_F(ClientFlow, SaveThatCannotReachTheServerKeepsTheEdit) {
    ASSERT_EQ(LookUp(kSampleClientPhone, ""), 3);
    // The save's request cannot be opened while another one is open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    // The Save button stays after the failure: a second Save fails again.
    RecordingButton::Texts().clear();
    Script(Row(kRowCity) + "type LAVAL\nkey ENTER\n" + kSaveForm + "key ENTER\n" + kSaveForm +
           "key ENTER\n" + kExitForm);
    EXPECT_EQ(RunCall([] { return g_client.RunClientForm("", 1, 1, 1, 0, 0); }), -1);
    EXPECT_EQ(RecordingButton::Texts(),
              (std::vector<std::string>{"Internal error", "Internal error"}));
    int32_t size = 0;
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->CloseRequest();
    // The edit stays in the current client; nothing reached the server.
    EXPECT_EQ(std::string(g_client.FormatCityLine()), "City LAVAL");
    const std::vector<std::string> sent = NewKeywords();
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "PUTCLIENT"), sent.end());
}

TEST_F(ClientFlow, StreetSearchByCode) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kStreetCodeEntry] = 1;
    struct Case {
        std::string script;
        std::string street;
        int32_t code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"type PIN\nkey ENTER\n", "Avenue des Pins", 3, ""},
        {"type ER\nkey ENTER\nshot street_chooser\n" + TapListEntry(1), "Chemin de l'Ermitage",
         2, ""},
        {"type XYZ\nkey ENTER\nkey ENTER\n", "Rue des Erables", 0, "Street not found"},
        {"type ER\nkey ENTER\n" + kLeaveList, "Rue des Erables", 0, ""},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(LookUp(kSampleClientPhone, ""), 3);
        RecordingButton::Texts().clear();
        Script(Row(3) + k.script + kExitForm);
        EXPECT_EQ(RunCall([] { return g_client.RunClientForm("", 1, 1, 1, 0, 0); }), -1);
        char street[R::kStreetSize + 1];
        g_client.Record().CopyText(R::kStreet, R::kStreetSize, street, sizeof street);
        EXPECT_EQ(std::string(street), k.street) << k.script;
        EXPECT_EQ(g_client.Record().GetInt32(R::kStreetCode), k.code) << k.script;
        if (!k.message.empty()) {
            ASSERT_FALSE(RecordingButton::Texts().empty());
            EXPECT_EQ(RecordingButton::Texts().back(), k.message);
        }
    }
    ExpectShotIn("delivery", "street_chooser");
}

TEST_F(ClientFlow, OtherCustomerWithAnUnknownNumberKeepsThePreviousClient) {
    ASSERT_EQ(LookUp(kSampleClientPhone, ""), 3);
    // Other customer, a number nobody has, the creation form left at once.
    Script(Button(2) + "type 5559999\nkey ENTER\n" + kExitForm);
    EXPECT_EQ(RunCall([] { return g_client.PromptPhoneAndLookUp(); }), 0);
    EXPECT_EQ(g_client.GetClientId(), 0);
    EXPECT_EQ(Name(), "Lavoie Marie");
    // Other customer with the shared number: the chosen client stays.
    Script(Button(2) + "type 5550142\nkey ENTER\n" + TapListEntry(0) + kExitForm);
    EXPECT_EQ(RunCall([] { return g_client.PromptPhoneAndLookUp(); }), 1);
    EXPECT_EQ(g_client.GetClientId(), 1);
}

TEST_F(ClientFlow, VariableFeeIsAsked) {
    struct Case {
        float quoted, defaultFee;
        std::string script;
        double expected;
    };
    const std::vector<Case> cases = {
        // A variable client fee is asked also when the default is fixed.
        {-0.01f, 2.50f, "type 425\nkey ENTER\n", 4.25},
        {0.0f, -0.01f, "type 300\nkey ENTER\n", 3.00},
        {-0.01f, -0.01f, "key ESC\n", CClient::kFeeCancelled},
    };
    for (const Case& k : cases) {
        std::memcpy(g_deliverySettings.GetData() + DeliverySettingsRecord::kDefaultFee,
                    &k.defaultFee, 4);
        g_client.SetQuote(k.quoted, 0, 0);
        Script(k.script);
        double fee = 0;
        RunCall([&] {
            fee = g_client.GetDeliveryFee();
            return 0;
        });
        EXPECT_DOUBLE_EQ(fee, k.expected) << k.quoted << " " << k.defaultFee;
    }
}

TEST_F(ClientFlow, FormTabsOfAKnownClient) {
    // The last order names the catalogue's items.
    BuildSampleItems(g_itemTable);
    ASSERT_EQ(LookUp(kSampleClientPhone, ""), 3);
    Script("shot client_file\n" + Tap(120, 12) + "shot client_stats\n" + Tap(200, 12) +
           "shot client_last_order\n" + kExitForm);
    EXPECT_EQ(RunCall([] { return g_client.RunClientForm("", 1, 1, 1, 0, 0); }), -1);
    for (const char* shot : {"client_file", "client_stats", "client_last_order"})
        ExpectShotIn("delivery", shot);
}
