#pragma once
// The open receipt: a receipt handed over for an invoice, with the business
// header, the tax registration numbers, optionally the invoice number and
// its amount from the server, and a signature line.
#include <cstdint>

class COpenReceipt {
public:
    COpenReceipt() = default;
    virtual ~COpenReceipt() = default;

    // Asks for the invoice number when the settings say so, fetches its
    // amount and prints the receipt on g_printJob. fromOrderScreen 1 lets
    // the question box restore the screen under it.
    void Run(int32_t fromOrderScreen);
};

// The invoice amount of "GETFACTUREAMOUNT" into amount; 0 when the request
// could not be made (amount unchanged).
int32_t FetchInvoiceAmount(int32_t invoice, float* amount);
