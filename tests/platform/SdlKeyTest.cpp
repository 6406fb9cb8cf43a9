/*
 * Checks the translation of SDL key codes to the terminal's virtual key codes with a table:
 * letters become capitals, keypad keys equal their main counterparts, and keys without a
 * counterpart give -1.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/SdlDevice.h"
#include "platform/Window.h"

namespace {

TEST(SdlKeys, MapToTheTerminalsKeyCodes) {
    const struct {
        SDL_Keycode sdl;
        int32_t code;
    } cases[] = {
        {SDLK_UP, kVkUp},
        {SDLK_DOWN, kVkDown},
        {SDLK_LEFT, kVkLeft},
        {SDLK_RIGHT, kVkRight},
        {SDLK_RETURN, kVkReturn},
        {SDLK_KP_ENTER, kVkReturn},
        {SDLK_ESCAPE, kVkEscape},
        {SDLK_BACKSPACE, kVkBack},
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_KP_7, '7'},
        {SDLK_SPACE, ' '},
        {SDLK_PERIOD, '.'},
        {SDLK_MINUS, '-'},
        {SDLK_F1, -1},
        {SDLK_LSHIFT, -1},
        {SDLK_DELETE, -1},
    };
    // The key's name is added to a failure, as the codes alone would not tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyForSdlKey(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
}

} // namespace
