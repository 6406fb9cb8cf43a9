/*
 * Turns the divisions an order lacks into a message and tells the caller whether it was shown.
 * CheckObligatoryDivisions lets the table collect the shortages, has FormatObligatoryDivisions
 * write them out and runs a box with a single button.
 */
#include "catalogue/ObligatoryDivisionsScreen.h"

#include "base/Text.h"
#include "display/Draw.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>

std::string FormatObligatoryDivisions(CDivisionTable& table, const MissingDivision* missing,
                                      int32_t count) {
    std::string message = GetResText(kResObligatoryDivisions);
    for (int32_t i = 0; i < count; ++i) {
        char quantity[64];
        const double q = missing[i].quantity;
        // A quantity of 2.0 reads "2 x " and 1.5 reads "1.50 x "; the leading \r puts each
        // division on its own line.
        if (IsWholeNumber(q) != 0)
            std::snprintf(quantity, sizeof quantity, "\r%ld x ", static_cast<long>(q));
        else
            std::snprintf(quantity, sizeof quantity, "\r%.02f x ", q);
        message += quantity;
        message += table.GetNameAt(missing[i].division);
    }
    return message;
}

// Defined beside its message so that the division table itself stays free of
// screens.
int32_t CDivisionTable::CheckObligatoryDivisions(int32_t count, int32_t* divisions,
                                                 const double* quantities) {
    MissingDivision missing[kCount];
    const int32_t found = FindMissingDivisions(count, divisions, quantities, missing);
    if (found == 0)
        return 0;
    const std::string message = FormatObligatoryDivisions(*this, missing, found);
    CMessageBox box(0, message.c_str());
    box.SetLeftAligned();
    // The buttons are cleared first so that Continue is the only one.
    box.ClearButtons();
    box.AddButtonRes(static_cast<int32_t>(kResContinue1194), 1);
    box.Run();
    return 1;
}
