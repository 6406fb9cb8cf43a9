#include "sampledata/SampleBilling.h"

#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "sampledata/SampleCards.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"

#include <cstring>

namespace {

using R = PaymentModeRecord;

PaymentModeRecord& Mode(CPaymentModeTable& table, int32_t mode, const char* name) {
    PaymentModeRecord& record = table.Record(mode);
    record.Clear();
    record.SetText(R::kName, R::kNameSize, name);
    return record;
}

void SetRange(PaymentModeRecord& record, int32_t entry, const char* bound, uint8_t length) {
    size_t at = R::kCardRanges + R::kCardRangeSize * static_cast<size_t>(entry);
    record.SetText(at, R::kCardRangeTextSize, bound);
    record.SetUInt8(at + R::kCardRangeLength, length);
}

} // namespace

void BuildSamplePaymentModes(CPaymentModeTable& table) {
    for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
        table.Record(m).Clear();

    // No preset amount: the cashier types what the guest hands over and the
    // change is shown.
    PaymentModeRecord& cash = Mode(table, kSampleModeCash, "Comptant");
    cash.SetUInt8(R::kOptions290, 0x01 | 0x20);

    // Cards give no cash change: what is charged above the balance is the
    // guest's tip.
    PaymentModeRecord& card = Mode(table, kSampleModeCard, "Visa");
    card.SetUInt8(R::kEftMode, 1);
    card.SetInt8(R::kChangeRule, 1);
    card.SetInt8(R::kReceipt, 1);
    card.SetText(R::kIconName, R::kIconNameSize, "visa");
    SetRange(card, 0, "4500", 16);
    SetRange(card, 1, "4599", 16);

    PaymentModeRecord& foreign = Mode(table, kSampleModeForeign, "Dollar US");
    foreign.SetInt16(R::kExchangeRate, 75);
    foreign.SetText(R::kCurrencySymbol, R::kCurrencySymbolSize, "US$");
    foreign.SetUInt8(R::kDecimals, 3);
    foreign.SetText(R::kAmountCeiling, R::kAmountCeilingSize, "500.00");

    PaymentModeRecord& noChange = Mode(table, kSampleModeNoChange, "Cheque cadeau");
    noChange.SetInt8(R::kChangeRule, 1);
    noChange.SetFloat(R::kTipFeePercent, 3.0f);
    noChange.SetUInt8(R::kAsksCardNumber, 1);

    PaymentModeRecord& gift = Mode(table, kSampleModeGiftCard, "Carte cadeau");
    gift.SetUInt8(R::kEftMode, 1);
    gift.SetInt8(R::kCardKind, 12);
    gift.SetUInt8(R::kOptions290, 0x02);
    gift.SetUInt8(R::kPaidInMode, 1);
    SetRange(gift, 0, kSampleGiftRange, kSampleCardLength);
    SetRange(gift, 1, kSampleGiftRange, kSampleCardLength);

    PaymentModeRecord& prepaid = Mode(table, kSampleModePrepaidCard, "Carte prepayee");
    prepaid.SetUInt8(R::kEftMode, 1);
    prepaid.SetInt8(R::kCardKind, 15);
    prepaid.SetUInt8(R::kPaidInMode, 1);
    SetRange(prepaid, 0, kSamplePrepaidRange, kSampleCardLength);
    SetRange(prepaid, 1, kSamplePrepaidRange, kSampleCardLength);

    // A name that fills its 25 bytes: the field keeps no terminator.
    PaymentModeRecord& full = Mode(table, kSampleModeFullName, "");
    std::memcpy(full.Bytes() + R::kName, kSampleFullModeName, R::kNameSize);
    full.SetUInt8(R::kPaidInMode, 1);

    PaymentModeRecord& fidelity = Mode(table, kSampleModeFidelity, "Fidelite");
    fidelity.SetUInt8(R::kEftMode, 1);
    fidelity.SetInt8(R::kCardKind, 16);
    fidelity.SetUInt8(R::kPaidInMode, 1);
    SetRange(fidelity, 0, kSampleFidelityRange, kSampleCardLength);
    SetRange(fidelity, 1, kSampleFidelityRange, kSampleCardLength);

    // The card every test terminal approves, in a mode of its own.
    PaymentModeRecord& credit = Mode(table, kSampleModeCredit, "Credit");
    credit.SetUInt8(R::kEftMode, 1);
    credit.SetInt8(R::kReceipt, 1);
    credit.SetInt8(R::kChangeRule, 1);
    SetRange(credit, 0, "4111", 16);
    SetRange(credit, 1, "4111", 16);

    // Cards that the POS pad must read, which the station cannot reach.
    PaymentModeRecord& posPad = Mode(table, kSampleModePosPad, "Terminal");
    posPad.SetUInt8(R::kEftMode, 1);
    posPad.SetUInt8(R::kPosPad, 1);
    posPad.SetInt8(R::kChangeRule, 1);

    // The modes the drawers, deposits and member accounts book to, named as
    // their slips and readings print them.
    Mode(table, kSampleModeQueueLane, "File d'attente");
    Mode(table, kSampleModeStartDifference, "Ecart ouverture");
    Mode(table, kSampleModeCloseDifference, "Ecart caisse");
    Mode(table, kSampleModeMemberAccount, "Compte membre");
    Mode(table, kSampleModeEmployeeDeposit, "Depot employe");
    Mode(table, kSampleModeTransfer, "Transfert").SetUInt8(R::kOptions290, 0x80);
    Mode(table, kSampleModeDeposit, "Depot");
    Mode(table, kSampleModeRoom, "Chambre");
    Mode(table, kSampleModeMember, "Membre");
    Mode(table, kSampleModeMeal, "Repas employe");
    // A slip's payment line holds 15 characters of a mode's name.
    Mode(table, kSampleModePaidOut, "Sortie caisse");
}

void BuildSampleClosedBill(CBill& bill) {
    bill.Clear();
    BillDataBlock& data = bill.Data();
    data.SetEmployee(kSampleClosedEmployee);
    data.SetGuestCount(2);
    data.SetBillNumber(kSampleClosedInvoice);
    data.SetTableNumber(kSampleClosedTable);
    data.SetKind(0);
    data.SetTime(kSampleClosedTime);
    data.SetDepartment(1);

    data.SetLineItemId(0, kSampleItemSoup);
    data.SetLineQuantity(0, 2);
    data.SetLineAmount(0, 13.0f);
    data.SetLineSecondAmount(0, 13.0f);
    data.SetLineItemId(1, kSampleItemSteak);
    data.SetLineQuantity(1, 1);
    data.SetLineAmount(1, 22.0f);
    data.SetLineSecondAmount(1, 22.0f);
    data.SetLineFlags(1, 1); // second service
    // The charged side of the steak: a popup answer (choice 2 of the side popup).
    data.SetLineItemId(2, 3);
    data.SetLineFlags(2, BillDataBlock::kNonItemLine | BillDataBlock::kModifierLine | 1);
    data.SetLinePopupNumber(2, kSamplePopupSide);
    data.SetLineQuantity(2, 1);
    data.SetLineAmount(2, 2.5f);
    data.SetLineSecondAmount(2, 2.5f);

    // The taxes the sample's tax setup gives these lines: 5 % of 37.50, and
    // 9.975 % of 37.50 with the federal tax on it.
    data.SetTaxBase(kSampleTaxFederal, 37.5f);
    data.SetTaxAmount(kSampleTaxFederal, 1.88f);
    data.SetTaxBase(kSampleTaxProvincial, 37.5f);
    data.SetTaxOnTax(kSampleTaxProvincial, kSampleTaxFederal, 1.875f);
    data.SetTaxAmount(kSampleTaxProvincial, 3.93f);
    data.SetSubtotal(37.5f);

    data.SetPaymentMode(0, kSampleModeCard);
    data.SetPaymentAmount(0, kSampleClosedCardAmount);
    data.SetPaymentReference(0, 123456);
    data.SetPaymentTrxId(0, kSampleClosedCardTrx);
    data.SetPaymentMode(1, kSampleModeCash);
    data.SetPaymentAmount(1, 23.31f);
    data.SetSeat(0, 3);
    data.SetSeat(1, 5);
    data.SetRemarkLine(0, "Merci de votre visite");
    data.SetRunningBillName("Table du fond");
    data.SetClosedMarker(1);
    bill.Normalize();
}
