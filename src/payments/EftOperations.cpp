// The card and smart-card operations of the context. The requests that the
// payment server answers are not available yet: each tells the user so and
// fails, so that no caller books a payment that was never made.
#include "display/MessageBox.h"
#include "payments/EftContext.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
constexpr uint32_t kResIllegalData = 361;

int32_t NotAvailable() {
    ShowMessageRes(kResNotAvailable, 0);
    return 0;
}
} // namespace

int32_t CEftContext::Purchase(int32_t, double, double, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t) {
    return NotAvailable();
}

int32_t CEftContext::ReverseTransaction(int32_t, double, double, int32_t, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::PreAuthorize(int32_t, double, double, int32_t, int32_t, int32_t, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::CompleteTransaction(int32_t, int16_t, double, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::ReprintTransaction(int32_t, int32_t, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::VoidTransaction(int32_t, int16_t, int32_t, int32_t ask) {
    return ask != 0 ? NotAvailable() : 0;
}

int32_t CEftContext::SaleWithoutCardEntry(int32_t, double, double, int32_t, int32_t, int32_t,
                                          int32_t, int32_t, int32_t) const {
    return -1;
}

int32_t CEftContext::RejectsNonPositiveAmount(int32_t, int16_t, double amount, int32_t) const {
    if (IsKind6To8() != 0 && !(amount > 0))
        ShowMessageRes(kResIllegalData, 0);
    return 0;
}

int32_t CEftContext::ActivateGiftCard(int32_t, int32_t, double, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::LoadGiftCard(int32_t, int32_t, double, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::PaySmartCard(int32_t, double, double, int32_t, int32_t, double*) {
    return NotAvailable();
}

int32_t CEftContext::RefundSmartCard(int32_t, double, double, int32_t, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::InquireGiftCardBalance(int32_t, int32_t, int32_t*, double*, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::InquireFidelityBalance(const char*, int32_t, int32_t*, double*, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::AccumulateFidelity(const char*, int32_t, double, double, int32_t, int32_t*) {
    return NotAvailable();
}

int32_t CEftContext::ReprintSmartCardTrx(int32_t, int32_t, int32_t) {
    return NotAvailable();
}

int32_t CEftContext::VoidSmartCardTrx(int32_t, int16_t, int32_t, int32_t ask) {
    return ask != 0 ? NotAvailable() : 0;
}
