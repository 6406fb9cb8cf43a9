/*
 * Cuts localised texts out of resource strings and converts between 8-bit and UTF-16 text, handing
 * results back in a shared ring of fixed buffers. A lookup picks a language, loads the string,
 * finds the LF-separated part and copies it through WideToNarrow into a ring buffer. The ring
 * index and the four bound source pointers are plain globals without locking. Callers never free a
 * result, but a later call reuses its buffer once the ring has gone round.
 */
#include "base/Text.h"

#include "base/Numbers.h"
#include "resources/StringIds.h"
#include "resources/Strings.h"

#include <cstdio>
#include <cstring>

namespace {

// The ring; wide texts (NarrowToWide) use the same buffers.
union ScratchBuffer {
    char narrow[kScratchBufferSize];
    char16_t wide[kScratchBufferSize / 2];
};
ScratchBuffer g_scratch[kScratchBufferCount];
// Starts at the last buffer, so the first NextScratchBuffer call wraps round to buffer 0.
int32_t g_scratchIndex = kScratchBufferCount - 1;

StationLanguageSource g_stationLanguage = nullptr;
EmployeeLoggedInSource g_employeeLoggedIn = nullptr;
EmployeeLanguageSource g_employeeLanguage = nullptr;
ResourceStringSource g_resourceSource = nullptr;

// The longest resource part handed out, and the longest text WideToNarrow
// copies.
constexpr int32_t kMaxPartChars = 498;
constexpr int32_t kMaxNarrowChars = kScratchBufferSize - 1;
constexpr int32_t kMaxWideChars = kScratchBufferSize / 2 - 1;

const char* LoadResourceString(uint32_t id) {
    // A bound source replaces the table completely: an id for which it returns nullptr gives the
    // empty text, with no second look in the table.
    const char* text = g_resourceSource != nullptr ? g_resourceSource(id) : FindResourceString(id);
    return text != nullptr ? text : "";
}

// Number of LF-separated parts; an empty text has one empty part.
int32_t CountParts(const char* text) {
    int32_t count = 1;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\n')
            ++count;
    }
    return count;
}

// Start and length of part `part`, or nullptr when the text has fewer parts.
const char* FindPart(const char* text, int32_t part, size_t* length) {
    if (part < 0)
        return nullptr;
    const char* start = text;
    for (int32_t i = 0; i < part; ++i) {
        const char* lf = std::strchr(start, '\n');
        if (lf == nullptr)
            return nullptr;
        // An empty part is still a part: in "A\n", part 1 starts at the terminator and has length
        // 0. *length is written only when a part is found.
        start = lf + 1;
    }
    const char* end = std::strchr(start, '\n');
    *length = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
    return start;
}

// The resource text is UTF-16 on the terminal; the table keeps its Latin-1
// bytes, so the part is widened here and narrowed back through WideToNarrow,
// exactly as every resource text passes on the terminal.
const char* CopyPart(const char* text, int32_t part) {
    // A part that is found uses two ring buffers, this one and the one WideToNarrow takes, so
    // resource texts go round the ring about twice as fast as plain conversions.
    char* out = NextScratchBuffer();
    std::memset(out, 0, kScratchBufferSize);
    size_t length = 0;
    const char* start = FindPart(text, part, &length);
    if (start == nullptr)
        return out;
    char16_t wide[kMaxNarrowChars + 1];
    size_t n = length < static_cast<size_t>(kMaxNarrowChars) ? length : kMaxNarrowChars;
    for (size_t i = 0; i < n; ++i)
        wide[i] = static_cast<unsigned char>(start[i]);
    wide[n] = 0;
    // WideToNarrow can return 499 characters, but the precision stops at 498, so a part of 499 or
    // more loses its tail here.
    std::snprintf(out, kScratchBufferSize, "%.498s", WideToNarrow(wide));
    static_assert(kMaxPartChars == 498, "the format above holds the limit");
    return out;
}

} // namespace

char* NextScratchBuffer() {
    ++g_scratchIndex;
    if (!InRange(0, g_scratchIndex, kScratchBufferCount - 1))
        g_scratchIndex = 0;
    return g_scratch[g_scratchIndex].narrow;
}

const char* WideToNarrow(const char16_t* text) {
    char* out = NextScratchBuffer();
    int32_t n = 0;
    if (text != nullptr) {
        while (n < kMaxNarrowChars && text[n] != 0) {
            out[n] = static_cast<char>(text[n] & 0xFF);
            ++n;
        }
    }
    // The loop stops at 499 at the latest, so the terminator fits in the last byte. A null text
    // gives an empty string.
    out[n] = 0;
    return out;
}

const char16_t* NarrowToWide(const char* text) {
    // The call is made to advance the ring; the buffer is then reached through its wide member.
    // Clearing all 500 bytes also supplies the terminator, because at most 249 of the 250 units
    // are filled.
    NextScratchBuffer();
    char16_t* out = g_scratch[g_scratchIndex].wide;
    std::memset(out, 0, kScratchBufferSize);
    if (text != nullptr) {
        for (int32_t n = 0; n < kMaxWideChars && text[n] != 0; ++n)
            out[n] = static_cast<unsigned char>(text[n]);
    }
    return out;
}

const char* GetResTextPart(uint32_t id, int32_t part) {
    return CopyPart(LoadResourceString(id), part);
}

const char* GetResText(uint32_t id) {
    return GetResTextPart(id, GetUserLanguage());
}

const char* GetStationResText(uint32_t id) {
    return GetResTextPart(id, GetStationLanguage());
}

const char16_t* GetResTextW(uint32_t id) {
    return NarrowToWide(GetResText(id));
}

const char* GetFormRowLabel(uint32_t id) {
    // Each wording longer than a form row shows, with its short wording.
    static constexpr struct {
        uint32_t whole;
        uint32_t row;
    } kShort[] = {
        {kResTelephone, kResTelephoneRow},   {kResStreetNumber, kResStreetNumberRow},
        {kResAppartment, kResAppartmentRow}, {kResPostalCode477, kResPostalCodeRow},
        {kResBirthDate, kResBirthDateRow},
    };
    // An id with a short wording is swapped for that wording's own id; other ids fall through to
    // their normal text.
    for (const auto& s : kShort) {
        if (s.whole == id)
            return GetResText(s.row);
    }
    return GetResText(id);
}

const char* GetResListItemLang(uint32_t id, int32_t item, int32_t language) {
    const char* text = LoadResourceString(id);
    // With "A\nB\nC\nD" the count is 2, so item 1 in English (1) is part 1 + 2 * 1 = 3, "D". Keep
    // item below GetResListCount: the index is not checked against the language's half, and item 2
    // in French would read "C".
    int32_t count = CountParts(text) / 2;
    return CopyPart(text, item + count * language);
}

const char* GetResListItem(uint32_t id, int32_t item) {
    return GetResListItemLang(id, item, GetUserLanguage());
}

const char* GetStationResListItem(uint32_t id, int32_t item) {
    return GetResListItemLang(id, item, GetStationLanguage());
}

int32_t GetResListCount(uint32_t id) {
    return CountParts(LoadResourceString(id)) / 2;
}

int32_t GetStationLanguage() {
    return g_stationLanguage != nullptr ? g_stationLanguage() : kLanguageFrench;
}

int32_t GetUserLanguage() {
    // Both employee sources must be bound before either is used. The employee's value is not
    // limited to 0 or 1, and a language for which a string has no part yields the empty text.
    if (g_employeeLoggedIn != nullptr && g_employeeLanguage != nullptr && g_employeeLoggedIn() != 0)
        return g_employeeLanguage(kCurrentEmployee);
    return GetStationLanguage();
}

void SetStationLanguageSource(StationLanguageSource source) {
    g_stationLanguage = source;
}

void SetEmployeeLanguageSource(EmployeeLoggedInSource hasCurrent,
                               EmployeeLanguageSource getLanguage) {
    g_employeeLoggedIn = hasCurrent;
    g_employeeLanguage = getLanguage;
}

void SetResourceStringSource(ResourceStringSource source) {
    g_resourceSource = source;
}
