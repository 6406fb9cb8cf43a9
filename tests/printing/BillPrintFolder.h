#pragma once
// The fixture of the bill print tests: a data folder with the spool and the
// id files a print writes, Paris time, the station's language, a spooled
// print job and the sample taxes and items. The settings and the commerce
// record are saved and put back, and zeroed first unless the test keeps them.
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleTaxes.h"
#include "support/DataFolder.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// The sample taxes and items, and the print job spooled to printer 1.
inline void UseSampleItemsAndSpooledJob() {
    BuildSampleTaxes(g_taxTable);
    BuildSampleTaxCategories(g_taxCategoryTable);
    BuildSampleItems(g_itemTable);
    g_printJob.SetEnabled(1);
    g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
    g_printJob.SetDefaultPrinter(1);
}

class BillPrintFolderTest : public DataFolderTest {
protected:
    explicit BillPrintFolderTest(bool zeroRecords = true) : m_zeroRecords(zeroRecords) {}

    void SetUp() override {
        DataFolderTest::SetUp();
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        Write("file93.dat", "");
        Write("file1.dat", std::string(1, '\x07'));
        g_idStore.Load();
        SetStationLanguageSource(+[] { return int32_t{1}; });
        m_settings.assign(g_settings.GetData(), g_settings.GetData() + CSettings::kSize);
        m_commerce.assign(g_commerceSetup.GetData(),
                          g_commerceSetup.GetData() + CCommerceSetup::kSize);
        if (m_zeroRecords) {
            std::memset(g_settings.GetData(), 0, CSettings::kSize);
            std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        }
        UseSampleItemsAndSpooledJob();
    }
    void TearDown() override {
        std::memcpy(g_settings.GetData(), m_settings.data(), m_settings.size());
        std::memcpy(g_commerceSetup.GetData(), m_commerce.data(), m_commerce.size());
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetStationLanguageSource(nullptr);
        setenv("TZ", "UTC", 1);
        tzset();
    }

private:
    bool m_zeroRecords;
    std::vector<uint8_t> m_settings, m_commerce;
};
