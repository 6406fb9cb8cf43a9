// The bill of the current rental and its invoicing. The bill has one line,
// the rental's charge, with taxes included in the price taken out of it, the
// taxes on taxes, the bill discount and the payments the rental keeps. The
// invoicing ends the rental, numbers, prints and settles its bill, and
// always saves the rental back, which releases it.
#include "agenda/RentalTable.h"

#include "base/Numbers.h"
#include "billing/BillDataBlock.h"
#include "billing/SettlementHelpers.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementScreen.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t kTaxes = BillDataBlock::kTaxes;
constexpr int32_t kSlots = BillDataBlock::kSlots;
constexpr int32_t kRentalItemBase = 64000;
constexpr int32_t kLastDiscount = 29;
constexpr int32_t kLastInvoiceNotGiven = 1000;

double AsFloat(double v) {
    return static_cast<float>(v);
}

bool IsBillDiscount(int32_t number) {
    return number >= 1 && number <= kLastDiscount;
}

} // namespace

CBill* CRentalTable::BuildRentalBill() {
    if (m_currentIndex == kNoneHeld)
        return nullptr;
    RentalRecord& r = m_current;
    auto block = std::make_unique<BillDataBlock>();
    BillDataBlock& b = *block;
    const int32_t employee = g_employeeTable.GetCurrent();
    const bool trainee = g_employeeTable.IsTrainee(employee);

    // Header.
    b.SetTrainingFlag(trainee ? 1 : 0);
    const int32_t discount = r.GetDiscountNumber();
    b.SetDiscountNumber(static_cast<uint8_t>(discount));
    b.SetBillNumber(r.GetInvoiceNumber());
    b.SetTime(IsValidTime(r.GetBillTime()) != 0 ? r.GetBillTime() : GetNowSeconds());
    b.SetEmployee(static_cast<int16_t>(employee));
    b.SetByEmployee(static_cast<int16_t>(employee));
    r.SetBillEmployee(employee);

    // The one line: the rental's item and its service.
    const int32_t number = ClampInt(1, r.GetRentalNumber(), kCount);
    r.SetRentalNumber(number);
    b.SetLineItemId(0, static_cast<uint16_t>(kRentalItemBase + number));
    b.SetLineFlags(0, static_cast<uint8_t>(ClampInt(0, r.GetServiceNumber(), 4)));
    const int32_t index = number - 1;
    const double hours = GetElapsedSeconds(index) / 3600.0;
    const double raw = ComputeCharge(index, hours, 0);
    b.SetLineQuantity(0, static_cast<float>(hours));
    double gross = raw;

    // The taxes the item bears that are included in its price come out of
    // it: the net amount is the charge over the included factor.
    bool borne[kTaxes] = {};
    bool defined[kTaxes] = {};
    double compound = 1.0;
    double included = 1.0;
    bool anyIncluded = false;
    for (int32_t i = 0; i < kTaxes; ++i) {
        defined[i] = g_taxTable.IsDefined(i);
        borne[i] = defined[i] && IsTaxedBy(m_currentIndex, i) != 0;
        if (!borne[i])
            continue;
        const double rate = g_taxTable.GetRate(i);
        const bool inPrice = g_taxTable.IsFlag02Set(i);
        anyIncluded = anyIncluded || inPrice;
        if (g_taxTable.IsFlag01Clear(i)) {
            if (inPrice)
                included += compound * rate;
            compound *= 1 + rate;
        } else {
            if (inPrice)
                included += rate;
            compound += rate;
        }
    }
    const double net = anyIncluded ? raw / AsFloat(included) : raw;
    double divisions[CDivisionTable::kCount] = {};
    divisions[0] += net;
    b.SetLineAmount(0, static_cast<float>(RoundMoney(net)));
    const float subtotal = b.GetLineAmount(0);
    b.SetSubtotal(subtotal);

    // Bases, and the amounts taxed by two taxes.
    double base[kTaxes] = {};
    double both[kTaxes][kTaxes] = {};
    for (int32_t i = 0; i < kTaxes; ++i) {
        if (!borne[i])
            continue;
        base[i] += net;
        for (int32_t j = 0; j < i; ++j)
            if (borne[j])
                both[i][j] += net;
    }

    // First pass: the taxes on taxes.
    double tax[kTaxes] = {};
    double base2[kTaxes];
    for (int32_t i = 0; i < kTaxes; ++i)
        base2[i] = base[i];
    for (int32_t i = 0; i < kTaxes; ++i) {
        if (!defined[i])
            continue;
        const bool onTaxes = g_taxTable.IsFlag01Clear(i);
        double acc = 0;
        for (int32_t j = 0; j < i; ++j) {
            double t = both[i][j];
            if (onTaxes) {
                t += acc;
                base2[i] += tax[j];
            }
            both[i][j] = g_taxTable.ComputeTax(j, t, 0, 1);
            acc += both[i][j];
        }
        if (g_taxTable.ComputeTax(i, base2[i], 1, 0) != 0)
            tax[i] = g_taxTable.ComputeTax(i, base[i], 0, 0);
    }
    for (int32_t i = 0; i < kTaxes; ++i) {
        b.SetTaxBase(i, static_cast<float>(base[i]));
        for (int32_t j = 0; j < i; ++j)
            b.SetTaxOnTax(i, j, static_cast<float>(both[i][j]));
    }

    // The discount's tax exemption; base3 keeps the bases without it.
    double base3[kTaxes];
    for (int32_t i = 0; i < kTaxes; ++i)
        base3[i] = base[i];
    bool exempt[kTaxes] = {};
    if (IsBillDiscount(discount) && g_discountTable.HasTaxException(discount - 1))
        for (int32_t i = 0; i < kTaxes; ++i)
            if (!g_discountTable.ReducesTaxBase(discount - 1, g_taxTable.GetGroup(i) - 1)) {
                base[i] = 0;
                exempt[i] = true;
            }
    for (int32_t i = 0; i < kTaxes; ++i) {
        if (!defined[i] || !g_taxTable.IsFlag01Clear(i))
            continue;
        for (int32_t j = 0; j < i; ++j) {
            base[i] += both[i][j];
            if (!exempt[i])
                base3[i] += both[i][j];
        }
    }
    g_taxTable.GroupTaxes(base, 0);
    g_taxTable.GroupTaxes(base3, 0);

    // Second pass: the bill's taxes and the included ones.
    double inPrice[kTaxes] = {};
    for (int32_t i = 0; i < kTaxes; ++i) {
        tax[i] = 0;
        if (!defined[i])
            continue;
        if (g_taxTable.ComputeTax(i, base[i], 1, 0) != 0 && !exempt[i])
            tax[i] = g_taxTable.ComputeTax(i, base[i], 0, 0);
        inPrice[i] = g_taxTable.ComputeTax(i, base3[i], 1, 1);
    }

    // The line takes what rounding lost, so that it and the included taxes
    // make the charge again.
    if (anyIncluded) {
        int32_t last = 0;
        double sum = 0;
        for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
            const float amount = b.GetLineAmount(line);
            if (amount != 0) {
                last = line;
                sum += amount;
            }
        }
        for (int32_t i = 0; i < kTaxes; ++i)
            if (g_taxTable.IsFlag02Set(i))
                gross -= inPrice[i];
        const float corrected = b.GetLineAmount(last) + static_cast<float>(gross - sum);
        b.SetLineAmount(last, static_cast<float>(RoundMoney(corrected)));
    }

    // The discount rate.
    double rate = 0;
    if (subtotal != 0) {
        rate = g_discountTable.ComputeRate(discount, subtotal, r.GetEnteredDiscount(), divisions);
        b.SetDiscountRate(static_cast<float>(rate));
        r.SetDiscountRate(static_cast<float>(rate));
        rate = static_cast<float>(rate);
    }
    const bool capped = IsBillDiscount(discount) && g_discountTable.IsAmountCapped(discount - 1);
    if (capped)
        for (int32_t i = 0; i < kTaxes; ++i)
            if (g_taxTable.ComputeTax(i, RoundMoney(base[i] * (1 - rate)), 1, 0) == 0)
                tax[i] = 0;
    if (IsBillDiscount(discount) && subtotal != 0 && g_discountTable.IsKindThree(discount - 1)) {
        // The discount takes its share of the taxes too.
        const float rate32 = static_cast<float>(rate);
        double amount = static_cast<float>(subtotal * rate32);
        for (int32_t i = 0; i < kTaxes; ++i)
            amount += static_cast<float>(rate32 * static_cast<float>(tax[i]));
        const float kindThree = static_cast<float>(RoundMoney(amount)) / subtotal;
        b.SetDiscountRate(kindThree);
        r.SetDiscountRate(kindThree);
        rate = kindThree;
    }
    if (capped)
        for (int32_t i = 0; i < kTaxes; ++i) {
            const double less = tax[i] - static_cast<float>(tax[i] * rate);
            tax[i] = static_cast<float>(RoundMoney(less));
        }

    // Rounded into the bill and the rental.
    for (int32_t i = 0; i < kTaxes; ++i) {
        const float baseAmount = static_cast<float>(RoundMoney(base[i]));
        b.SetTaxBase(i, baseAmount);
        r.SetTaxBase(i, baseAmount);
        const float taxAmount = static_cast<float>(RoundMoney(tax[i]));
        b.SetTaxAmount(i, taxAmount);
        r.SetTaxAmount(i, taxAmount);
        for (int32_t j = 0; j < i; ++j) {
            const float onTax = static_cast<float>(RoundMoney(b.GetTaxOnTax(i, j)));
            b.SetTaxOnTax(i, j, onTax);
            r.SetTaxOnTax(i, j, onTax);
        }
    }

    // What the rental keeps of its settlement.
    b.SetMemberNumber(static_cast<uint16_t>(r.GetMemberNumber()));
    b.SetStationNumber(static_cast<uint8_t>(g_idStore.GetStationNumber()));
    b.SetDepartment(static_cast<uint8_t>(g_employeeTable.HasNoDepartment(employee)
                                             ? g_commerceSetup.GetDefaultDepartment()
                                             : g_employeeTable.GetDepartment(employee)));
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        b.SetPaymentTrxId(slot, static_cast<int16_t>(r.GetPaymentSlotValue(slot)));
        b.SetPaymentMode(slot, static_cast<uint8_t>(r.GetPaymentMode(slot)));
        b.SetPaymentAmount(slot, r.GetPaymentAmount(slot));
        b.SetPaymentReference(slot, r.GetPaymentReference(slot));
    }
    b.SetDiscountReference(r.GetDiscountReference());
    b.SetUInt32(BillDataBlock::kRecorderTime, r.GetPrintValue1());
    b.SetUInt32(BillDataBlock::kRecorderAmount, r.GetPrintValue2());
    b.SetGuestCount(1);

    m_bill.Clear();
    m_bill.LoadData(b);
    m_bill.SetDiscountAmount(r.GetEnteredDiscount());
    return &m_bill;
}

int32_t CRentalTable::InvoiceRental() {
    if (m_currentIndex == kNoneHeld)
        return 0;
    const int32_t index = MapIndex(m_currentIndex, 0, 0);
    m_currentIndex = index;
    RentalRecord& r = m_current;
    if (HasEnded(index) == 0) {
        const int32_t end = GetNowSeconds() / kRoundSeconds * kRoundSeconds;
        r.SetEnd(end);
        GetTimes(index).SetEnd(end);
    }
    if (r.GetInvoiceNumber() <= kLastInvoiceNotGiven) {
        if (g_serverLink == nullptr || g_serverLink->OpenRequest("NUMEROFACTURES", 1, 0) == 0) {
            // A bill without its number must be neither printed nor paid:
            // the rental is saved with its end and the invoicing stops.
            ShowMessageRes(kResInternalError, -1);
            SaveRental();
            return 0;
        }
        int32_t invoice = 0;
        g_serverLink->ReceiveBlock(&invoice, sizeof invoice);
        g_serverLink->CloseRequest();
        r.SetInvoiceNumber(invoice);
    }
    // A card request that an earlier invoicing left in flight is looked up
    // first, and its outcome saved with the rental.
    std::vector<int32_t> outcomes;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        CEftContext::PaymentSlot p{r.GetPaymentMode(slot), r.GetPaymentAmount(slot),
                                   r.GetPaymentReference(slot),
                                   static_cast<int16_t>(r.GetPaymentSlotValue(slot))};
        if (g_eftContext.ResolvePendingSlot(p)) {
            r.SetPayment(slot, p.mode, p.amount, p.reference);
            r.SetPaymentSlotValue(slot, p.transaction);
            outcomes.push_back(p.outcome);
        }
    }
    if (!outcomes.empty())
        StoreHeld();
    for (const int32_t outcome : outcomes)
        CEftContext::TellPendingOutcome(outcome);
    // The payments of an earlier invoicing are cleared, unless an outside
    // party approved one of them (saved with the rental when it was taken):
    // then they all stay, as an order's bill keeps them when it is settled
    // again, and the settlement asks only for the rest.
    const CBill* built = BuildRentalBill();
    if (built == nullptr || !HoldsOutsideCharge(*built)) {
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            r.SetPayment(slot, 0, 0.0f, r.GetPaymentReference(slot));
            r.SetPaymentSlotValue(slot, 0);
        }
        built = BuildRentalBill();
    }

    auto copy = std::make_unique<CBill>();
    if (built != nullptr)
        copy->CopyFrom(*built);
    if (r.GetPrintCount() < 1)
        PrintBill(*copy, 0, kBillSourceRental, kBillPrintOrdinary, 0, 0, nullptr, nullptr, nullptr);
    const int32_t result = RunSettlementScreen(*copy, SettlementMode::Rental, 0, 0, 0.0);
    const int32_t employee = g_employeeTable.GetCurrent();
    bool closed = false;
    // What the settlement took stays with the rental, from which the bill is
    // built again below and which is saved at the end.
    if (result == kSettleAllCash || result == kSettleDone)
        SavePaymentLines(*copy, SettlementMode::Rental, 0);
    if (result == kSettleAllCash) {
        if (copy->GetSubtotal(0, 0) != 0) {
            g_employeeTable.OpenCashDrawer(employee, -1);
            if (g_employeeTable.IsTrainee(employee))
                ShowMessageRes(kResThisIsTraining, -1);
            // The change given back goes in the first free slot, in cash.
            for (int32_t slot = 0; slot < kSlots; ++slot)
                if (copy->GetPaymentAmount(slot) == 0) {
                    r.SetPayment(
                        slot, 0,
                        static_cast<float>(copy->GetBalanceDue(SettlementMode::Rental, -1)),
                        r.GetPaymentReference(slot));
                    break;
                }
            g_clubMember.SyncBillCharge(*copy);
        }
        closed = true;
    } else if (result == kSettleDone) {
        if (g_employeeTable.IsTrainee(employee))
            ShowMessageRes(kResThisIsTraining, -1);
        closed = true;
    }
    if (closed) {
        r.SetClosed(1);
        const CBill* rebuilt = BuildRentalBill();
        if (rebuilt != nullptr)
            copy->CopyFrom(*rebuilt);
        ReprintPaymentReceipts(*copy, SettlementMode::Rental, -1, nullptr, 0);
        copy->ShowPendingMessage();
    }
    SaveRental();
    return 0;
}
