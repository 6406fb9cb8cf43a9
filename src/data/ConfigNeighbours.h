#pragma once
// What the commerce setup uses of the subsystems built on it: the open order
// (order taking, tables) and the main print job's cash drawers. They live in
// later folders; the application binds them at start-up. A member left null
// answers as with no open order and zeroed records: no order kind holds,
// drawers that cannot open.
#include <cstdint>

struct ConfigNeighbours {
    // COrderDocument tests of g_orderDoc.
    int32_t (*isDelivery)() = nullptr;
    int32_t (*isQuickService)() = nullptr;
    int32_t (*isNewTableOrder)() = nullptr;
    int32_t (*isQuickServiceMode5)() = nullptr;
    int32_t (*isExistingTableOrder)() = nullptr;
    int32_t (*isExistingRunningBill)() = nullptr;
    int32_t (*isAutoItemAdded)(int32_t index) = nullptr;
    int32_t (*markAutoItemAdded)(int32_t index) = nullptr;
    // COrderDocument::AddLine (bill, item, price mode and service, quantity,
    // popup, unit price or -99999, flags, 0); 0 when the bill is full.
    int32_t (*addLine)(int32_t bill, int32_t item, int32_t modeAndService, float quantity,
                       int32_t popup, double unitPrice, int32_t* flags, int32_t last) = nullptr;
    int32_t (*setPriceLevel)(int32_t level) = nullptr;
    // CPrintJob::OpenDrawer and CPrintJob::AlwaysZero of g_printJob.
    int32_t (*openPrinterDrawer)(int32_t second) = nullptr;
    int32_t (*getPrinterDrawerState)(int32_t drawer, int32_t argument) = nullptr;
};

void SetConfigNeighbours(const ConfigNeighbours& neighbours);
const ConfigNeighbours& GetConfigNeighbours();

// A print job as the footer print sees it; CPrintJob of the printing folder
// implements it. Both return 0 when the text does not fit.
class CPrintTarget {
public:
    virtual int32_t AppendText(const char* text) = 0;
    virtual int32_t AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

protected:
    ~CPrintTarget() = default;
};
