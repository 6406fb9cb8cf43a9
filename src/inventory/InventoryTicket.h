#pragma once
// The frame the inventory printouts share: the job on the default printer,
// the header (receipt header, date and time), the employee line and the end
// (feed, separator, cut, spooled). Texts of resources take the station
// language; names reach the markup only through PrintSafeText.
#include <cstdint>

// Begins the job on the default printer; false when it cannot begin.
bool BeginInventoryTicket();
void AppendInventoryTicketHead(int32_t now);
// "[ST]BY:name[/ST][CR][LF]" and an empty line.
void AppendInventoryTicketBy(int32_t employee);
void EndInventoryTicket();
