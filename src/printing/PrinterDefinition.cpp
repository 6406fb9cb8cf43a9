/*
 * Gives typed access to a printer's settings, which lie in one block of bytes: command strings in
 * fixed fields, their lengths in single bytes, and signed adjustments to default column counts.
 * CommandOffset leads both the reading and the writing of a command to the same field. Values are
 * clamped when read, so a damaged block can't give the renderer a length beyond its field or a
 * width of 0.
 */
#include "printing/PrinterDefinition.h"

#include "base/Numbers.h"

#include <cstring>

int32_t PrinterDefinition::CommandOffset(PrinterCommand command) {
    switch (command) {
    case PrinterCommand::Reset:
        return kResetCommand;
    case PrinterCommand::LargeOff:
        return kLargeOffCommand;
    case PrinterCommand::LargeOn:
        return kLargeOnCommand;
    case PrinterCommand::Cut:
        return kCutCommand;
    case PrinterCommand::RedOn:
        return kRedOnCommand;
    case PrinterCommand::Drawer1:
        return kDrawer1Command;
    case PrinterCommand::Drawer2:
        return kDrawer2Command;
    case PrinterCommand::CompressedOn:
        return kCompressedOnCommand;
    case PrinterCommand::CompressedOff:
        return kCompressedOffCommand;
    case PrinterCommand::RedOff:
        return kRedOffCommand;
    case PrinterCommand::CarriageReturn:
        return kCarriageReturnCommand;
    case PrinterCommand::LineFeed:
        return kLineFeedCommand;
    case PrinterCommand::DrawerStatus:
        return kDrawerStatusCommand;
    }
    return kResetCommand;
}

const uint8_t* PrinterDefinition::GetCommand(PrinterCommand command) const {
    return Bytes() + CommandOffset(command);
}

int32_t PrinterDefinition::GetCommandLength(PrinterCommand command) const {
    // The enum value is itself the offset of the length byte, so renumbering PrinterCommand would
    // break stored definitions. A negative byte reads as 0.
    return ClampInt(0, GetInt8(static_cast<size_t>(command)), kCommandSize);
}

void PrinterDefinition::SetCommand(PrinterCommand command, const void* bytes, int32_t length) {
    int32_t n = ClampInt(0, length, kCommandSize);
    uint8_t* field = Bytes() + CommandOffset(command);
    // The whole field is cleared first, so no tail of a longer command stays behind a shorter one.
    std::memset(field, 0, kCommandSize);
    if (bytes != nullptr)
        std::memcpy(field, bytes, static_cast<size_t>(n));
    SetInt8(static_cast<size_t>(command), static_cast<int8_t>(n));
}

int32_t PrinterDefinition::GetLogoCommandLength() const {
    return ClampInt(0, GetInt8(kLogoLength), kCommandSize);
}

void PrinterDefinition::SetLogoCommand(const void* bytes, int32_t length) {
    int32_t n = ClampInt(0, length, kCommandSize);
    std::memset(Bytes() + kLogoCommand, 0, kCommandSize);
    if (bytes != nullptr)
        std::memcpy(Bytes() + kLogoCommand, bytes, static_cast<size_t>(n));
    SetInt8(kLogoLength, static_cast<int8_t>(n));
}

int32_t PrinterDefinition::GetSpacingAdjustment() const {
    return ClampInt(-15, GetInt8(kSpacingAdjustment), 15);
}

int32_t PrinterDefinition::GetNormalColumns() const {
    // The stored byte is a difference from 32: -10 gives 22 columns, while 60 would give 92 and is
    // held at 80.
    return ClampInt(10, 32 + GetInt8(kNormalColumnsAdjustment), 80);
}

int32_t PrinterDefinition::GetLargeColumns() const {
    return ClampInt(10, 16 + GetInt8(kLargeColumnsAdjustment), 80);
}

int32_t PrinterDefinition::GetCompressedColumns() const {
    return ClampInt(10, 40 + GetInt8(kCompressedColumnsAdjustment), 80);
}

void PrinterDefinition::CopyDevicePath(char* out, int32_t outSize) const {
    if (outSize <= 0)
        return;
    CopyText(kDevicePath, kTextFieldSize, out, static_cast<size_t>(outSize));
}
