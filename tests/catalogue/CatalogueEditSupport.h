#pragma once
// Helpers of the catalogue editor tests: the headless screen in English with
// the message box texts recorded, the test server on loopback (which lists
// the logical printers and answers the editors' requests), a small catalogue
// of the screen tests' own, and the catalogue globals given back as they were
// after each test, since the editors and the download after a change write
// into them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../flows/LinkFixture.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ComboTable.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/IdStore.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "link/LinkScreenFixture.h"
#include "sampledata/SampleReference.h"
#include "staff/EmployeeTable.h"
#include "staff/JobProfileTable.h"
#include "widgets/MessagePanel.h"
#include "support/ServerLog.h"

// Message boxes that show their panel and record their texts.
class EditRecordingButton : public CMessageButton {
public:
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static CMessagePanel* Make(const char* text) {
        Texts().push_back(text != nullptr ? text : "");
        return new EditRecordingButton(text);
    }
    explicit EditRecordingButton(const char* text) : CMessageButton(text) {}
};

// Copies of memory areas, written back when the guard goes.
class AreaGuard {
public:
    void Keep(void* data, size_t size) {
        if (data == nullptr || size == 0)
            return;
        auto* bytes = static_cast<uint8_t*>(data);
        m_areas.push_back({bytes, std::vector<uint8_t>(bytes, bytes + size)});
    }
    void Keep(CRecordTable& table) {
        Keep(table.GetData(), static_cast<size_t>(table.GetDataSize()));
    }
    ~AreaGuard() {
        for (auto& a : m_areas)
            std::memcpy(a.at, a.copy.data(), a.copy.size());
    }

private:
    struct Area {
        uint8_t* at;
        std::vector<uint8_t> copy;
    };
    std::vector<Area> m_areas;
};

// Every global the editors or a download may write.
inline std::unique_ptr<AreaGuard> KeepCatalogueGlobals() {
    auto guard = std::make_unique<AreaGuard>();
    guard->Keep(g_itemTable);
    guard->Keep(g_itemTable.GetIndexEntry(0), CItemTable::kIndexAreaSize);
    for (CRecordTable* t : std::initializer_list<CRecordTable*>{
             &g_divisionTable, &g_menuNameTable, &g_comboTable, &g_forcedPriceBatchTable,
             &g_popupTable, &g_remarkQuantityTable, &g_countdownTable, &g_taxTable,
             &g_priceModeTable, &g_discountTable, &g_paymentModes, &g_majorDivisions, &g_splitNames,
             &g_statusNames, &g_numberRanges, &g_segmentTable, &g_namedCodes, &g_employeeTable})
        guard->Keep(*t);
    guard->Keep(g_discountTable.GetLists(), CDiscountTable::kListsSize);
    guard->Keep(g_employeeTable.GetProfileTable());
    for (int32_t m = 0; m < 16; ++m) {
        if (g_keyPageSets[m] != nullptr)
            guard->Keep(*g_keyPageSets[m]);
        if (g_menuPageTables[m] != nullptr)
            guard->Keep(*g_menuPageTables[m]);
    }
    guard->Keep(g_settings.GetData(), CSettings::kSize);
    guard->Keep(g_stationOptions.GetData(), CStationOptions::kSize);
    guard->Keep(&g_idStore.GetStamps(), sizeof(CIdStore::Stamps));
    guard->Keep(&g_referenceData.forceMenu, sizeof g_referenceData.forceMenu);
    return guard;
}

// The catalogue the screen tests show: two price levels, four menus, taxes
// 0 and 2, named price modes, popups, pages, divisions, countdowns, ladders.
inline void BuildEditCatalogue() {
    for (CRecordTable* t : std::initializer_list<CRecordTable*>{
             &g_divisionTable, &g_popupTable, &g_remarkQuantityTable, &g_countdownTable,
             &g_taxTable, &g_priceModeTable, &g_discountTable, &g_majorDivisions, &g_splitNames})
        std::memset(t->GetData(), 0, static_cast<size_t>(t->GetDataSize()));
    std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize);
    std::memset(g_itemTable.GetIndexEntry(0), 0, CItemTable::kIndexAreaSize);
    std::memset(g_settings.GetData(), 0, CSettings::kSize);
    g_settings.GetData()[146] = 3; // four menus
    g_settings.GetData()[599] = 1; // two price levels
    std::strcpy(reinterpret_cast<char*>(g_settings.GetData()) + 600, "Salle");
    std::strcpy(reinterpret_cast<char*>(g_settings.GetData()) + 625, "Terrasse");
    const char* modes[] = {"Normal", "Happy hour", "Brunch", "Nuit"};
    for (int32_t m = 0; m < 4; ++m)
        g_priceModeTable.Record(m).SetName(modes[m]);
    g_taxTable.Record(0).SetNameText("TPS");
    g_taxTable.Record(0).SetRatePercent(5.0f);
    g_taxTable.Record(2).SetNameText("TVQ");
    g_taxTable.Record(2).SetRatePercent(9.975f);
    g_divisionTable.Record(0).SetNameText("Entrees");
    g_divisionTable.Record(3).SetNameText("Vins");
    g_popupTable.Record(0).SetNameText("Cuisson");
    g_popupTable.Record(4).SetNameText("Accompagnement");
    g_countdownTable.Record(2).SetName("Plat du jour");
    g_remarkQuantityTable.Record(1).SetName("Garnitures");
    for (int32_t m = 0; m < 4; ++m) {
        CMenuPageTable* pages = g_menuPageTables[m];
        ASSERT_NE(pages, nullptr);
        std::memset(pages->GetData(), 0, CMenuPageTable::kDataSize);
        const char* names[] = {"Entrees", "Plats", "Desserts"};
        for (int32_t p = 0; p < 3; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "%s %ld", names[p], static_cast<long>(m));
            pages->Record(p).SetText(MenuPageRecord::kName, MenuPageRecord::kNameSize, name);
        }
    }
}

// A live item with a name, two printers, prices and links.
inline CSaleItem MakeEditItem() {
    CSaleItem item;
    item.ResetRecord();
    ItemRecord& r = item.Record();
    r.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Tartare");
    r.SetText(ItemRecord::kSecondName, ItemRecord::kSecondNameSize, "Tartare de boeuf");
    r.SetText(ItemRecord::kCode, ItemRecord::kCodeSize, "4011");
    r.SetInt32(ItemRecord::kState, 1);
    r.SetUInt8(ItemRecord::kType, 0);
    r.SetUInt8(ItemRecord::kDivision, 3);
    r.SetUInt8(ItemRecord::kPrinters, 1);
    r.SetUInt8(ItemRecord::kPrinters + 1, 41);
    r.SetFloat(ItemRecord::PriceOffset(0, 0), 18.5f);
    r.SetFloat(ItemRecord::PriceOffset(1, 0), 21.0f);
    r.SetFloat(ItemRecord::kRegularPrice, 18.5f);
    r.SetInt16(ItemRecord::kRemarkPages, 2);      // menu 0, page 1
    r.SetInt16(ItemRecord::kRemarkPages + 2, -3); // modifiers of menu 0, page 2
    r.SetInt8(ItemRecord::kPopups, 1);
    r.SetUInt8(ItemRecord::kCountdown, 3);
    r.SetUInt8(ItemRecord::kRemarkQuantities, 2);
    r.SetUInt8(ItemRecord::kAvailable, 1);
    r.SetUInt8(ItemRecord::kTimePriceOn, 1);
    r.SetInt16(ItemRecord::kTimeFrom, 17 * 60 + 30);
    r.SetInt16(ItemRecord::kTimeTo, 19 * 60);
    r.SetFloat(ItemRecord::kStartPrice, 4.0f);
    r.SetFloat(ItemRecord::kVariance, 0.5f);
    r.SetInt16(ItemRecord::kStepMinutes, 15);
    item.SetLoaded();
    return item;
}

inline std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// The centre of entry i of a choice list of 2 columns and 10 rows.
inline std::string TapEntry(int i) {
    return Tap(3 + static_cast<int>((i / 10 + 0.5f) * 233.0f / 2),
               15 + static_cast<int>((i % 10 + 0.5f) * 273.0f / 10));
}
// Extra button i of a keypad.
inline std::string TapExtra(int i) {
    return Tap(185, 107 + 27 * i);
}
// Button i of n of a message box of up to four lines.
inline std::string TapAnswer(int i, int n) {
    return Tap(3 + static_cast<int>((i + 0.5) * (233 / n)), 185);
}
// The fields of a logged request: direction, size, hash, and the bytes of
// the fields the log keeps whole.
struct EditField {
    std::string dir;
    int32_t size = 0;
    uint32_t fnv = 0;
    std::vector<uint8_t> bytes;
};
inline std::vector<EditField> FieldsOf(const std::string& line) {
    std::vector<EditField> fields;
    size_t at = 0;
    while ((at = line.find("{\"dir\":", at)) != std::string::npos) {
        const size_t end = line.find('}', at);
        const std::string one = line.substr(at, end - at + 1);
        EditField f;
        f.dir = JsonField(one, "dir");
        f.size = std::stoi(JsonField(one, "size"));
        f.fnv = static_cast<uint32_t>(std::stoul(JsonField(one, "fnv")));
        const std::string hex = JsonField(one, "hex");
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            f.bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        fields.push_back(f);
        at = end;
    }
    return fields;
}
inline int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
inline uint32_t Fnv1aOf(const uint8_t* bytes, size_t count) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

const std::string kListExit = "tap 197 302\n";
const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";

// The screen tests of the editors, with the test server on loopback and the
// link of station 3.
class CatalogueEditTest : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        SetStationLanguageSource([] { return int32_t{1}; });
        m_globals = KeepCatalogueGlobals();
        EditRecordingButton::Texts().clear();
        SetMessagePanelMaker(EditRecordingButton::Make);
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        // The identifier file a download rewrites exists on a set-up station.
        m_share.WriteFile("station/ids.dat", std::string(CIdStore::kIdsFileSize, '\0'));
        SetMasterStationSource(nullptr);
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        SetIdleLinkCheck(nullptr);
        m_globals.reset();
        SetStationLanguageSource(nullptr);
        LinkScreen::TearDown();
    }

    // The server with the control file's switches, and the link.
    void StartServer(const std::string& control = "") {
        WriteControl(control);
        ASSERT_TRUE(m_server.Start(m_share.Path(), LogPath(), {"--control", ControlPath()}));
        delete g_serverLink;
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(3);
        PaintBackdrop();
    }
    std::string ControlPath() const { return m_share.Join("control.txt"); }
    std::string LogPath() const { return m_share.Join("server.log"); }
    void WriteControl(const std::string& text) const {
        const std::string temporary = ControlPath() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << text;
        }
        ASSERT_EQ(std::rename(temporary.c_str(), ControlPath().c_str()), 0);
    }

    // The log lines, once the marker request is in, without the marker.
    static constexpr int16_t kMarker = 777;
    std::vector<std::string> Log() {
        const int16_t number = ++m_markersSent;
        Echo(*g_serverLink, "TESTECHO", number, kMarker, Pattern(4));
        auto isMarker = [&](const std::string& line) {
            return JsonField(line, "keyword") == "TESTECHO" &&
                   JsonField(line, "b") == std::to_string(kMarker) &&
                   JsonField(line, "a") == std::to_string(number);
        };
        std::vector<std::string> lines = WaitLogMarker(LogPath(), isMarker);
        if (lines.empty() || !isMarker(lines.back())) {
            ADD_FAILURE() << "the marker never reached the log";
            return lines;
        }
        lines.pop_back();
        return lines;
    }
    // "KEYWORD a b" of every logged request.
    std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (const std::string& line : Log())
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "a") + " " +
                          JsonField(line, "b"));
        return out;
    }
    // The logged lines of one keyword.
    std::vector<std::string> Lines(const std::string& keyword) {
        std::vector<std::string> out;
        for (const std::string& line : Log())
            if (JsonField(line, "keyword") == keyword)
                out.push_back(line);
        return out;
    }

    // The terminal holds the server's version of every table, so that a
    // download after a change brings only what the change moved.
    static void HoldServerStamps() {
        CIdStore::Stamps& s = g_idStore.GetStamps();
        auto* all = reinterpret_cast<int16_t*>(&s);
        for (size_t i = 0; i < sizeof s / sizeof(int16_t); ++i)
            all[i] = kSampleStamp;
        g_referenceData.forceMenu = 0;
    }

    CTempDir m_share;
    int16_t m_markersSent = 0;
    CFlowServer m_server;
    std::unique_ptr<AreaGuard> m_globals;
};
