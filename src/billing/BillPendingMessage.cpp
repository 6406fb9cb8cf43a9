// The moment a bill's pending message is shown: apart from the bill's rules,
// since it goes through the message box.
#include "billing/Bill.h"
#include "display/MessageBox.h"

int32_t CBill::ShowPendingMessage() {
    if (m_pendingMessage[0] == 0)
        return 0;
    ShowMessage(m_pendingMessage, 0);
    m_pendingMessage[0] = 0;
    return 1;
}
