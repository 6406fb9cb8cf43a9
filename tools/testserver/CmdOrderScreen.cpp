// "BALANCEINQUIRY" and "CMDRECETTE", the requests of the order screen's
// weighed items and recipes.
#include "Commands.h"
#include "Session.h"
#include "catalogue/Recipe.h"
#include "order/ScaleWeight.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers of the scale, one per "scale_reply WEIGHT ERROR SHOW" line of the
// control file, taken in order by the run's inquiries (the last one
// repeats); without lines the scale reads 1.5.
ScaleReplyRecord NextScaleReply(const CSession& session) {
    static size_t s_asked = 0;
    const std::vector<std::string> lines = session.SwitchLines("scale_reply");
    ScaleReplyRecord reply;
    double weight = 1.5;
    int32_t error = 0;
    int32_t show = 1;
    if (!lines.empty()) {
        const std::string& line = lines[s_asked < lines.size() ? s_asked : lines.size() - 1];
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        in >> weight >> error >> show;
    }
    ++s_asked;
    reply.SetWeight(weight);
    reply.SetError(error);
    reply.SetShow(show);
    return reply;
}

} // namespace

// Header a = the station's scale code - 5, b = 0; no field in, 16 bytes out.
bool HandleBalanceInquiry(CSession& session) {
    const ScaleReplyRecord reply = NextScaleReply(session);
    char note[120];
    std::snprintf(note, sizeof note, "scale %d weight %.3f error %d show %d",
                  static_cast<int>(session.A()), reply.GetWeight(), reply.HasError() ? 1 : 0,
                  reply.MayShow() ? 1 : 0);
    session.Note(note);
    return session.SendField(reply.Bytes(), ScaleReplyRecord::kSize);
}

// Header a = the price mode's station value, b = 0. In: the 802-byte request;
// out: an int16 count (1000 + n for a structured recipe) and n x 40 bytes.
// The lines come from "recipe_line TEXT" lines of the control file (a
// structured recipe puts them among the ingredients); "recipe_plain 1" sends
// a plain list and "recipe_count N" overrides the count sent.
bool HandleRecipe(CSession& session) {
    RecipeRequestRecord request;
    if (!session.ReceiveField(request.Bytes(), RecipeRequestRecord::kSize))
        return false;
    std::string note = "mode " + std::to_string(session.A()) + " item " +
                       std::to_string(request.GetItem()) + " entries";
    for (int32_t i = 0; i < RecipeRequestRecord::kEntries; ++i) {
        const uint8_t flags = request.GetEntryFlags(i);
        if (flags == 0)
            continue;
        note += " " + std::to_string(i) + ":" + std::to_string(request.GetValue(i));
        if ((flags & RecipeRequestRecord::kPopupAnswer) != 0)
            note += "/p" + std::to_string(request.GetPopupNumber(i));
    }
    std::vector<std::string> lines = session.SwitchLines("recipe_line");
    if (lines.empty())
        lines = {"2 eggs", "1 pinch of salt", "Whisk and cook"};
    const bool plain = session.Switch("recipe_plain", 0) != 0;
    int32_t n = static_cast<int32_t>(lines.size());
    int16_t count = static_cast<int16_t>(session.Switch("recipe_count", plain ? n : 1000 + n));
    int32_t sent = count >= 1000 ? count - 1000 : count;
    if (sent < 0)
        sent = 0;
    std::vector<char> body(static_cast<size_t>(sent) * 40, '\0');
    for (int32_t i = 0; i < sent && i < n; ++i)
        std::snprintf(&body[static_cast<size_t>(i) * 40], 40, "%s",
                      lines[static_cast<size_t>(i)].c_str());
    note += " count " + std::to_string(count);
    session.Note(note);
    if (!session.SendField(&count, sizeof count))
        return false;
    if (sent == 0)
        return true;
    return session.SendField(body.data(), static_cast<int32_t>(body.size()));
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kOrderScreenSwitches[] = {
    {"scale_reply", "WEIGHT ERROR SHOW", "the scale's answers; a recipe's lines, plain, its count"},
    {"recipe_line", "TEXT ...", nullptr},
    {"recipe_plain", "1", nullptr},
    {"recipe_count", "N", nullptr},
};
const CSwitchRegistration kOrderScreenSwitchesRegistration("CmdOrderScreen", kOrderScreenSwitches);
