// The tip declaration record: its "GETDECLARATION" and "PUTDECLARATION"
// exchanges, whether the employee has declared, and the percentage text the
// reading report prints beside its amounts.
#include "base/Numbers.h"
#include "base/Text.h"
#include "link/ServerLink.h"
#include "manager/Reading.h"

#include <cstdio>

// Overwrites the whole of m_declaration with the server's record. When it returns 0 the previous
// content is still there, so the result must be checked before the record is used.
int32_t CReading::GetDeclaration(int32_t employee) {
    if (g_serverLink == nullptr)
        return 0;
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("GETDECLARATION", 0, static_cast<int16_t>(employee)) == 0)
        return 0;
    link.ReceiveBlock(m_declaration.Bytes(), DeclarationRecord::kSize);
    link.CloseRequest();
    return 1;
}

bool CReading::PutDeclaration(int32_t employee, const TipTransferBlock& given) {
    if (g_serverLink == nullptr)
        return false;
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("PUTDECLARATION", 0, static_cast<int16_t>(employee)) == 0)
        return false;
    // The record goes first and the transfers second, each at its fixed size.
    link.SendBlock(m_declaration.Bytes(), DeclarationRecord::kSize);
    link.SendBlock(given.Bytes(), TipTransferBlock::kSize);
    link.CloseRequest();
    return true;
}

// Either a valid time or the flag is enough.
bool CReading::IsTipDeclared() const {
    return IsValidTime(m_declaration.GetTime()) != 0 || m_declaration.GetDeclaredFlag() != 0;
}

// Gives the number without a percent sign: 3 of 8 is "37.5". A zero whole gives dashes in place of
// a division, and a ratio from just under 1 up to 2 gives the fixed text "100 ".
const char* CReading::FormatPercentOf(double part, double whole) {
    if (whole == 0.0)
        return "---";
    const double r = part / whole;
    if (InRangeDouble(0.99999999, r, 2.0) != 0)
        return "100 ";
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%.01f", r * 100.0);
    return out;
}
