// Least form until the agenda screens are built: not available, nothing
// picked.
#include "agenda/AgendaConfig.h"

#include "display/MessageBox.h"

void CAgendaConfig::ShowAgenda(int32_t /*mode*/, int32_t /*day*/, int32_t /*entry*/) {
    m_pickedStart = 0;
    ShowMessageRes(176, -1);
}
