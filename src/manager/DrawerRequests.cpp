// The drawer and deposit requests and the arithmetic of their records.
#include "manager/DrawerRequests.h"

#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "data/IdStore.h"
#include "link/ServerLink.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs the drawer and deposit exchanges with the server and does the cent arithmetic on their
// records. A request goes through Open, which fails without a server link and narrows both numbers
// to 16 bits; then the blocks pass in a fixed order and CloseRequest ends the exchange. Output
// arguments are reset only after Open succeeds, so a return of 0 leaves the caller's values as
// they were. The exchanges share g_serverLink, so one must be closed before the next is opened.
bool Open(const char* keyword, int32_t a, int32_t b) {
    return g_serverLink != nullptr && g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a),
                                                                static_cast<int16_t>(b)) != 0;
}

} // namespace

// Each figure is read, rounded and written back into the same bytes, so GetIncome adds rounded
// amounts once this has run.
void DrawerSummaryRecord::RoundAmounts() {
    for (int32_t mode = 0; mode < kModeCount; ++mode)
        SetModeAmount(mode, RoundMoney(GetModeAmount(mode)));
    SetDouble(kStartAmount, RoundMoney(GetStartAmount()));
    SetDouble(kDepositsTotal, RoundMoney(GetDepositsTotal()));
}

double DrawerSummaryRecord::GetIncome() const {
    double income = 0;
    // The mode number indexes both the record's amounts and the payment mode table, so the two
    // must keep the same order.
    for (int32_t mode = 0; mode < kModeCount; ++mode)
        if (GetModeAmount(mode) != 0 && g_paymentModes.HasOption293Bit1(mode))
            income += GetModeAmount(mode);
    return income;
}

// Rounding comes before adding: two amounts of 1.004 give 1.00 + 1.00 = 2.00, while rounding their
// sum of 2.008 would give 2.01.
double DepositRecord::GetCountedTotal() const {
    double total = 0;
    for (int32_t i = 0; i < kDenominations; ++i)
        total += RoundMoney(GetAmount(i));
    return total;
}

void DepositRecord::Complete(int32_t position, const char* name, double counted,
                             double difference) {
    SetInt16(kPosition, static_cast<int16_t>(position));
    // The station has one byte in the record, so only the low 8 bits of its number are kept.
    SetUInt8(kStation, static_cast<uint8_t>(g_idStore.GetStationNumber()));
    SetInt32(kTime, GetNowSeconds());
    SetDouble(kCounted, counted);
    SetDouble(kDifference, difference);
    char cut[kTextSize];
    // The name field is 25 bytes wide; 24 characters leave room for the ending zero, so a
    // 30-character name loses its last 6. A null name is stored as empty text.
    std::snprintf(cut, sizeof cut, "%.24s", name != nullptr ? name : "");
    SetEmployeeName(cut);
}

double AutoPaidOutRecord::GetTotal() const {
    double further = 0;
    for (int32_t k = 0; k < 5; ++k)
        further += RoundMoney(GetFurtherAmount(k));
    // The parts are already in cents; the outer rounding removes the binary residue that adding
    // doubles can leave.
    return RoundMoney(RoundMoney(GetAmount()) + further);
}

DepositListEntry DepositListReply::GetEntry(int32_t i) const {
    DepositListEntry entry;
    // An index outside 0 to 199 copies nothing and returns the entry as it was constructed.
    if (i >= 0 && i < kEntries)
        std::memcpy(entry.Bytes(), Bytes() + static_cast<size_t>(i) * DepositListEntry::kSize,
                    DepositListEntry::kSize);
    return entry;
}

int32_t DepositListReply::GetDeposits() const {
    // The remainder drops the transactions: a packed count of 300012 means 3 transactions and 12
    // deposits. A remainder of 250 is held to 199.
    return ClampInt(0, GetPackedCount() % kSplit, kUsedEntries);
}

int32_t RequestDrawer(int32_t drawer, int32_t position, DrawerRecord& record, int16_t& status) {
    if (!Open("GETDRAWER", drawer, position))
        return 0;
    record.Clear();
    status = 0;
    // The record comes first and the status second; RequestDeposit receives them the other way
    // round.
    g_serverLink->ReceiveBlock(record.Bytes(), DrawerRecord::kSize);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t SendDrawerStart(int32_t drawer, int32_t position, double counted) {
    if (!Open("SETDRAWER", drawer, position))
        return 0;
    g_serverLink->SendBlock(&counted, sizeof counted);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestWorking(uint8_t (&block)[kWorkingBlockSize]) {
    if (!Open("WHOSWORKING", 0, 0))
        return 0;
    std::memset(block, 0, sizeof block);
    g_serverLink->ReceiveBlock(block, kWorkingBlockSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestDrawerSummary(int32_t position, DrawerSummaryRecord& summary) {
    if (!Open("VOIRDEPOT", 0, position))
        return 0;
    summary.Clear();
    g_serverLink->ReceiveBlock(summary.Bytes(), DrawerSummaryRecord::kSize);
    g_serverLink->CloseRequest();
    // Rounding here, before the caller sees the summary, spares each user of it from rounding
    // again.
    summary.RoundAmounts();
    return 1;
}

int32_t SendNewDeposit(int32_t a, int32_t b, DepositRecord& record) {
    if (!Open("PRISEDEPOT", a, b))
        return 0;
    g_serverLink->SendBlock(record.Bytes(), DepositRecord::kSize);
    int32_t number = 0;
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
    // The number is stored after the reply, so the record went out with whatever number it held
    // before.
    record.SetNumber(number);
    return 1;
}

int32_t RequestDeposit(int32_t number, DepositRecord& record, int16_t& status) {
    if (!Open("GETDEPOSIT", 0, 0))
        return 0;
    // The deposit number travels as a four-byte block, since Open's arguments would cut it to 16
    // bits.
    g_serverLink->SendBlock(&number, sizeof number);
    status = 0;
    record.Clear();
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->ReceiveBlock(record.Bytes(), DepositRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t SendEditedDeposit(const DepositRecord& record, int16_t& status) {
    if (!Open("PUTDEPOSIT", 0, 0))
        return 0;
    // The whole record goes back, so it should be one filled by RequestDeposit; fields the station
    // does not edit then return as received.
    g_serverLink->SendBlock(record.Bytes(), DepositRecord::kSize);
    status = 0;
    g_serverLink->ReceiveBlock(&status, sizeof status);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestDepartmentDeposits(int32_t position, int32_t department, double& total) {
    if (!Open("DEPARTEMENTDEPOT", position, department))
        return 0;
    total = 0;
    g_serverLink->ReceiveBlock(&total, sizeof total);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestAutoPaidOut(int32_t supplier, AutoPaidOutRecord& record) {
    if (!Open("GETAUTOENTR", 1, supplier))
        return 0;
    record.Clear();
    g_serverLink->ReceiveBlock(record.Bytes(), AutoPaidOutRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestDepositList(int32_t position, DepositListReply& reply) {
    if (!Open("RAPPORTDEPOT", 0, position))
        return 0;
    reply.Clear();
    // The reply arrives as two blocks: 13,200 bytes of entries, then the four-byte packed count
    // that lands right behind them.
    g_serverLink->ReceiveBlock(reply.Bytes(), static_cast<int32_t>(DepositListReply::kCount));
    g_serverLink->ReceiveBlock(reply.Bytes() + DepositListReply::kCount, 4);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CloseDepositBatch(int32_t position) {
    if (!Open("CLOSERAPPORTDEPOT", 0, position))
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}

int32_t RequestEmployeeTotals(int32_t employee, float (&totals)[40]) {
    if (!Open("EMPLOYEPAYMODE", 0, employee))
        return 0;
    // The parameter is a reference to an array, so sizeof gives all 160 bytes; with a plain
    // pointer it would give the pointer's size.
    std::memset(totals, 0, sizeof totals);
    g_serverLink->ReceiveBlock(totals, sizeof totals);
    g_serverLink->CloseRequest();
    return 1;
}
