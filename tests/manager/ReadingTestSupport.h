#pragma once
// The reading tests' fixture: the staff screens' fixture (Paris, the sample
// staff, a spooling print job, the test server) with the manager logged in,
// the sample's payment and price modes, and the helpers that run a reading
// on a fresh object and read what it sent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "billing/PaymentModeTable.h"
#include "catalogue/PriceModeTable.h"
#include "display/InputWait.h"
#include "manager/Reading.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleReading.h"
#include "staff/StaffScreensTestSupport.h"

// The centre of entry n of a pick list of 2 columns and 10 rows.
inline std::string TapPick2(int n) {
    return Tap(3 + static_cast<int>((n / 10 + 0.5f) * 116.5f),
               15 + static_cast<int>((n % 10 + 0.5f) * 27.3f));
}
const std::string kEnter = "key ENTER\n";
// The first extra button of a keypad.
const std::string kKeypadExtra = Tap(185, 107);
const std::string kTapViewExit = Tap(198, 302);
const std::string kTapViewPrint = Tap(119, 302);
const std::string kTapViewNext = Tap(206, 17);
const std::string kTapViewPrevious = Tap(32, 17);

class ReadingTest : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        g_employeeTable.SetCurrent(kSampleManager);
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            m_modes.push_back(g_paymentModes.Record(m));
        BuildSamplePaymentModes(g_paymentModes);
        m_prices.assign(g_priceModeTable.GetData(),
                        g_priceModeTable.GetData() + CPriceModeTable::kDataSize);
        BuildSamplePriceModes(g_priceModeTable);
    }
    void TearDown() override {
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m) = m_modes[static_cast<size_t>(m)];
        std::memcpy(g_priceModeTable.GetData(), m_prices.data(), m_prices.size());
        StaffScreensTest::TearDown();
    }
    // RunReading on a fresh object with the script given.
    int32_t Read(int32_t employee, int32_t kind, int32_t output, int32_t printAllowed,
                 const std::string& script, int32_t value1 = 0, int32_t value2 = 0) {
        Script(script);
        return RunCall([=] {
            auto reading = std::make_unique<CReading>();
            return reading->RunReading(employee, kind, output, printAllowed, value1, value2);
        });
    }
    // The notes of the "READING" requests sent since the last call.
    std::vector<std::string> ReadingNotes() {
        const std::vector<std::string> all = NotesOf("READING");
        std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(m_readingsSeen),
                                     all.end());
        m_readingsSeen = all.size();
        return out;
    }
    size_t m_readingsSeen = 0;
    std::vector<PaymentModeRecord> m_modes;
    std::vector<uint8_t> m_prices;
};

// Compares markup with tests/golden/manager/<name>.txt.
inline ::testing::AssertionResult MatchesManagerGolden(const std::string& markup,
                                                       const std::string& name) {
    return MatchesTimeClockGolden(markup, "../../manager/" + name);
}

// A script line that leaves a screen idle long enough for its idle link
// check (30 s without input).
const std::string kIdle = "wait 31000\n";

// While alive, the idle link check of a screen takes the link in turns:
// the first kIdle opens a request of its own and holds it, so that the
// screen's next request cannot be opened; the next kIdle lets it go.
class IdleLinkHold {
public:
    IdleLinkHold() { SetIdleLinkCheck(Toggle); }
    ~IdleLinkHold() {
        SetIdleLinkCheck(nullptr);
        Release();
    }
    // Lets a request still held go, once the screen is over.
    static void Release() {
        if (g_serverLink != nullptr && g_serverLink->IsRequestOpen() != 0)
            g_serverLink->CloseRequest();
    }
    IdleLinkHold(const IdleLinkHold&) = delete;
    IdleLinkHold& operator=(const IdleLinkHold&) = delete;

private:
    static void Toggle() {
        if (g_serverLink == nullptr)
            return;
        if (g_serverLink->IsRequestOpen() == 0)
            g_serverLink->OpenRequest("TESTECHO", 1, 2);
        else
            Release();
    }
};
