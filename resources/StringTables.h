#pragma once
// The string table is kept in one sorted part per subsystem, so that each
// subsystem's texts live beside its other resources; FindResourceString
// searches them all. An id belongs to one part only.
#include <cstddef>
#include <cstdint>

struct ResourceString {
    uint32_t id;
    const char* text;
};

struct ResourceStringTable {
    const ResourceString* entries;
    size_t count;
};

template <size_t N> constexpr bool IsSortedById(const ResourceString (&entries)[N]) {
    for (size_t i = 1; i < N; ++i) {
        if (entries[i - 1].id >= entries[i].id)
            return false;
    }
    return true;
}

// Each part, defined in resources/Strings<Part>.cpp.
extern const ResourceStringTable g_frameStrings;
extern const ResourceStringTable g_catalogueStrings; // items, menus, key pages
extern const ResourceStringTable g_pricingStrings;   // price modes, combos, batches, countdowns
extern const ResourceStringTable g_taxesStrings;     // taxes, discounts, divisions, popups
extern const ResourceStringTable g_orderStrings;
extern const ResourceStringTable g_tablesStrings;
extern const ResourceStringTable g_billingStrings;
extern const ResourceStringTable g_printingStrings;
extern const ResourceStringTable g_staffStrings;
extern const ResourceStringTable g_paymentsStrings;
extern const ResourceStringTable g_managerStrings;
extern const ResourceStringTable g_readingStrings; // the reading's sections
extern const ResourceStringTable g_deliveryStrings;
extern const ResourceStringTable g_agendaStrings;
extern const ResourceStringTable g_inventoryStrings;

// Every part, for lookups and for the test that no id is defined twice.
const ResourceStringTable* const* GetResourceStringTables(size_t* count);
