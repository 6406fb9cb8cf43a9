/*
 * Fills the back office's logical printers, as raw bytes, and one receipt printer definition with
 * its command strings. The two builders share no data, and each clears its target first.
 */
#include "sampledata/SamplePrinting.h"

#include "printing/PrinterDefinition.h"

#include <cstdio>
#include <cstring>

void BuildSampleLogicalPrinters(uint8_t* table) {
    if (table == nullptr)
        return;
    // Clearing the 16,200 bytes leaves the other 38 records with empty names; "Bar" then starts at
    // byte 405.
    std::memset(table, 0, kSampleLogicalPrintersSize);
    static const char* const kNames[] = {"Cuisine", "Bar"};
    for (int32_t i = 0; i < 2; ++i)
        std::snprintf(reinterpret_cast<char*>(table + i * 405), 405, "%s", kNames[i]);
}

void BuildSamplePrinter(PrinterDefinition& printer, int32_t model) {
    struct Command {
        PrinterCommand command;
        const char* bytes;
        int32_t length;
    };
    // Lengths are given by hand because some commands hold zero bytes: LargeOff is 3 bytes, while
    // a string length would stop after 2 and drop the final zero.
    static const Command kCommands[] = {
        {PrinterCommand::Reset, "\x1B@", 2},
        {PrinterCommand::LargeOff, "\x1B!\x00", 3},
        {PrinterCommand::LargeOn, "\x1B!\x30", 3},
        {PrinterCommand::Cut, "\x1DV\x01", 3},
        {PrinterCommand::RedOn, "\x1Br\x01", 3},
        {PrinterCommand::Drawer1, "\x1Bp\x00\x19\xFA", 5},
        {PrinterCommand::Drawer2, "\x1Bp\x01\x19\xFA", 5},
        {PrinterCommand::CompressedOn, "\x1B!\x01", 3},
        {PrinterCommand::CompressedOff, "\x1B!\x00", 3},
        {PrinterCommand::RedOff, "\x1Br\x00", 3},
        {PrinterCommand::CarriageReturn, "\r", 1},
        {PrinterCommand::LineFeed, "\n", 1},
        {PrinterCommand::DrawerStatus, "\x10\x04\x01", 3},
    };
    printer.Clear();
    for (const Command& c : kCommands)
        printer.SetCommand(c.command, c.bytes, c.length);
    printer.SetLogoCommand("\x1C\x70\x01\x00", 4);
    printer.SetText(PrinterDefinition::kLabel, PrinterDefinition::kTextFieldSize, "Caisse");
    printer.SetText(PrinterDefinition::kDevicePath, PrinterDefinition::kTextFieldSize,
                    "printer.prn");
    // The model is only recorded; the commands above are the same for models 0 to 4.
    printer.SetInt8(PrinterDefinition::kModel, static_cast<int8_t>(model));
    printer.SetUInt8(PrinterDefinition::kSecondColour, 1);
}
