// The phone prompt and client lookup of the order screen's "Cust. file", in
// its least form until the client file is built.
#include "delivery/Client.h"

#include "display/MessageBox.h"

int32_t CClient::PromptPhoneAndLookUp() {
    ShowMessageRes(176, -1);
    return 0;
}
