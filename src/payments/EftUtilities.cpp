// The card utilities of the manager functions, in their least form until the
// card reports and pre-authorisation functions are built.
#include "payments/EftContext.h"

#include "display/MessageBox.h"

int32_t CEftContext::RequestInterfaceStatus(int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::ReprintLastTransaction() {
    return ShowNotAvailable();
}
int32_t CEftContext::CloseBatch(int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::CompletePreAuthFromList() {
    return ShowNotAvailable();
}
int32_t CEftContext::CompletePreAuthByReference(int32_t, int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::VoidPreAuthorization(int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::PrintIncompletePreAuths(int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::PrintBatchTransactions(int32_t) {
    return ShowNotAvailable();
}
int32_t CEftContext::PrintBatchBalance(int32_t) {
    return ShowNotAvailable();
}
