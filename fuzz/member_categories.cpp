// Fuzzes the member category names the server sends ("GETCATEGMEMBRES")
// against a server in this process: the 1,000 bytes of any content (names
// that fill their 25 bytes without a zero, or none). Every name, its list
// line and the category chooser (a touch from the input, then Exit) stay
// within their fields, and the choice is a position that holds a name, or
// -1.
#include "FuzzScreenServer.h"
#include "payments/MemberCategoryTable.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kSize = CMemberCategoryTable::kDataSize;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const PlatSocket listener = OpenFuzzScreenServer(u"FuzzMemberCategories");
    // data[1..2]: the chooser's touch; then the names, the rest repeating the
    // last byte (so that short inputs still fill every name).
    uint8_t names[kSize];
    const size_t given = size - 3 < static_cast<size_t>(kSize) ? size - 3 : kSize;
    if (given > 0)
        std::memcpy(names, data + 3, given);
    std::memset(names + given, data[size - 1], kSize - given);
    // A touch anywhere on the chooser, then its Exit until it is gone.
    std::string script = "tap " + std::to_string(data[1] * 240 / 256) + " " +
                         std::to_string(data[2] * 320 / 256) + "\nwait 300\n";
    for (int i = 0; i < 4; ++i)
        script += "tap 197 302\nwait 300\n";
    PlatLoadScript(script.c_str());
    int32_t chosen = -1;
    bool named[CMemberCategoryTable::kCount] = {};
    WithFuzzServer(
        listener,
        [&](FuzzConnection& c, const std::string& keyword, int16_t) {
            if (keyword == "GETCATEGMEMBRES")
                c.Send(names, kSize);
        },
        [&] {
            CMemberCategoryTable table;
            for (int32_t p = -1; p <= CMemberCategoryTable::kCount; ++p) {
                const char* name = table.GetName(p);
                // Read within its 25 bytes, whether or not a zero ends it.
                FuzzCheck(std::strlen(name) <=
                          static_cast<size_t>(CMemberCategoryTable::kNameSize));
                if (p >= 0 && p < CMemberCategoryTable::kCount)
                    named[p] = name[0] != 0;
                const char* line = table.FormatListLine(p, 0, 0, 0);
                FuzzCheck(line == nullptr || std::strlen(line) < 40);
            }
            chosen = table.PickCategory();
        });
    FuzzCheck(chosen == -1 ||
              (chosen >= 0 && chosen < CMemberCategoryTable::kCount && named[chosen]));
    return 0;
}
