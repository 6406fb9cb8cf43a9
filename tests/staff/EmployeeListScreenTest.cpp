// The employee chooser: who is listed under each option, which status
// request is asked, the filter it leaves, paging, the colours and the way out
// when nobody is listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "delivery/DeliverySettings.h"
#include "staff/EmployeeListScreen.h"

namespace {

// Three columns and eight rows share an area of 233 by 273, which makes 24 cells to a page.
constexpr float kCellW = (236.0f - 3.0f) / 3.0f;
constexpr float kCellH = (288.0f - 15.0f) / 8.0f;
// k is the cell on the current page, 0 to 23, not an employee number. On a second page cell 0 is
// the 25th employee listed.
std::string TapEmployee(int k) {
    return TapCell(k, 3, 15, kCellW, kCellH);
}
const std::string kPageBack = Tap(41, 302);
const std::string kPageForward = Tap(119, 302);
const std::string kExit = Tap(197, 302);

// Keeps the global delivery settings aside during each test and starts from zeros, because byte 73
// decides how drivers are filtered.
class EmployeeList : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        m_delivery.assign(g_deliverySettings.GetData(),
                          g_deliverySettings.GetData() + DeliverySettingsRecord::kSize);
        std::memset(g_deliverySettings.GetData(), 0, DeliverySettingsRecord::kSize);
    }
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_delivery.data(), m_delivery.size());
        StaffScreensTest::TearDown();
    }

    // Employees after the sample's, up to count + 1, in the waiter's and the
    // cashier's profiles, so that the sample's eight listed employees become
    // count.
    static void AddEmployees(int32_t count) {
        // The numbers run to count + 1 because employees 7 and 8 are not listed. For a count of 24
        // that is 0 to 25, 26 employees of whom 24 show.
        for (int32_t n = kSampleEmployeeCount; n < count + 2; ++n) {
            const std::string name = "Extra " + std::to_string(n);
            // The code is "2" followed by 100 + n, so employee 20 gets 2120: four characters and
            // different for each n.
            PutEmployee(g_employeeTable, n, name.c_str(), ("2" + std::to_string(100 + n)).c_str(),
                        "", n % 2 == 0 ? kSampleProfileWaiter : kSampleProfileCashier);
        }
    }

    std::vector<int32_t> Candidates(const CEmployeeListScreen& screen) {
        // Room for all 200 employee numbers, as nobody can be left out when every employee
        // qualifies.
        int32_t out[200];
        const int32_t count = screen.BuildCandidates(out);
        return std::vector<int32_t>(out, out + count);
    }

    // Hands the screen back through the reference so that a test can still look at its filter
    // after the run; the caller deletes it. The options are applied between construction and Run,
    // because Run already works with them.
    int32_t RunList(CEmployeeListScreen*& screen, const std::string& script, int32_t showExit,
                    void (*options)(CEmployeeListScreen&) = nullptr) {
        Script(script);
        return RunCall([&] {
            screen = new CEmployeeListScreen(GetResText(113));
            if (options != nullptr)
                options(*screen);
            return screen->Run(showExit);
        });
    }

    std::vector<uint8_t> m_delivery;
};

} // namespace

TEST_F(EmployeeList, CandidatesUnderEachOption) {
    uint8_t block[200] = {};
    block[1] = 1;
    block[4] = 1;
    block[2] = 2; // only a 1 marks
    struct Case {
        const char* what;
        void (*options)(CEmployeeListScreen&, const uint8_t*);
        uint8_t driverFilterByte;
        std::vector<int32_t> listed;
    };
    // With both driver lists set, FetchStatus clears the filter, so the marks in the caller's
    // block no longer count. Byte 73 then decides: 1 lists by role and leaves the driver alone, 0
    // lists the same people as no option at all.
    const std::vector<Case> cases = {
        // Everybody but the no-PIN employee (7) and the one without access (8).
        {"no option", [](CEmployeeListScreen&, const uint8_t*) {}, 0, {0, 1, 2, 3, 4, 5, 6, 9, 10, 11}},
        {"no-access role too",
         [](CEmployeeListScreen& s, const uint8_t*) { s.SetIncludeNoAccess(); },
         0,
         {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
        {"the caller's block only",
         [](CEmployeeListScreen& s, const uint8_t* b) {
             s.SetFilter(b);
             s.SetFilterOnly();
         },
         0,
         {1, 4}},
        {"both driver lists, by role",
         [](CEmployeeListScreen& s, const uint8_t* b) {
             s.SetFilter(b);
             s.SetDriverFilterListed();
             s.SetDriverFilterUnlisted();
         },
         1,
         {kSampleDriver}},
        {"both driver lists, by status alone",
         [](CEmployeeListScreen& s, const uint8_t* b) {
             s.SetFilter(b);
             s.SetDriverFilterListed();
             s.SetDriverFilterUnlisted();
         },
         0,
         {0, 1, 2, 3, 4, 5, 6, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        // Set before the screen is built, so that the whole case runs under this value.
        g_deliverySettings.GetData()[73] = c.driverFilterByte;
        CEmployeeListScreen screen("");
        c.options(screen, block);
        screen.FetchStatus(); // both driver lists: no request, the filter is zeroed
        EXPECT_EQ(Candidates(screen), c.listed) << c.what;
    }
}

TEST_F(EmployeeList, FilterReadsClampedNumbers) {
    CEmployeeListScreen screen("");
    uint8_t block[200] = {};
    block[0] = 1;
    block[199] = 1;
    screen.SetFilter(block);
    // -5 is read as 0 and 250 as 199, the two marked ends of the block.
    EXPECT_TRUE(screen.IsInFilter(-5));
    EXPECT_TRUE(screen.IsInFilter(250));
    EXPECT_FALSE(screen.IsInFilter(1));
}

TEST_F(EmployeeList, StatusRequests) {
    // Each status names another employee, so the marks tell which request was answered.
    StartServer("deposit 2\nworking 1\ndriver-out 10\n", LocalTime(2026, 12, 15, 12, 0));
    {
        // Deposits win over working; the deposit marks stay for the caller.
        CEmployeeListScreen screen("");
        screen.SetFetchDeposits();
        screen.SetFetchWorking();
        screen.FetchStatus();
        EXPECT_EQ(screen.IsStatusFetched(), 1);
        EXPECT_TRUE(screen.IsInFilter(2));
        EXPECT_FALSE(screen.IsInFilter(1));
    }
    {
        // The driver status marks without colouring: drivers not out listed.
        CEmployeeListScreen screen("");
        screen.SetDriverFilterUnlisted();
        screen.FetchStatus();
        EXPECT_EQ(screen.IsStatusFetched(), 0);
        EXPECT_TRUE(screen.IsInFilter(kSampleDriver));
        // The driver who is out, employee 10, is marked in the filter and therefore missing from
        // the list; the others stay.
        EXPECT_EQ(Candidates(screen), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 9, 11}));
    }
    // One request for each screen: the wish for working employees was dropped, not sent after the
    // deposits.
    EXPECT_EQ(KeywordsSent(), (std::vector<std::string>{"WHOHASDEPOSIT", "DRIVERSSTATUS"}));
}

TEST_F(EmployeeList, StatusThatCannotBeAskedKeepsTheCallersBlock) {
    StartServer("working 7\n", LocalTime(2026, 12, 15, 12, 0));
    // With this request open the status cannot be asked. An answer would have marked employee 7;
    // instead the mark on 3 has to survive.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    CEmployeeListScreen screen("");
    uint8_t block[200] = {};
    block[3] = 1;
    screen.SetFilter(block);
    screen.SetFilterOnly();
    screen.SetFetchWorking();
    screen.FetchStatus();
    g_serverLink->CloseRequest();
    EXPECT_EQ(screen.IsStatusFetched(), 0);
    EXPECT_EQ(Candidates(screen), (std::vector<int32_t>{3}));
}

TEST_F(EmployeeList, PagesOf24) {
    CEmployeeListScreen* screen = nullptr;
    // 24 listed: one page, the page buttons do nothing.
    AddEmployees(24);
    // Cell 23 is the last of the page. Without 7 and 8, the 24th employee listed is number 25.
    EXPECT_EQ(RunList(screen, kPageBack + TapEmployee(23), 1), 25);
    delete screen;

    // 25 listed: "<< PAGE" on the first page goes to the last, "PAGE >>" on
    // the last back to the first.
    AddEmployees(25);
    g_settings.GetData()[177 + 1] = 9; // waiters
    g_settings.GetData()[177 + 4] = 3; // cashiers
    g_settings.GetData()[177 + 5] = 12;
    // The second page holds one employee, number 26, so its cell 0 answers 26.
    EXPECT_EQ(RunList(screen, "shot employee_list\n" + kPageBack + TapEmployee(0), 1), 26);
    ExpectShotIn("staff", "employee_list");
    delete screen;
    // Back goes to the last page and forward wraps to the first, where cell 0 is employee 0.
    EXPECT_EQ(RunList(screen, kPageBack + kPageForward + TapEmployee(0), 1), 0);
    delete screen;
    // Two pages, so two steps forward end on the first one again.
    EXPECT_EQ(RunList(screen, kPageForward + kPageForward + TapEmployee(1), 1), 1);
    delete screen;
    EXPECT_EQ(RunList(screen, kExit, 1), -1);
    delete screen;
}

TEST_F(EmployeeList, WorkingEmployeesAreColoured) {
    StartServer("working 1\nworking 6\n", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeListScreen* screen = nullptr;
    // The status colours but does not narrow the list: with only the two working employees shown
    // there would be no cell 6 to tap.
    EXPECT_EQ(RunList(screen, "shot employee_list_working\n" + TapEmployee(6), 0,
                      [](CEmployeeListScreen& s) { s.SetFetchWorking(); }),
              6);
    ExpectShotIn("staff", "employee_list_working");
    EXPECT_TRUE(screen->IsInFilter(6));
    delete screen;
}

TEST_F(EmployeeList, NobodyListedStillOffersExit) {
    CEmployeeListScreen* screen = nullptr;
    // FilterOnly with an empty filter leaves no candidates. The exit is offered although showExit
    // is 0, since otherwise nothing on the screen could end it.
    EXPECT_EQ(RunList(screen, kExit, 0, [](CEmployeeListScreen& s) { s.SetFilterOnly(); }), -1);
    delete screen;
}
