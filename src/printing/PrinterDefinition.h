#pragma once
// The printer a print job renders for: the 216 bytes that the start-up
// download fills field by field. The commands are raw byte strings of at most
// 10 bytes, not terminated; their length bytes are signed and clamped to 0..10
// when used. Only bit images, barcodes, line spacing and the stored logo use
// forms built into the station, chosen by the model 0..4.
#include "link/ByteRecord.h"

#include <cstdint>

// The printer commands with a length byte at 0..12 and a 10-byte string.
enum class PrinterCommand : int32_t {
    Reset = 0,
    LargeOff,
    LargeOn,
    Cut,
    RedOn,
    Drawer1,
    Drawer2,
    CompressedOn,
    CompressedOff,
    RedOff,
    CarriageReturn,
    LineFeed,
    DrawerStatus,
};

class PrinterDefinition : public CByteRecord<216> {
public:
    static constexpr int32_t kCommandSize = 10;
    static constexpr int32_t kTextFieldSize = 25;

    // Length bytes, in the order of PrinterCommand.
    static constexpr int32_t kResetLength = 0;
    static constexpr int32_t kLargeOffLength = 1;
    static constexpr int32_t kLargeOnLength = 2;
    static constexpr int32_t kCutLength = 3;
    static constexpr int32_t kRedOnLength = 4;
    static constexpr int32_t kDrawer1Length = 5;
    static constexpr int32_t kDrawer2Length = 6;
    static constexpr int32_t kCompressedOnLength = 7;
    static constexpr int32_t kCompressedOffLength = 8;
    static constexpr int32_t kRedOffLength = 9;
    static constexpr int32_t kCarriageReturnLength = 10;
    static constexpr int32_t kLineFeedLength = 11;
    static constexpr int32_t kDrawerStatusLength = 12;
    static constexpr int32_t kLabel = 13;
    static constexpr int32_t kDevicePath = 38;
    static constexpr int32_t kModel = 63;
    static constexpr int32_t kImageMargin = 64;
    static constexpr int32_t kResetCommand = 65;
    static constexpr int32_t kLargeOffCommand = 75;
    static constexpr int32_t kLargeOnCommand = 85;
    static constexpr int32_t kCutCommand = 95;
    static constexpr int32_t kRedOnCommand = 105;
    static constexpr int32_t kDrawer1Command = 115;
    static constexpr int32_t kRedOffCommand = 125;
    static constexpr int32_t kDrawer2Command = 135;
    static constexpr int32_t kSecondColour = 145;
    static constexpr int32_t kCompressedOnCommand = 146;
    static constexpr int32_t kCompressedOffCommand = 156;
    static constexpr int32_t kCarriageReturnCommand = 166;
    static constexpr int32_t kLineFeedCommand = 176;
    static constexpr int32_t kDrawerStatusCommand = 186;
    static constexpr int32_t kSpare1 = 196;
    static constexpr int32_t kSpare2 = 197;
    static constexpr int32_t kLogoCommand = 198;
    static constexpr int32_t kLogoLength = 208;
    static constexpr int32_t kNativeBarcode = 209;
    static constexpr int32_t kSpacingAdjustment = 210;
    static constexpr int32_t kStoredLogo = 211;
    static constexpr int32_t kNormalColumnsAdjustment = 212;
    static constexpr int32_t kLargeColumnsAdjustment = 213;
    static constexpr int32_t kCompressedColumnsAdjustment = 214;
    static constexpr int32_t kFlags = 215;

    static constexpr uint8_t kFlagSalesRecorder = 0x40;

    // The command's bytes and its clamped length (0..10).
    const uint8_t* GetCommand(PrinterCommand command) const;
    int32_t GetCommandLength(PrinterCommand command) const;
    // Stores a command and its length (cut to 10 bytes); for tests and fixtures.
    void SetCommand(PrinterCommand command, const void* bytes, int32_t length);
    const uint8_t* GetLogoCommand() const { return Bytes() + kLogoCommand; }
    int32_t GetLogoCommandLength() const;
    void SetLogoCommand(const void* bytes, int32_t length);

    int32_t GetModel() const { return GetInt8(kModel); }
    int32_t GetImageMargin() const { return GetInt8(kImageMargin); }
    bool IsSecondColourOn() const { return GetUInt8(kSecondColour) == 1; }
    bool HasNativeBarcode() const { return GetUInt8(kNativeBarcode) == 1; }
    bool HasStoredLogo() const { return GetUInt8(kStoredLogo) == 1; }
    // The spacing adjustment clamped to -15..15.
    int32_t GetSpacingAdjustment() const;
    // 32, 16 and 40 plus their adjustments, each clamped to 10..80.
    int32_t GetNormalColumns() const;
    int32_t GetLargeColumns() const;
    int32_t GetCompressedColumns() const;
    bool FeedsSalesRecorder() const { return (GetUInt8(kFlags) & kFlagSalesRecorder) != 0; }
    // The device path read within its 25 bytes, terminated; written to out
    // (at least 26 bytes).
    void CopyDevicePath(char* out, int32_t outSize) const;

private:
    static int32_t CommandOffset(PrinterCommand command);
};
static_assert(PrinterDefinition::kSize == 216);
