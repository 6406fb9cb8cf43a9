// The employee editor and the record's way back to the server: the plan byte
// complemented on the wire only, the clamps of the setters, the field
// dialogues, Save that reaches or misses the server, Exit, the PIN change by
// card and the sales-recorder user name and password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "sampledata/SampleReference.h"
#include "staff/EmployeeEditor.h"

namespace {

// Taps extra choice i of a number dialogue; the choices lie 27 apart, so 0 is at y 107 and 1 at y
// 134. What a choice stores depends on the field: choice 0 gives -1 for the section but 0 for the
// station.
std::string TapExtra(int i) {
    return "tap 185 " + std::to_string(107 + 27 * i) + "\n";
}
// Save asks before it sends, so the scripts follow it with kYes or kNo.
const std::string kSave = Tap(119, 302);
const std::string kExit = Tap(197, 302);
const std::string kLanguage = Tap(177, 131);
const std::string kHand = Tap(177, 74);

// Opens a request the idle link test leaves open, so that the next request
// cannot be opened.
void HoldTheLink() {
    // The idle test may run more than once during a wait. With a request already open, or no link
    // at all, it does nothing, and the request stays open until the test closes it.
    if (g_serverLink != nullptr && g_serverLink->IsRequestOpen() == 0)
        g_serverLink->OpenRequest("TESTECHO", 0, 0);
}

class EmployeeEditor : public StaffScreensTest {
protected:
    // The script has to be queued before the call, because EditEmployee runs its screen until the
    // script has led it out. A refused number gives 0; leaving by Save or by Exit gives 1.
    int32_t Edit(int32_t employee, const std::string& script) {
        Script(script);
        return RunCall([&] { return g_employeeTable.EditEmployee(employee); });
    }
    // The record as the server's log shows it: the terminal's record with
    // the plan byte the wire carries, and every character of the code and
    // of both passwords as "*".
    std::string Wire(int32_t employee, uint8_t planByte) {
        // A copy, so that neither the plan byte nor the masking reaches the table.
        EmployeeRecord record = g_employeeTable.GetEmployee(employee);
        record.SetUInt8(EmployeeRecord::kFloorPlan, planByte);
        const std::pair<int32_t, int32_t> secrets[] = {
            {EmployeeRecord::kPin, EmployeeRecord::kPinSize},
            {EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize},
            {EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize}};
        // Zero bytes stay zero, so the length of a secret remains visible: a code of 4 in its
        // 5-byte field becomes 2a2a2a2a00 in hex.
        for (const auto& [offset, size] : secrets)
            for (int32_t at = offset; at < offset + size; ++at)
                if (record.GetUInt8(static_cast<size_t>(at)) != 0)
                    record.SetUInt8(static_cast<size_t>(at), '*');
        return Hex(record.Bytes(), EmployeeRecord::kSize);
    }
    // The server hands the employees out again exactly as the terminal keeps
    // them, code and plain plan included.
    void ExpectServedAsKept(const std::vector<int32_t>& employees) {
        const ServedEmployees served = DownloadEveryEmployee();
        // Stops the helper here when records are missing, as the loop below indexes by employee
        // number.
        ASSERT_EQ(served.records.size(), static_cast<size_t>(CEmployeeTable::kCount));
        for (int32_t e : employees)
            EXPECT_EQ(Hex(served.records[static_cast<size_t>(e)].Bytes(), EmployeeRecord::kSize),
                      Hex(g_employeeTable.GetEmployee(e).Bytes(), EmployeeRecord::kSize))
                << e;
    }
};

} // namespace

TEST_F(EmployeeEditor, PlanByteTravelsComplemented) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    struct Case {
        int32_t plan;
        int32_t section;
        int32_t kept;
        int32_t keptSection;
        uint8_t wire;
    };
    // The wire byte is 255 minus the stored plan: 5 gives 250, 100 gives 155, 0 gives 255. Plans
    // are first clamped to 0 to 100, so 150 is kept and sent as 100. Section 40 becomes 29, and a
    // section below -1 becomes -1.
    const std::vector<Case> cases = {
        {5, 2, 5, 2, 250}, {100, -1, 100, -1, 155}, {150, 40, 100, 29, 155}, {-3, -9, 0, -1, 255}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(g_employeeTable.SetSectionAndPlan(kSampleWaiter, c.plan, c.section), 1);
        const EmployeeRecord& r = g_employeeTable.GetEmployee(kSampleWaiter);
        EXPECT_EQ(r.GetUInt8(EmployeeRecord::kFloorPlan), c.kept) << c.plan;
        EXPECT_EQ(r.GetInt8(EmployeeRecord::kSection), c.keptSection) << c.section;
        // Taken inside the loop, because Wire reads the record as it is now and the next case
        // overwrites it.
        expected.push_back(Wire(kSampleWaiter, c.wire));
    }
    // SetSection sends the stored plan complemented too; -7 is all sections.
    EXPECT_EQ(g_employeeTable.SetSection(CEmployeeTable::kCurrent, -7), 1);
    EXPECT_EQ(g_employeeTable.GetSection(kSampleWaiter), -1);
    // The last case left plan 0 in the record, hence 255 on the wire.
    expected.push_back(Wire(kSampleWaiter, 255));
    EXPECT_EQ(FieldsIn("PUTEMPLOYE"), expected);
    const std::vector<std::string> notes = NotesOf("PUTEMPLOYE");
    // Four cases and one SetSection make five sends. The assertion also guards the access to the
    // first note.
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0], "employee " + std::to_string(kSampleWaiter) +
                            " name Marie Blanc section 2 plan-byte 250 profile 1 "
                        "code-length 4 password-length 0");
    // The last record is the one the next download brings, with the plain
    // plan; its chunk's stamp moved on once per record sent.
    ExpectServedAsKept({kSampleWaiter});
    const std::vector<int16_t> stamps = DownloadEveryEmployee().stamps;
    ASSERT_EQ(stamps.size(), 10u);
    // The waiter's record lies in chunk 0, whose stamp rose by one for each of the five sends;
    // chunk 1 was not touched.
    EXPECT_EQ(stamps[0], kSampleStamp + 5);
    EXPECT_EQ(stamps[1], kSampleStamp);
}

TEST_F(EmployeeEditor, PutThatCannotBeOpenedKeepsTheNewValues) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The test's own request occupies the link, so the setter below cannot open PUTEMPLOYE and
    // answers 0.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    EXPECT_EQ(g_employeeTable.SetSectionAndPlan(kSampleWaiter, 7, 3), 0);
    EXPECT_EQ(g_employeeTable.PutEmployee(kSampleWaiter), 0);
    g_serverLink->CloseRequest();
    // The setter does not roll back: plan 7 and section 3 stay in the table although the server
    // never got them. A PIN change or an editor Save that fails does restore the old record.
    EXPECT_EQ(g_employeeTable.GetEmployee(kSampleWaiter).GetUInt8(EmployeeRecord::kFloorPlan), 7);
    EXPECT_EQ(g_employeeTable.GetSection(kSampleWaiter), 3);
}

TEST_F(EmployeeEditor, OnlyEmployeeNumbersAreEdited) {
    // 200 is one past the last employee, and kCurrent is not resolved to the current one here.
    // Both are refused before any screen waits for input, as the empty scripts show.
    EXPECT_EQ(Edit(200, ""), 0);
    EXPECT_EQ(Edit(CEmployeeTable::kCurrent, ""), 0);
}

TEST_F(EmployeeEditor, FieldDialogues) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeEditorTables tables;
    // The dialogues work on this copy. It is carried from case to case, so a refused entry is
    // expected to leave the value of the case before.
    EmployeeRecord r = g_employeeTable.GetEmployee(kSampleWaiter);
    const int32_t section = g_employeeTable.GetSection(kSampleWaiter);
    g_stationOptions.GetData()[12] = 8; // the highest station number
    struct Case {
        EditorField field;
        std::string script;
        int32_t offset;
        int32_t value;
        const char* label;
    };
    // Sections are typed from 1 and stored from 0, so 30 is kept as 29. An entry out of range
    // brings up a message, which takes the second ENTER, and leaves the field alone: 0 and 31 for
    // the section, 9 for a station when 8 is the highest. Hand has no dialogue and flips at once,
    // first to 0, then back to 1. For the texts the value is the first character only.
    const std::vector<Case> cases = {
        {EditorField::Section, "type 30\nkey ENTER\n", EmployeeRecord::kSection, 29,
         "Section:\r#30"},
        {EditorField::Section, "type 0\nkey ENTER\nkey ENTER\n", EmployeeRecord::kSection, 29,
         "Section:\r#30"},
        {EditorField::Section, "type 31\nkey ENTER\nkey ENTER\n", EmployeeRecord::kSection, 29,
         "Section:\r#30"},
        {EditorField::Section, TapExtra(0), EmployeeRecord::kSection, -1, "Section:\rAll"},
        {EditorField::UseStation, "type 9\nkey ENTER\nkey ENTER\n", EmployeeRecord::kStation, 0,
         "Use w-station:"},
        {EditorField::UseStation, "type 8\nkey ENTER\n", EmployeeRecord::kStation, 8,
         "Use w-station:\r#8"},
        {EditorField::UseStation, TapExtra(0), EmployeeRecord::kStation, 0, "Use w-station:"},
        {EditorField::BarSection, TapExtra(1), EmployeeRecord::kBarSection, -2,
         "Bar section:\rRedirection"},
        {EditorField::BarSection, TapExtra(0), EmployeeRecord::kBarSection, -1,
         "Bar section:\rWorkstation"},
        {EditorField::Hand, "", EmployeeRecord::kRightHanded, 0, "Left hand"},
        {EditorField::Hand, "", EmployeeRecord::kRightHanded, 1, "Right hand"},
        {EditorField::Language, "", EmployeeRecord::kLanguage, 1, "English"},
        {EditorField::Code, "type 4321\nkey ENTER\n", EmployeeRecord::kPin, '4', "CODE:\r****"},
        {EditorField::Password, "type 9876\nkey ENTER\n", EmployeeRecord::kPassword, '9',
         "Password:\r***"},
        {EditorField::Name, "type Marc\nkey ESC\n", EmployeeRecord::kName, 'M',
         "Name:\rMarie Blanc"},
    };
    for (const Case& c : cases) {
        Script(c.script);
        // EditEmployeeField leaves its result in the record, so the 0 returned here only satisfies
        // RunCall.
        RunCall([&] {
            EditEmployeeField(c.field, r, tables);
            return 0;
        });
        // The bar section takes two bytes, the other fields are read as one signed byte, which
        // lets a section of "all" show as -1.
        const int32_t value = c.offset == EmployeeRecord::kBarSection
                                  ? r.GetInt16(static_cast<size_t>(c.offset))
                                  : r.GetInt8(static_cast<size_t>(c.offset));
        EXPECT_EQ(value, c.value) << c.label;
        // The label is made from the record after the edit, so it also shows that code and
        // password are masked.
        EXPECT_EQ(FormatEditorField(c.field, r, tables), c.label);
    }
    EXPECT_EQ(RecordingButton::Texts().size(), 3u); // the three range messages
    // The record in the table is untouched.
    EXPECT_EQ(g_employeeTable.GetSection(kSampleWaiter), section);
}

TEST_F(EmployeeEditor, DrawerSteps) {
    // The button cycles 1, 0, 2 and back to 1; a code outside these three, such as 5 or -1,
    // restarts at 1.
    const std::vector<std::pair<int32_t, int32_t>> steps = {
        {1, 0}, {0, 2}, {2, 1}, {5, 1}, {-1, 1}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(NextDrawerCode(from), to) << from;
}

TEST_F(EmployeeEditor, SaveSendsTheWorkingCopy) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // A plan other than 0 makes the complement visible: 100 stays in the table, 155 goes out.
    g_employeeTable.GetEmployee(kSampleWaiter).SetUInt8(EmployeeRecord::kFloorPlan, 100);
    // The sales recorder's password is a secret of the record too.
    g_employeeTable.GetEmployee(kSampleWaiter)
        .SetText(EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize, "s3cret");
    EXPECT_EQ(Edit(kSampleWaiter, kLanguage + "shot employee_editor\n" + kSave + kYes), 1);
    ExpectShotIn("staff", "employee_editor");
    EXPECT_EQ(g_employeeTable.GetLanguage(kSampleWaiter), 1);
    EXPECT_EQ(g_employeeTable.GetEmployee(kSampleWaiter).GetUInt8(EmployeeRecord::kFloorPlan), 100);
    // The editor asks for two tables before its screen opens; the record follows only after Save
    // is confirmed.
    EXPECT_EQ(KeywordsSent(), (std::vector<std::string>{"GETDESCRIPTIONTABLEREDIR",
                                                        "GETDEPARTEMENT", "PUTEMPLOYE"}));
    EXPECT_EQ(FieldsIn("PUTEMPLOYE"), (std::vector<std::string>{Wire(kSampleWaiter, 155)}));
    // Two hex digits stand for one byte, so the offset is doubled. The 14 digits are 7 bytes: six
    // stars for "s3cret" and its terminator.
    EXPECT_EQ(FieldsIn("PUTEMPLOYE")[0].substr(2 * EmployeeRecord::kUserPassword, 14),
              "2a2a2a2a2a2a00");
    ExpectServedAsKept({kSampleWaiter});
}

TEST_F(EmployeeEditor, ExitAndDeclinedSaveSendNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const int32_t hand =
        g_employeeTable.GetEmployee(kSampleWaiter).GetUInt8(EmployeeRecord::kRightHanded);
    // The hand is flipped in the working copy, Save is answered with No, and Exit drops the copy.
    // The table keeps the old hand and no PUTEMPLOYE is sent.
    EXPECT_EQ(Edit(kSampleWaiter, kHand + kSave + kNo + kExit), 1);
    EXPECT_EQ(g_employeeTable.GetEmployee(kSampleWaiter).GetUInt8(EmployeeRecord::kRightHanded),
              hand);
    EXPECT_EQ(KeywordsSent(),
              (std::vector<std::string>{"GETDESCRIPTIONTABLEREDIR", "GETDEPARTEMENT"}));
}

TEST_F(EmployeeEditor, SaveThatMissesTheServerKeepsTheTableAsTheServerHasIt) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // A copy, not a reference, so that the comparison at the end is against the record before the
    // edit.
    const EmployeeRecord before = g_employeeTable.GetEmployee(kSampleWaiter);
    SetIdleLinkCheck(HoldTheLink);
    // The idle test after 31 s leaves the link busy: Save cannot be sent.
    EXPECT_EQ(Edit(kSampleWaiter, kHand + "wait 31000\n" + kSave + kYes + "key ENTER\n" + kExit),
              1);
    // The hook goes first: if it ran after CloseRequest, it would open the request again.
    SetIdleLinkCheck(nullptr);
    g_serverLink->CloseRequest();
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"Transaction not done"}));
    // All 432 bytes are compared, so the flipped hand must not have reached the table either.
    EXPECT_EQ(std::memcmp(g_employeeTable.GetEmployee(kSampleWaiter).Bytes(), before.Bytes(),
                          EmployeeRecord::kSize),
              0);
}

TEST_F(EmployeeEditor, PinChangeByCard) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    StartScanner();
    struct Case {
        const char* what;
        int32_t employee;
        std::string script;
        int32_t result;
        const char* pin;
        std::vector<std::string> messages;
    };
    // The cases share one table and run in order. A change needs two reads that agree in their
    // first four characters: 4321999 and then 4321 match, 4321 and 4322 do not. A code that
    // somebody already has is refused after the first read, even if it is the employee's own. The
    // first five cases leave the PIN alone; the last two set it to 8315 and then to 4321.
    const std::vector<Case> cases = {
        {"another's code, longer read",
         kSampleCashier,
         "scan ;" + std::string(kSampleManagerPin) + "999\n" + kYes,
         0,
         kSampleCashierPin,
         {"Already assigned to\rGerant"}},
        {"his own card",
         kSampleWaiter,
         "scan ;" + std::string(kSampleWaiterPin) + "\n" + kYes,
         0,
         kSampleWaiterPin,
         {"Already assigned to\rMarie Blanc"}},
        {"no card", kSampleCashier, "key ESC\n", 0, kSampleCashierPin, {}},
        // A card read gives 4 to 7 characters; a shorter burst is no read.
        {"short read", kSampleCashier, "scan ;12\nkey ESC\n", 0, kSampleCashierPin, {}},
        {"another card the second time",
         kSampleCashier,
         "scan ;4321\nscan ;4322\n" + kYes,
         0,
         kSampleCashierPin,
         {"Transaction not done"}},
        {"the no-PIN value blocks nothing",
         kSampleCashier,
         "scan ;8315\nscan ;8315\n",
         1,
         "8315",
         {}},
        {"long read, same start", kSampleCashier, "scan ;4321999\nscan ;4321\n", 1, "4321", {}},
    };
    for (const Case& c : cases) {
        // The texts pile up over the calls, and each case compares the whole list with its own
        // messages.
        RecordingButton::Texts().clear();
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return g_employeeTable.ChangePin(c.employee); }), c.result)
            << c.what;
        EXPECT_STREQ(g_employeeTable.GetPin(c.employee), c.pin) << c.what;
        EXPECT_EQ(RecordingButton::Texts(), c.messages) << c.what;
    }
    // Only the two cases that succeed send a record.
    EXPECT_EQ(NotesOf("PUTEMPLOYE").size(), 2u);
    // Sent unchanged: the plan byte as stored; the log holds the new code's
    // length only, the server the code itself.
    EXPECT_EQ(
        FieldsIn("PUTEMPLOYE").back(),
        Wire(kSampleCashier,
             g_employeeTable.GetEmployee(kSampleCashier).GetUInt8(EmployeeRecord::kFloorPlan)));
    // Five bytes of the code field: four stars and the terminator.
    EXPECT_EQ(FieldsIn("PUTEMPLOYE").back().substr(2 * EmployeeRecord::kPin, 10), "2a2a2a2a00");
    ExpectServedAsKept({kSampleCashier});
    EXPECT_STREQ(
        reinterpret_cast<const char*>(DownloadEveryEmployee().records[kSampleCashier].Bytes() +
                                      EmployeeRecord::kPin),
        "4321");
}

TEST_F(EmployeeEditor, PinChangeThatMissesTheServerIsUndone) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    StartScanner();
    SetIdleLinkCheck(HoldTheLink);
    // The first read is taken, then the 31 s wait lets the idle test occupy the link. The second
    // read matches, but the record cannot be sent; kYes closes the message.
    Script("scan ;4321\nwait 31000\nscan ;4321\n" + kYes);
    EXPECT_EQ(RunCall([&] { return g_employeeTable.ChangePin(kSampleCashier); }), 0);
    SetIdleLinkCheck(nullptr);
    g_serverLink->CloseRequest();
    // The old code is back in the table, so the terminal does not accept a code the server has
    // never seen.
    EXPECT_STREQ(g_employeeTable.GetPin(kSampleCashier), kSampleCashierPin);
    EXPECT_EQ(RecordingButton::Texts(), (std::vector<std::string>{"Transaction not done"}));
}

TEST_F(EmployeeEditor, SalesRecorderUserNameAndPassword) {
    // A reference this time: the texts set below have to land in the table that the getters read.
    EmployeeRecord& r = g_employeeTable.GetEmployee(kSampleWaiter);
    r.SetText(EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize, "s3cret");
    // No user name: both are asked; the password entry is masked.
    std::string got;
    // Runs one of the getters as a scripted call, since it may open a dialogue. The text is copied
    // within the call, and a null answer, which ESC gives, becomes "(none)".
    const auto ask = [&](const char* (CEmployeeTable::*getter)(int32_t)) {
        RunCall([&] {
            const char* text = (g_employeeTable.*getter)(kSampleWaiter);
            got = text != nullptr ? text : "(none)";
            return 0;
        });
        return got;
    };
    Script("type paul\nkey ENTER\n");
    EXPECT_EQ(ask(&CEmployeeTable::GetUserName), "PAUL");
    // The record already holds "s3cret", yet without a user name the password is asked for and not
    // taken from there. Typed letters come back as capitals.
    Script("type ab12\nshot user_password_masked\nkey ENTER\n");
    EXPECT_EQ(ask(&CEmployeeTable::GetUserPassword), "AB12");
    ExpectShotIn("staff", "user_password_masked");
    Script("key ESC\n");
    EXPECT_EQ(ask(&CEmployeeTable::GetRecordText227), "(none)");
    // With a user name both come from the record, an empty password too.
    r.SetText(EmployeeRecord::kUserName, EmployeeRecord::kUserNameSize, "pgirard");
    // Called without a script, as no dialogue may open now. The stored text comes back as it is,
    // without capitals.
    EXPECT_STREQ(g_employeeTable.GetUserName(kSampleWaiter), "pgirard");
    EXPECT_STREQ(g_employeeTable.GetRecordText267(kSampleWaiter), "s3cret");
    r.SetText(EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize, "");
    EXPECT_STREQ(g_employeeTable.GetUserPassword(kSampleWaiter), "");
}
