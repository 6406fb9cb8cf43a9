// Fuzzes the station messages' replies: a "GETEMAILLISTFOLDER" entry through
// the list's text, and a "GETEMAIL" record through the subject and the 20
// body lines the message screen shows, with names of any bytes.
#include "staff/EmployeeTable.h"
#include "staff/StationMessages.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MessageListEntry entry;
    std::memcpy(entry.Bytes(), data,
                size < MessageListEntry::kSize ? size : MessageListEntry::kSize);
    const int32_t employee = entry.GetInt16(MessageListEntry::kEmployee);
    if (size > MessageListEntry::kSize + EmployeeRecord::kNameSize)
        std::memcpy(g_employeeTable.GetEmployee(employee).Bytes(), data + MessageListEntry::kSize,
                    EmployeeRecord::kNameSize);
    const std::string line = FormatMessageListLine(entry);
    if (line.empty())
        std::abort();

    StationMessageRecord message;
    std::memcpy(message.Bytes(), data,
                size < StationMessageRecord::kSize ? size : StationMessageRecord::kSize);
    for (int32_t k = -1; k < StationMessageRecord::kLineCount; ++k)
        if (GetMessageText(message, k).size() >= StationMessageRecord::kTextSize + 1)
            std::abort();
    return 0;
}
