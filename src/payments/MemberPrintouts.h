#pragma once
// The parts the member printouts share: the heading (logo, receipt header,
// the date line) and the member's code, name and company lines.
class MemberRecord;

void AppendMemberPrintoutHead();
void AppendMemberLines(const MemberRecord& record);
