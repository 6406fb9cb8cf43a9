// The open tables grid and the "GETEMPLOYETABLES" reply it shares with the
// list views and the floor plans. The reply is laid out by column, so every
// column is read from the full count of entries the server announced; only
// the first 1001 of each are kept.
#include "staff/EmployeeTablesScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "agenda/AgendaConfig.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationJournal.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/FloorPlanTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"

namespace {

// The value RunGrid sends as who; Fetch compares against it to decide whether the reply also goes
// to the station journal.
constexpr int32_t kWho = 998;
// The number range a take-out entry must fall in to appear in the grid, whichever section is
// chosen.
constexpr int32_t kTakeOutRange = 29;

// Copies two bytes in the machine's own byte order. The memcpy works at any address, so a column
// may start anywhere in the buffer.
int16_t ReadInt16(const uint8_t* p) {
    int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The bytes of a reply held in memory; what is missing reads as zeros.
class ReplyReader {
public:
    ReplyReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // With 5 bytes held, a read of 2 and then one of 8 copies the last 3 bytes and fills the other
    // 5 with zeros.
    void Read(void* out, size_t count) {
        auto* bytes = static_cast<uint8_t*>(out);
        const size_t have = m_pos < m_size ? std::min(count, m_size - m_pos) : 0;
        if (have > 0)
            std::memcpy(bytes, m_data + m_pos, have);
        std::memset(bytes + have, 0, count - have);
        // The position moves by the full count even past the end, so after one short read the
        // later ones give zeros only. Consumed cuts it back to the size.
        m_pos += count;
    }
    size_t Consumed() const { return std::min(m_pos, m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The reply through any source of bytes: the link or a buffer.
template <typename Read> void ReceiveEntries(TableEntryList& list, int32_t withNames, Read&& read) {
    // Emptied before anything is read, so a zero or negative count leaves an empty list with blank
    // names. The other columns keep their old values, which count puts out of reach.
    list.count = 0;
    std::memset(list.name, 0, sizeof list.name);
    int16_t announced = 0;
    read(&announced, sizeof announced);
    const int32_t n = announced < 0 ? 0 : announced;
    if (n > 0) {
        // All columns come in one block of 11 bytes an entry. With n = 3 they start at bytes 0, 6,
        // 12, 15, 18, 21, 24 and 30 and end at 33. The offsets below must use n and not kept, or
        // each column after the first would be read from the wrong place once the list is cut.
        std::vector<uint8_t> bytes(static_cast<size_t>(n) * TableEntryList::kEntrySize);
        read(bytes.data(), bytes.size());
        const int32_t kept = std::min(n, TableEntryList::kCapacity);
        const uint8_t* p = bytes.data();
        for (int32_t i = 0; i < kept; ++i) {
            list.employee[i] = ReadInt16(p + 2 * i);
            list.key[i] = ReadInt16(p + 2 * n + 2 * i);
            list.status[i] = p[4 * n + i];
            list.minutes[i] = p[5 * n + i];
            list.station[i] = p[6 * n + i];
            list.extra1[i] = p[7 * n + i];
            list.extra2[i] = ReadInt16(p + 8 * n + 2 * i);
            list.extra3[i] = p[10 * n + i];
        }
        list.count = kept;
    }
    // The name block has its own count. Ask for it only when the reply carries one, or the next
    // read would wait for or take bytes that are not part of this reply.
    if (withNames == 0)
        return;
    int16_t names = 0;
    read(&names, sizeof names);
    const int32_t m = names < 0 ? 0 : names;
    if (m > 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(m) * TableEntryList::kNameSize);
        read(bytes.data(), bytes.size());
        // Names belong to entries by position. If fewer names than entries arrive, the remaining
        // ones stay blank from the clearing at the start.
        const int32_t kept = std::min(m, TableEntryList::kCapacity);
        std::memcpy(list.name, bytes.data(), static_cast<size_t>(kept) * TableEntryList::kNameSize);
    }
}

// The text key of the lists: tables by number before running bills by name.
void TextKey(const TableEntryList& list, int32_t i, char* out) {
    // Key -205 becomes six spaces and "0205". The leading spaces sort before letters and digits,
    // which puts numbered tables ahead of names. Both forms fit the 16 bytes the caller must
    // supply.
    const int32_t key = list.key[i];
    if (key < 10000) {
        std::snprintf(out, 16, "      %04d", std::abs(key));
    } else {
        list.GetName(i, out);
    }
}

// True when any one of the three role checks passes. IsShownInGrid uses it to widen what the
// viewer sees.
bool Manager(int32_t v) {
    return g_employeeTable.IsRole3(v) || g_employeeTable.IsRole5Or9(v) ||
           g_employeeTable.IsRole4Or9(v);
}

std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, const char* label, int32_t inkId, bool shown) {
    // The button is created even when it is not to be shown, so RunGrid can call IsClicked on the
    // result without testing for null.
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

std::unique_ptr<CButton> MakeResButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2,
                                       int32_t y2, int32_t fillId, uint32_t label, int32_t inkId,
                                       bool shown) {
    return MakeButton(window, x1, y1, x2, y2, fillId, GetResText(label), inkId, shown);
}

} // namespace

std::unique_ptr<CButton> CEmployeeTablesScreen::MakeArrow(CPanel* window, int32_t x1, int32_t y1,
                                                          int32_t x2, int32_t y2, bool up,
                                                          bool shown) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiArrowFill), "",
                                            GetPaletteColor(0), window, 0);
    // A hidden arrow is returned before any drawing. A shown one needs Draw first, as the image
    // goes on top of the button's face.
    if (!shown) {
        button->SetVisible(0);
        return button;
    }
    button->Draw();
    button->DrawImage(nullptr, g_iconLibrary.GetBuiltIn(up ? kImgArrowUp : kImgArrowDown), 0);
    return button;
}

// Uses the low four bits and gives every value from 4 up the same text: 0x12 gives 2 and text 151,
// 0x17 gives 7, cut to 4, and text 153. The 0x10 bit is read separately in DescribeGridEntry.
const char* CEmployeeTablesScreen::StatusText(uint8_t status) {
    return GetResText(149 + static_cast<uint32_t>(std::min(status % 16, 4)));
}

// Reads from a request that is already open; Fetch opens it before this call and closes it
// afterwards. The link must not be null here.
void TableEntryList::Receive(int32_t withNames) {
    ReceiveEntries(*this, withNames, [](void* out, size_t count) {
        g_serverLink->ReceiveBlock(out, static_cast<int32_t>(count));
    });
}

// Fills the list from memory through the same layout code as Receive and returns the bytes used,
// at most size. Data that ends early still yields the announced number of entries, with zeros for
// what is missing.
size_t TableEntryList::Parse(const uint8_t* data, size_t size, int32_t withNames) {
    ReplyReader reader(data, size);
    ReceiveEntries(*this, withNames,
                   [&reader](void* out, size_t count) { reader.Read(out, count); });
    return reader.Consumed();
}

// A stored name may fill its whole width with no terminator, so one is added here. The caller
// supplies kNameSize + 1 bytes and a valid index, which is not checked.
void TableEntryList::GetName(int32_t i, char* out11) const {
    std::memcpy(out11, name[i], kNameSize);
    out11[kNameSize] = 0;
}

// An entry is one index across all the columns, so every column must move together. A new column
// has to be added here and to the list of permute calls in SortEntries.
void TableEntryList::Swap(int32_t i, int32_t j) {
    std::swap(employee[i], employee[j]);
    std::swap(key[i], key[j]);
    std::swap(status[i], status[j]);
    std::swap(minutes[i], minutes[j]);
    std::swap(station[i], station[j]);
    std::swap(extra1[i], extra1[j]);
    std::swap(extra2[i], extra2[j]);
    std::swap(extra3[i], extra3[j]);
    char held[kNameSize];
    std::memcpy(held, name[i], kNameSize);
    std::memcpy(name[i], name[j], kNameSize);
    std::memcpy(name[j], held, kNameSize);
}

// Walks the entry to the end by swaps and then shortens the list, so the others keep their order.
// An index outside the list changes nothing.
void TableEntryList::Remove(int32_t i) {
    if (i < 0 || i >= count)
        return;
    for (int32_t k = i; k + 1 < count; ++k)
        Swap(k, k + 1);
    --count;
}

// The exchange sort: for each position the later entries that compare below
// it are swapped in, one after another. Equal keys end in the order this
// sort leaves them; when no two keys are equal every sort gives the one
// ascending order, which is then reached by sorting positions instead.
template <typename Make> void SortEntries(TableEntryList& list, Make make) {
    const int32_t n = list.count;
    if (n < 2)
        return;
    using Key = decltype(make(0));
    // Each key is made once, up front, since the text keys are costly to format at every
    // comparison.
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        keys.push_back(make(i));
    std::vector<int32_t> order(static_cast<size_t>(n));
    if constexpr (std::is_integral_v<Key>) {
        // Whole-number keys sort with their positions packed beside them.
        std::vector<int64_t> packed(static_cast<size_t>(n));
        // Key -3 at position 2 packs to -196606, and its low 16 bits give back 2. Multiplying
        // handles negative keys, and positions must stay below 65536 to fit beside the key.
        for (int32_t i = 0; i < n; ++i)
            packed[static_cast<size_t>(i)] =
                static_cast<int64_t>(keys[static_cast<size_t>(i)]) * 65536 + i;
        std::sort(packed.begin(), packed.end());
        for (int32_t i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] =
                static_cast<int32_t>(packed[static_cast<size_t>(i)] & 0xffff);
    } else {
        for (int32_t i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        // Equal keys may come out in any order here. That does no harm, because they get the same
        // rank and the exchange sort below then settles their order.
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
        });
    }
    // Each key's rank in the ascending order, equal keys sharing one: the
    // exchange sort compares ranks as it would compare keys.
    std::vector<int32_t> rank(static_cast<size_t>(n));
    bool distinct = true;
    int32_t r = 0;
    // Keys 5, 3, 5 sort to positions 1, 0, 2 and get the ranks 1, 0, 1. One equal neighbour is
    // enough to clear distinct, as equal keys stand side by side once sorted.
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(order[static_cast<size_t>(i)]);
        if (i > 0) {
            const size_t before = static_cast<size_t>(order[static_cast<size_t>(i - 1)]);
            if (keys[before] < keys[at])
                ++r;
            else
                distinct = false;
        }
        rank[at] = r;
    }
    if (!distinct) {
        // The exchange sort moves ranks and positions only; the entries are
        // then put in the order it left once.
        for (int32_t i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        // This is not a stable sort, so std::stable_sort would not give the same result. Ranks 1,
        // 1, 0 become 0, 1, 1 with positions 2, 1, 0: the two equal entries end up reversed.
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = i + 1; j < n; ++j) {
                if (rank[static_cast<size_t>(j)] < rank[static_cast<size_t>(i)]) {
                    std::swap(rank[static_cast<size_t>(i)], rank[static_cast<size_t>(j)]);
                    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                }
            }
        }
    }
    // Each column is put in order through one small buffer.
    const auto permute = [&order, n](auto* column) {
        using Value = std::remove_reference_t<decltype(column[0])>;
        // order[i] is the old position of the entry that now belongs at i. The copy is needed
        // because the column is overwritten while its old values are still being read.
        std::vector<Value> held(column, column + n);
        for (int32_t i = 0; i < n; ++i)
            column[i] = held[static_cast<size_t>(order[static_cast<size_t>(i)])];
    };
    permute(list.employee);
    permute(list.key);
    permute(list.status);
    permute(list.minutes);
    permute(list.station);
    permute(list.extra1);
    permute(list.extra2);
    permute(list.extra3);
    // Names are fixed-width rows and not single values, so they are copied whole by the same order
    // instead of going through permute.
    std::vector<char> names(static_cast<size_t>(n) * TableEntryList::kNameSize);
    std::memcpy(names.data(), list.name, names.size());
    for (int32_t i = 0; i < n; ++i)
        std::memcpy(list.name[i],
                    names.data() + static_cast<size_t>(order[static_cast<size_t>(i)]) *
                                       TableEntryList::kNameSize,
                    TableEntryList::kNameSize);
}

// Negative keys come first, so -5 stands before 3. RunGrid uses this order for the grid.
void TableEntryList::SortBySignedKey() {
    SortEntries(*this, [this](int32_t i) { return static_cast<int32_t>(key[i]); });
}

// Keys that differ only in sign, such as -205 and 205, count as equal and take the order the
// exchange sort leaves them in.
void TableEntryList::SortByAbsoluteKey() {
    SortEntries(*this, [this](int32_t i) { return std::abs(static_cast<int32_t>(key[i])); });
}

// Compares the texts TextKey builds, character by character, so a running bill is placed by its
// name and not by its number.
void TableEntryList::SortByTextKey() {
    SortEntries(*this, [this](int32_t i) {
        char text[16];
        TextKey(*this, i, text);
        return std::string(text);
    });
}

CEmployeeTablesScreen::CEmployeeTablesScreen(const char* title, int32_t employee)
    : CScreenWindow(0, 0, 0, 1), m_entries(std::make_unique<TableEntryList>()) {
    SetNoRestore(1);
    // A null title is treated as an empty one, and a long title is cut to 998 characters.
    std::snprintf(m_title, sizeof m_title, "%.998s", title != nullptr ? title : "");
    // The starting section is that of the current employee, while the lists are filtered for the
    // employee passed in; the two can differ.
    m_currentSection = g_employeeTable.GetSection(CEmployeeTable::kCurrent);
    m_viewedEmployee = employee;
}

CEmployeeTablesScreen::~CEmployeeTablesScreen() = default;

// Holds the count to 0..999 whatever the field contains, so GetEntry can rely on it for its index.
int32_t CEmployeeTablesScreen::GetCount() const {
    return ClampInt(0, m_selectionCount, 999);
}

int32_t CEmployeeTablesScreen::GetEntry(int32_t i) const {
    const int32_t count = GetCount();
    // With nothing selected the upper bound below would be -1, so the first slot is returned
    // instead; Run sets it to zero. Otherwise a bad index is pulled to the nearest entry: 7 of 3
    // gives slot 2.
    if (count == 0)
        return m_selection[0];
    return m_selection[ClampInt(0, i, count - 1)];
}

// Returns 1 when the request was opened and read, and 0 when there is no link or the request
// fails. The list is emptied first, so a failure cannot leave entries from an earlier call.
int32_t CEmployeeTablesScreen::Fetch(int32_t kind, int32_t who) {
    m_entries->count = 0;
    std::memset(m_entries->name, 0, sizeof m_entries->name);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETEMPLOYETABLES", static_cast<int16_t>(kind),
                                  static_cast<int16_t>(who)) == 0)
        return 0;
    // Kinds 1, 3 and 4 are read with a block of names after the columns; the other kinds end with
    // the columns.
    m_entries->Receive(kind == 1 || kind == 3 || kind == 4 ? 1 : 0);
    // Closed once the whole reply has been read. The last argument to the journal below tells it
    // whether the list stayed under capacity, since a full list may have dropped entries.
    g_serverLink->CloseRequest();
    // Every open table with the station holding it: what the journal needs
    // to know of the saves it sent with no reply.
    if (who == kWho)
        g_stationJournal.TakeTableHolders(m_entries->key, m_entries->station, m_entries->count,
                                          m_entries->count < TableEntryList::kCapacity);
    return 1;
}

// Looks up the viewer's role for a single entry. BuildGridLists calls the other form to avoid
// repeating that for each entry.
bool CEmployeeTablesScreen::IsShownInGrid(int32_t i, int32_t takeOut) const {
    return IsShownInGrid(i, takeOut, Manager(m_viewedEmployee));
}

bool CEmployeeTablesScreen::IsShownInGrid(int32_t i, int32_t takeOut, bool manager) const {
    const TableEntryList& e = *m_entries;
    const int32_t v = m_viewedEmployee;
    const int32_t s = m_currentSection;
    // Keys carry the table number plus 100, so key 112 is table 12, and the number ranges are
    // tested against 12.
    const int32_t t = e.key[i] - 100;
    const int32_t a = e.employee[i];
    bool stepThree;
    // Other employees' tables need option 151 or a manager, and must lie in the chosen section,
    // where -1 means all. A viewer who is no manager sees their own tables in any section through
    // the else branch; a manager's own tables still have to match the section.
    if ((g_settings.IsOption151() || a == v || manager) &&
        (s == -1 || g_numberRanges.Contains(s, t)))
        stepThree = true;
    else
        stepThree = !manager && a == v;
    if (stepThree && takeOut == 0 && a >= 0)
        return true;
    // From here on only take-out mode can show an entry, and the chosen section plays no part.
    if (takeOut != 1 || !g_numberRanges.Contains(kTakeOutRange, t))
        return false;
    const bool ownOnly = g_settings.IsOption720Bit4();
    // A take-out entry holds its owner as -1 minus the employee, so employee 4 is stored as -5.
    // With the option off every such entry shows; with it on a manager sees all of them and anyone
    // else just their own.
    return (a < 0 && (!ownOnly || manager)) || (a == -1 - v && ownOnly);
}

// Fills the shown list with indices into m_entries, not copies, so it must run again after the
// entries are fetched, sorted or removed. It runs after each change of section too, as both lists
// depend on it.
void CEmployeeTablesScreen::BuildGridLists(int32_t takeOut) {
    const TableEntryList& e = *m_entries;
    m_shownCount = 0;
    // The viewer's role is read once for the whole list.
    const bool manager = Manager(m_viewedEmployee);
    for (int32_t i = 0; i < e.count; ++i) {
        if (IsShownInGrid(i, takeOut, manager))
            m_shownIndex[m_shownCount++] = static_cast<int16_t>(i);
    }
    int32_t low = 0;
    int32_t high = 899;
    if (m_currentSection != -1) {
        low = g_numberRanges.GetLow(m_currentSection);
        high = g_numberRanges.GetHigh(m_currentSection);
    }
    // Table numbers run 0..899; a number is free when no entry holds it.
    bool taken[900] = {};
    // Goes through all entries and not just the shown ones, so a table hidden from this viewer is
    // not offered as free. Keys outside 100..999 are skipped, which keeps the index inside the
    // array.
    for (int32_t i = 0; i < e.count; ++i) {
        const int32_t t = e.key[i] - 100;
        if (t >= 0 && t < 900)
            taken[t] = true;
    }
    m_freeCount = 0;
    // Both ends of the section are included. Its range may reach past 0..899, so n is tested
    // before it is used as an index.
    for (int32_t n = low; n <= high && m_freeCount < TableEntryList::kCapacity; ++n) {
        if (n >= 0 && n < 900 && !taken[n])
            m_freeNumbers[m_freeCount++] = static_cast<int16_t>(n);
    }
}

// Works out the label, the fill and whether the entry may be chosen. RunGrid makes the button from
// the result.
void CEmployeeTablesScreen::DescribeGridEntry(int32_t i, GridEntryLook& look) const {
    const TableEntryList& e = *m_entries;
    const int32_t v = m_viewedEmployee;
    const int32_t a = e.employee[i];
    const int32_t t = e.key[i] - 100;
    const char* status = StatusText(e.status[i]);
    char name[TableEntryList::kNameSize + 1];
    e.GetName(i, name);
    char label[CButton::kLabelSize];
    // A name of ten or a number and a status, short enough to follow an
    // owner's name in a label.
    char shortText[100];
    // The name is used when the request brought names and this one is not blank; otherwise the
    // table number takes its place.
    if (m_namesReceived != 0 && name[0] != 0) {
        std::snprintf(label, sizeof label, "%-.10s\r(%d)%s", name, t, status);
        std::snprintf(shortText, sizeof shortText, "%-.10s", name);
    } else {
        std::snprintf(label, sizeof label, "%d\r%s", t, status);
        std::snprintf(shortText, sizeof shortText, "%d %s", t, status);
    }
    const bool bit4 = g_settings.IsOption720Bit4();
    // These two fills serve entries with a negative key. For the others the floor plan's colour
    // replaces the own fill, and the other fill too while no state record is active.
    int32_t ownFill = GetPaletteColor(10);
    int32_t otherFill = GetPaletteColor(14);
    if (e.key[i] >= 0) {
        // Reduces the status as StatusText does, so state 4 stands for every value from 4 to 15.
        const int32_t state = std::min(e.status[i] % 16, 4);
        const int32_t colour = g_floorPlans.GetTableColour(
            e.minutes[i], (e.status[i] & 0x10) != 0 ? 1 : 0, state == 4 ? 1 : 0);
        ownFill = colour;
        if (g_floorPlans.IsStateRecordActive() == 0)
            otherFill = colour;
    }
    std::snprintf(look.label, sizeof look.label, "%s", label);
    look.choosable = true;
    // An entry held by another station takes precedence over ownership: it gets its own fill and
    // cannot be chosen. Station 0 means no station holds it.
    if (e.station[i] != 0 && e.station[i] != g_idStore.GetStationNumber()) {
        look.fill = GetPaletteColor(5);
        look.choosable = false;
    } else if (a == v || (a < 0 && !bit4) || (a == -1 - v && bit4)) {
        look.fill = ownFill;
    } else if (a < CEmployeeTable::kCount) {
        // Another employee's entry gets the owner's name in front. A negative value reaches this
        // point only with the option on, when it belongs to someone else. Values from kCount up
        // have no name to look up and keep the plain label.
        FormatOwnerLabel(a, shortText, look.label, sizeof look.label);
        look.fill = otherFill;
    } else {
        look.fill = otherFill;
    }
}

void CEmployeeTablesScreen::FormatOwnerLabel(int32_t a, const char* shortText, char* out,
                                             size_t size) {
    // Undoes the take-out form: -5 gives employee 4 and -1 gives employee 0, while 4 stays 4.
    const int32_t owner = a < 0 ? -a - 1 : a;
    std::snprintf(out, size, "%s\r%s", g_employeeTable.GetNameAt(owner), shortText);
}

// Returns the chosen table number, or -1 for exit, -2 for functions and -3 for quick service.
// m_resultIsNew tells a free or new number from an open table. The entries are fetched once, so
// paging and section changes work on that same list.
int32_t CEmployeeTablesScreen::RunGrid(int32_t* autoExit, int32_t takeOut) {
    const int32_t kind = takeOut != 0 || g_settings.IsOption163Positive() ? 1 : 0;
    Fetch(kind, kWho);
    m_namesReceived = kind == 1 ? 1 : 0;
    // Must come before BuildGridLists, which stores positions in the sorted list.
    m_entries->SortBySignedKey();
    BuildGridLists(takeOut);

    const int32_t v = m_viewedEmployee;
    // In this mode the grid of free numbers and its arrows give way to one button that asks for a
    // number.
    const bool newOrderMode = takeOut != 0 && g_settings.IsOption720Bit1();
    int32_t shownPage = 0;
    int32_t freePage = 0;
    for (;;) {
        // Each pass redraws the window and creates the buttons anew, so a change of page, section
        // or check mark shows on the next pass without separate updating.
        Draw();
        char header[32];
        if (m_currentSection == -1)
            std::snprintf(header, sizeof header, "%-14.14s", GetResText(kResAll));
        else
            std::snprintf(header, sizeof header, "%-14.14s",
                          g_numberRanges.FormatListLine(m_currentSection, 0, 0, 0));
        DrawText(1, 8, 5, GetUiColor(kUiTitleText), header, -1, 0, 0);
        // A title that would run past the window's edge (x 236) is drawn
        // smaller.
        DrawText(117, 8, FitTextSize(m_title, 5, 236 - 117, 1), GetUiColor(kUiTitleText), m_title,
                 -1, 0, 0);

        const bool sections = g_employeeTable.SeesAllSections(v);
        auto previous = MakeButton(this, 3, 264, 61, 290, kUiTablesButtonFill, "< <",
                                   kUiTablesButtonInk, sections);
        auto all = MakeResButton(this, 61, 264, 119, 290, kUiTablesButtonFill, kResAll,
                                 kUiTablesButtonInk, sections);
        auto next = MakeButton(this, 119, 264, 177, 290, kUiTablesButtonFill, "> >",
                               kUiTablesButtonInk, sections);
        auto functions = MakeResButton(this, 177, 264, 236, 290, kUiFunctionsFill, kResFunctions148,
                                       kUiFunctionsInk, true);
        // All four conditions must hold. The agenda right is that of the current employee, while
        // quick service and auto exit below go by the viewed one.
        const bool confirmShown = g_agendaConfig.IsConfirmationOn() != 0 &&
                                  g_employeeTable.MayUseTableAgenda(CEmployeeTable::kCurrent) &&
                                  g_commerceSetup.AllowsTableAgenda() &&
                                  g_agendaConfig.IsTableReservationOn();
        auto confirm = MakeResButton(this, 3, 290, 61, 316, kUiFunctionsFill, kResConfirm,
                                     kUiFunctionsInk, confirmShown);
        auto quick = MakeResButton(this, 61, 290, 119, 316, kUiQuickServiceFill, kResQuickService,
                                   kUiQuickServiceInk,
                                   g_employeeTable.MayUseQuickService(v) && takeOut == 0);
        const bool autoShown = g_employeeTable.ProfileAllows93(v) && g_settings.IsOption193();
        auto autoButton =
            std::make_unique<CButton>(119, 290, 177, 316, GetUiColor(kUiOptionFill),
                                      GetResText(kResAutoExit), GetUiColor(kUiOptionInk), this, 0);
        if (autoShown) {
            // The check image is set before Draw so that it appears in the same drawing. A null
            // autoExit shows as unchecked, and clicking then changes nothing.
            autoButton->SetCheckImage(autoExit != nullptr && *autoExit != 0 ? 1 : 0);
            autoButton->Draw();
        } else {
            autoButton->SetVisible(0);
        }
        auto exitButton =
            MakeResButton(this, 177, 290, 236, 316, kUiExitFill, kResExit, kUiExitInk, true);
        auto shownUp = MakeArrow(this, 215, 26, 236, 76, true, true);
        auto shownDown = MakeArrow(this, 215, 76, 236, 126, false, true);
        auto freeUp = MakeArrow(this, 215, 155, 236, 205, true, !newOrderMode);
        auto freeDown = MakeArrow(this, 215, 205, 236, 255, false, !newOrderMode);
        auto newOrder = MakeResButton(this, 119, 228, 236, 264, kUiNewOrderFill, kResNewOrder,
                                      kUiNewOrderInk, newOrderMode);

        std::unique_ptr<CButton> tables[kGridPerPage];
        int32_t tableNumbers[kGridPerPage] = {};
        bool tableChoosable[kGridPerPage] = {};
        for (int32_t k = 0; k < kGridPerPage; ++k) {
            // Slots past the last entry stay null after the break, which is why the click loops
            // test the pointer first.
            const int32_t position = shownPage * kGridPerPage + k;
            if (position >= m_shownCount)
                break;
            const int32_t i = m_shownIndex[position];
            GridEntryLook look;
            DescribeGridEntry(i, look);
            // Three columns of 70 by 30: slot 4 is column 1, row 1, and covers x 74 to 144 and y
            // 45 to 75. The free grid uses the same steps, 128 lower.
            const int32_t c = k % 3;
            const int32_t r = k / 3;
            tables[k] =
                std::make_unique<CButton>(c * 70 + 4, r * 30 + 15, c * 70 + 74, r * 30 + 45,
                                          look.fill, look.label, GetPaletteColor(0), this, 0);
            tables[k]->FitFontSize(kSmallestEntrySize);
            tables[k]->Draw();
            if (!look.choosable)
                tables[k]->SetVisible(0);
            tableNumbers[k] = m_entries->key[i] - 100;
            // Kept beside the button so that the click loop can pass over an entry held by another
            // station.
            tableChoosable[k] = look.choosable;
        }
        std::unique_ptr<CButton> frees[kGridPerPage];
        int32_t freeNumbers[kGridPerPage] = {};
        if (!newOrderMode) {
            for (int32_t k = 0; k < kGridPerPage; ++k) {
                const int32_t position = freePage * kGridPerPage + k;
                if (position >= m_freeCount)
                    break;
                char label[16];
                std::snprintf(label, sizeof label, "%ld",
                              static_cast<long>(m_freeNumbers[position]));
                const int32_t c = k % 3;
                const int32_t r = k / 3;
                frees[k] = std::make_unique<CButton>(c * 70 + 4, r * 30 + 143, c * 70 + 74,
                                                     r * 30 + 173, GetPaletteColor(10), label,
                                                     GetPaletteColor(0), this, 0);
                frees[k]->Draw();
                freeNumbers[k] = m_freeNumbers[position];
            }
        }

        WaitForInput(1, 0);

        int32_t result = kStay;
        bool rebuild = false;
        // One chain, so a pass carries out at most one action. The tables are looked at last, when
        // no other button was clicked.
        if (autoButton->IsClicked() != 0) {
            if (autoExit != nullptr)
                *autoExit = *autoExit == 0 ? 1 : 0;
        } else if (functions->IsClicked() != 0) {
            result = -2;
        } else if (quick->IsClicked() != 0) {
            result = -3;
        } else if (exitButton->IsClicked() != 0) {
            result = -1;
        } else if (confirm->IsClicked() != 0) {
            g_agendaConfig.ConfirmReservation(0);
        } else if (shownDown->IsClicked() != 0) {
            // Moves on only if the next page has at least one entry, so an exactly full last page
            // does not lead to an empty one.
            if ((shownPage + 1) * kGridPerPage < m_shownCount)
                ++shownPage;
        } else if (shownUp->IsClicked() != 0) {
            if (shownPage > 0)
                --shownPage;
        } else if (freeDown->IsClicked() != 0) {
            if ((freePage + 1) * kGridPerPage < m_freeCount)
                ++freePage;
        } else if (freeUp->IsClicked() != 0) {
            if (freePage > 0)
                --freePage;
        } else if (all->IsClicked() != 0) {
            m_currentSection = -1;
            rebuild = true;
        } else if (previous->IsClicked() != 0) {
            // From -1 or 0 this stays where it is, so going back does not lead to all sections;
            // the middle button does that.
            if (m_currentSection > 0)
                --m_currentSection;
            rebuild = true;
        } else if (next->IsClicked() != 0) {
            // From all sections, -1, the first step leads to section 0. The last one is 29.
            if (m_currentSection < 29)
                ++m_currentSection;
            rebuild = true;
        } else if (newOrder->IsClicked() != 0) {
            const int32_t number = RequestNewNumber(false);
            // -1 means no number could be had; the message is shown and the screen stays open.
            if (number != -1) {
                m_resultIsNew = 1;
                result = number;
            } else {
                ShowMessageRes(kResNotAvailable, -1);
            }
        } else {
            for (int32_t k = 0; k < kGridPerPage && result == kStay; ++k) {
                if (tables[k] && tableChoosable[k] && tables[k]->IsClicked() != 0)
                    result = tableNumbers[k];
            }
            for (int32_t k = 0; k < kGridPerPage && result == kStay; ++k) {
                if (frees[k] && frees[k]->IsClicked() != 0) {
                    // Set before returning, because the number alone does not tell the caller that
                    // no open table has it.
                    m_resultIsNew = 1;
                    result = freeNumbers[k];
                }
            }
        }
        for (auto& button : tables)
            button.reset();
        for (auto& button : frees)
            button.reset();
        if (result != kStay)
            return result;
        // Filters the entries already in memory again for the new section; nothing is requested
        // from the server.
        if (rebuild)
            BuildGridLists(takeOut);
    }
}

int32_t CEmployeeTablesScreen::Run(int32_t* autoExit, int32_t takeOut, int32_t view,
                                   char* nameOut) {
    // Clears what an earlier run left, so GetCount and GetEntry do not report an old selection
    // after the grid returns.
    std::memset(m_selection, 0, sizeof m_selection);
    m_selectionCount = 0;
    m_resultIsNew = 0;
    if (view <= 0)
        return RunGrid(autoExit, takeOut);
    // View 10 is run as 9 and anything above 11 as 11, so 15 becomes 11. nameOut serves the lists
    // alone, as autoExit serves the grid.
    return RunList(takeOut, view == 10 ? 9 : std::min(view, 11), nameOut);
}
