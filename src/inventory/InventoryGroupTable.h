#pragma once
// The 200 inventory groups (the categories of inventory items), fetched
// whole with "GETINVENTORYGROUPS" when the table is built; the name lies at
// the start of each 240-byte record.
#include "data/NameTable.h"

class CInventoryGroupTable : public CNameTable<200, 240, 0, 240> {
public:
    CInventoryGroupTable() { Load(); }
    // Builds the table without asking the server (test equipment).
    explicit CInventoryGroupTable(const uint8_t* reply);
    void Load() override;
};
