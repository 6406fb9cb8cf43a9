// The client record's request ("GETCLIENT"), its texts and the five
// formatted lines of the bill and the order screen.
#include "delivery/Client.h"

#include "base/Text.h"
#include "delivery/DeliverySettings.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>

namespace {

using R = ClientRecord;

// Row numbers in m_lines, which has exactly five rows; another line needs a larger array there.
enum : int32_t {
    kNearLine = 0,
    kCityLine = 1,
    kApartmentLine = 2,
    kPhoneLine = 3,
    kStreetLine = 4
};
} // namespace

// A number of 10 or more characters fills the field and leaves no terminator; one of 7 leaves
// three zero bytes, and null leaves all ten at zero.
void MakeClientPhoneField(const char* phone, uint8_t out[ClientRecord::kPhoneSize]) {
    std::memset(out, 0, ClientRecord::kPhoneSize);
    if (phone == nullptr)
        return;
    const size_t n = strnlen(phone, ClientRecord::kPhoneSize);
    std::memcpy(out, phone, n);
}

// The four blocks must be read in this order and size, or the later ones are misread. The caller
// opens the request beforehand and closes it afterwards.
void CClient::ReceiveClientReply() {
    g_serverLink->ReceiveBlock(m_record.Bytes(), ClientRecord::kSize);
    g_serverLink->ReceiveBlock(&m_quotedFee, sizeof m_quotedFee);
    g_serverLink->ReceiveBlock(&m_zone, sizeof m_zone);
    g_serverLink->ReceiveBlock(&m_region, sizeof m_region);
}

int32_t CClient::Fetch(int32_t clientId) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETCLIENT", 0, 0) == 0)
        return 0;
    g_serverLink->SendBlock(&clientId, sizeof clientId);
    ReceiveClientReply();
    g_serverLink->CloseRequest();
    // Set only after the reply is read, so a request that could not be opened leaves the current
    // client and its number in place.
    m_clientId = clientId;
    return 1;
}

const char* CClient::GetName() {
    return m_record.TerminatedText(R::kName, R::kNameSize);
}

// Copied out because a full 10-digit field has no terminator; m_phone has the extra byte. The next
// call overwrites the text returned here.
const char* CClient::GetPhone() {
    m_record.CopyText(R::kPhone, R::kPhoneSize, m_phone, sizeof m_phone);
    return m_phone;
}

const char* CClient::GetPostalCode() {
    m_record.CopyText(R::kPostalCode, R::kPostalCodeSize, m_text, sizeof m_text);
    return m_text;
}

const char* CClient::GetInfoLine(int32_t i) {
    const int32_t n = i < 0 ? 0 : i > 2 ? 2 : i;
    return m_record.TerminatedText(R::kInfoLines + static_cast<size_t>(n) * R::kLineSize,
                                   R::kLineSize);
}

const char* CClient::FormatStreetLine() {
    char street[R::kStreetSize + 1];
    m_record.CopyText(R::kStreet, R::kStreetSize, street, sizeof street);
    // The street number is printed even when it is 0, so this line is not left empty as the
    // labelled ones are.
    std::snprintf(Line(kStreetLine), kLineSize, "%ld %.24s",
                  static_cast<long>(m_record.GetInt32(R::kStreetNumber)), street);
    return Line(kStreetLine);
}

namespace {
// "label text" in line, or an empty line when text is empty.
const char* Labelled(char* line, uint32_t label, const char* text) {
    char field[ClientRecord::kLineSize + 1];
    std::snprintf(field, sizeof field, "%s", text);
    if (field[0] == 0)
        line[0] = 0;
    else
        std::snprintf(line, CClient::kLineSize, "%s %s", GetStationResText(label), field);
    return line;
}
} // namespace

const char* CClient::FormatApartmentLine() {
    return Labelled(Line(kApartmentLine), kResAppt,
                    m_record.TerminatedText(R::kApartment, R::kApartmentSize));
}

const char* CClient::FormatNearLine() {
    return Labelled(Line(kNearLine), kResNear, m_record.TerminatedText(R::kNear, R::kNearSize));
}

const char* CClient::FormatCityLine() {
    return Labelled(Line(kCityLine), kResCity, m_record.TerminatedText(R::kCity, R::kCitySize));
}

const char* CClient::FormatPhoneLine() {
    const char* phone = g_deliverySettings.FormatPhone(GetPhone(), 0, 0);
    // A null from FormatPhone must not reach %s; the line then holds the label and a space.
    std::snprintf(Line(kPhoneLine), kLineSize, "%s %s", GetStationResText(kResTel),
                  phone != nullptr ? phone : "");
    return Line(kPhoneLine);
}
