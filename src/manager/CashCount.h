#pragma once
// The count of cash by denomination that the drawer start, the drawer close,
// the deposit cash-in and the deposits share: one full screen, redrawn after
// every entry, and the frame of the printout that follows a saved count.
#include "manager/DrawerRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPrintJob;

namespace cashcount {

// The header lines' vertical centres and the rows' bounds of the screen.
int32_t HeaderY(int32_t line);
int32_t RowTop(int32_t row);
// "(n)" with n = the whole part of RoundMoney(amount) / value + 0.001, or
// "" for a denomination without a value.
std::string CountText(double value, double amount);
// The count row's label: name, count text and money text in fixed columns.
std::string RowLabel(const char* name, double value, double amount);

} // namespace cashcount

// What one pass of the count screen shows besides the rows.
struct CashCountPass {
    struct Header {
        std::string text;
        int32_t colourElement;
    };
    std::vector<Header> headers;
    std::string summary;
    bool showReference = true;
    bool showSave = true;
    bool showVoid = false;
    uint32_t saveLabel = 376;
};

struct CashCountOptions {
    uint32_t referenceLabel = 790; // the button's label word
    std::string referenceTitle;    // the text entry's title
    bool negativeCounts = false;
};

enum class CashCountSave { Stay, Done, Leave };

// Runs the count screen on the record's amounts and reference. describe
// fills each pass (it may change the record first); save is called when
// Save is touched (or pressed by the Void button, which sets the void
// status first). Returns 1 when save answered Done, 0 on Exit or Leave.
int32_t RunCashCount(DepositRecord& record, const CashCountOptions& options,
                     const std::function<void(double counted, CashCountPass& pass)>& describe,
                     const std::function<CashCountSave(double counted)>& save);

// The parts of a count printout that differ between the functions.
struct CashCountPrintout {
    std::function<void(CPrintJob&)> headline; // up to the "[ST]" of the station line
    uint32_t employeeLabel = 791;
    std::string employeeName;
    std::function<void(CPrintJob&)> middle; // reference and amount lines
    bool denominations = true;
};

// Prints the printout, then asks for another copy and prints again while
// the answer is YES. A refused job prints nothing but still asks.
void PrintCashCount(const DepositRecord& record, const CashCountPrintout& printout);

// Pieces of the printouts, shared with the deposits report.
void AppendCountJobHead(CPrintJob& job);
void AppendSignatureAndEnd(CPrintJob& job);
// Runs print while the copy question is answered YES.
void PrintWithCopies(const std::function<void()>& print);
// "[ST]%s[/ST]%s[CR][LF]" with a label and the money text of an amount.
void AppendAmountLine(CPrintJob& job, const char* label, double amount);
// "[ST]>>%s<<[/ST][CR][LF][LF]" or "[ST]<Ref>:%s[/ST][CR][LF][LF]" when the
// text is not empty; the text is made inert as markup.
void AppendCommentLine(CPrintJob& job, const std::string& text);
void AppendReferenceLine(CPrintJob& job, const std::string& text);
// "[MAXSIZE][CENTER][ST]...[/ST][/CENTER][/MAXSIZE][CR][LF]" around text.
void AppendBigLine(CPrintJob& job, const std::string& text);
