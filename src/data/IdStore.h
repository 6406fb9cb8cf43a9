#pragma once
// The small identifiers of this terminal: its station number ("file1.dat"),
// the version stamp of every reference table and of every chunk of the large
// tables ("ids.dat"), the device flags of the last "GETNEWIDS" reply, and one
// pending payment that must survive a restart ("trxpaym.dat"). A stamp of -1
// means that no version is held.
#include "data/FixedRecord.h"
#include "data/ReferenceData.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CIdStore : public CFixedRecord {
public:
    static constexpr int32_t kEmployeeChunks = 10;
    static constexpr int32_t kItemChunks = 100;
    static constexpr int32_t kMenus = download::kMenus;
    static constexpr int32_t kPositionChunksPerMenu = 40;
    static constexpr int32_t kKeyPageGroupsPerMenu = 10;
    static constexpr int32_t kDeviceFlags = 96;
    static constexpr int32_t kIdsFileSize = 1832;
    static constexpr int32_t kPendingPaymentSize = 18;

    // The stamps; the download reads and writes them directly.
    struct Stamps {
        int16_t eftConfig;     // "GETEFTCONFIG", not kept
        int16_t adjustReasons; // "GETRAISONAJUSTEMENT", not kept
        int16_t locations;     // "GETLOCATIONS", not kept
        int16_t popups;        // "GETPOPUP"
        int16_t spare;         // kept, compared by no download
        int16_t employees;     // "GETEMPLOYES"
        int16_t employeeChunks[kEmployeeChunks];
        int16_t payModes; // "GETPAYMODES"
        int16_t commerce; // "GETCOMMERCE", not kept
        int16_t settings; // "GETTIME"
        int16_t menu;     // "GETMENU"
        int16_t itemChunks[kItemChunks];
        int16_t positionChunks[kMenus][kPositionChunksPerMenu];
        int16_t keyPageGroups[kMenus][kKeyPageGroupsPerMenu];
        int16_t printers; // "GETPRINTER", not kept
        int16_t agenda;   // "GETAGENDACFG", not kept
    };

    CIdStore();

    // Reads "file1.dat", "ids.dat" (created and filled when empty) and
    // "trxpaym.dat" (created when missing).
    void Load() override;
    // Writes "ids.dat".
    void Save() override;
    void ResetStamps();

    int32_t GetStationNumber() const { return m_stationNumber; }
    bool IsDeviceFlagSet(int32_t n) const;
    int32_t SavePendingPayment(double amount, int32_t value);
    int32_t GetPendingPaymentValue() const;
    double GetPendingPaymentAmount() const;

    Stamps& GetStamps() { return m_stamps; }
    uint8_t* GetDeviceFlags() { return m_deviceFlags; }

    // The kept stamps in the order and at the offsets of "ids.dat".
    void EncodeIdsFile(CByteRecord<kIdsFileSize>& file) const;
    // Takes the stamps that lie wholly within the first count bytes.
    void DecodeIdsFile(const CByteRecord<kIdsFileSize>& file, int32_t count);

private:
    Stamps m_stamps;
    CByteRecord<kPendingPaymentSize> m_pendingPayment;
    uint8_t m_stationNumber = 0;
    uint8_t m_deviceFlags[kDeviceFlags] = {};
};

extern CIdStore g_idStore;
