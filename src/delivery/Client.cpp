#include "delivery/Client.h"

#include "display/MessageBox.h"

#include <cstring>

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

int32_t CClient::Fetch(int32_t /*clientId*/) {
    return 0;
}

const char* CClient::GetName() {
    return m_record.TerminatedText(ClientRecord::kName, ClientRecord::kNameSize);
}

const char* CClient::GetPhone() {
    m_record.CopyText(ClientRecord::kPhone, ClientRecord::kPhoneSize, m_phone, sizeof m_phone);
    return m_phone;
}

int32_t CClient::LookUpByPhone(const char* /*phone*/, const char* /*second*/,
                               int32_t /*openedEmpty*/, int32_t /*zero*/, int32_t /*flag*/) {
    ShowMessageRes(kResNotAvailable, -1);
    return -1;
}
