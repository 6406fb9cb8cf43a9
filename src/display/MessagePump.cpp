#include "display/Draw.h"

#include "display/MainWindow.h"
#include "platform/Window.h"

void PumpMessages(uint8_t blitFirst) {
    if (blitFirst != 0) {
        BlitBackBuffer();
    }
    // Taps and keys reach the window procedure, which records them, while the
    // queue is drained; the caller's loop reads them afterwards.
    PlatMessage message{};
    while (PlatPeekMessage()) {
        PlatGetMessage(&message);
        PlatTranslateMessage(message);
        PlatDispatchMessage(message);
    }
}
