#include "widgets/CardSwipe.h"

#include <cstdio>

#include "base/Numbers.h"
#include "base/Wipe.h"
#include "display/InputWait.h"

namespace {

constexpr int kMaxCollected = 98;

bool IsNumberChar(int ch, bool allowLetters) {
    if (ch >= '0' && ch <= '9')
        return true;
    return allowLetters && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'));
}

} // namespace

// The next character of the burst, or -1 when none arrived before the
// clock reached windowEnd. The wait's time-out passes once the clock is past
// start + time-out, so a time-out of windowEnd - 1 - now ends it as the clock
// reaches windowEnd. In the last second of the window no whole-second
// time-out is that short: one-pass waits poll until the clock gets there.
int TakeBurstChar(int32_t windowEnd) {
    const int32_t timeout = windowEnd - 1 - GetNowSeconds();
    if (timeout >= 1) {
        SetInputTimeout(timeout);
        EnableCharKeys(1);
        WaitForInput(1, 1);
        return IsKeyPending() ? GetLastKey() & 0xFF : -1;
    }
    while (GetNowSeconds() < windowEnd) {
        EnableCharKeys(1);
        WaitForInput(0, 1);
        if (IsKeyPending())
            return GetLastKey() & 0xFF;
        YieldForInput();
    }
    return -1;
}

int32_t ReadCardSwipe(int32_t kind, char* out, int32_t startedWithPercent, int32_t allowLetters) {
    char collected[kMaxCollected + 1] = {};
    int count = 0;
    bool collecting = false;
    bool separatorSeen = false;
    bool finished = false;
    int32_t windowStart = GetNowSeconds();

    while (!finished && GetNowSeconds() < windowStart + 2) {
        const int ch = TakeBurstChar(windowStart + 2);
        if (ch < 0)
            continue;
        if (kind == 2 || kind == 3) {
            const bool number = IsNumberChar(ch, allowLetters != 0);
            if (!collecting) {
                if (number)
                    collecting = startedWithPercent == 0;
                else if (separatorSeen && (ch == '=' || ch == ':'))
                    collecting = true;
                if (ch == '<' || ch == ':')
                    separatorSeen = true;
            }
            if (collecting) {
                if (number && count < kMaxCollected)
                    collected[count++] = static_cast<char>(ch);
                else if (ch == 13)
                    finished = true;
            }
            if (kind == 3)
                windowStart = GetNowSeconds();
        } else if (kind == 4) {
            if (!collecting) {
                // A burst that began with "%" carries its value after the first ";".
                collecting = startedWithPercent == 0 || ch == ';';
                if (collecting && startedWithPercent != 0) {
                    windowStart = GetNowSeconds();
                    continue;
                }
            }
            if (collecting) {
                if (ch == '?' || ch == 13)
                    finished = true;
                else if ((startedWithPercent == 0 || ch != ';') && count < kMaxCollected)
                    collected[count++] = static_cast<char>(ch);
            }
            windowStart = GetNowSeconds();
        }
    }

    // The burst's characters belong to the read: the box that called it must
    // not take the last one as a key of its own.
    ClearKeyPending();
    collected[count] = '\0';
    const bool accepted = (kind == 2 && count >= 4 && count <= 7) ||
                          (kind == 3 && count >= 1 && count <= 19) ||
                          (kind == 4 && count >= 1 && count <= 77);
    if (accepted)
        std::snprintf(out, 300, "%.77s", collected);
    // A card number read here is the caller's alone.
    WipeBytes(collected, sizeof collected);
    return accepted ? 1 : 0;
}

int32_t TakeCardStart(int32_t ch, int32_t kind, char* text) {
    if (ch != '%' && ch != ';' && ch != ':')
        return -1;
    const bool percent = ch == '%';
    const bool reads = percent ? (kind == 1 || kind == 4) : (kind >= 1 && kind <= 4);
    if (!reads) {
        FlushInput();
        return 0;
    }
    return ReadCardSwipe(kind, text, percent ? 1 : 0, 0) == 1 ? 1 : 0;
}
