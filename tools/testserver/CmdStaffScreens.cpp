// The staff screens' requests: the employee status blocks, the station
// messages (an inbox and a sent folder per employee, kept across
// connections), the employee record written back, the charged tip transfer,
// the weather text and the deliveries of the lists and of a driver (with
// the drivers' recorded departures and arrivals, DispatchTrips.h).
// Switches of the control file:
//   message TO FROM SUBJECT                a message in TO's inbox and FROM's sent folder
//   working N / deposit N / driver-out N   mark employee N in the status block
//   email-announce N                       GETEMAILLISTFOLDER announces N entries
//   email-count N                          CHECKEMAIL answers N
//   delivery-missing N                     GETINFOLIVRAISON does not find N
//   delivery-info-empty 1                  GETDELIVERYINFO sends no delivery
//   delivery-time T                        order time of the first driver delivery
#include "CmdStaffScreens.h"
#include "Commands.h"
#include "DispatchTrips.h"
#include "Session.h"
#include "data/ReferenceData.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStaffScreens.h"
#include "staff/EmployeeTable.h"
#include "staff/StationMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers the staff screens' requests from one in-memory store that lives as long as the server
// process, so a message sent, an employee record saved or a weather text set on one connection is
// seen by later ones. A handler takes its arguments from the request header through session.A()
// and session.B(), reads further fields in wire order, notes what it decoded and sends its reply,
// returning false as soon as a field fails. Where an answer has several sources, the store or
// sample comes first, then the fixture, then the control file's switches, so a switch has the last
// word.
constexpr int32_t kBlockSize = 200;

// One message is held once and serves both folders: the recipient and sender words in its record
// decide whose inbox and whose sent folder list it.
struct StoredMessage {
    uint32_t id = 0;
    int32_t time = 0;
    bool read = false;
    StationMessageRecord record;
};

// The state shared by the handlers. Messages sit in a std::list so that a pointer from FindMessage
// stays valid while other messages are added or removed.
struct StaffScreensStore {
    std::list<StoredMessage> messages;
    uint32_t nextId = 0x51000001;
    std::map<int32_t, EmployeeRecord> employees;
    // Records written into each chunk of 20 employees since the start.
    int32_t employeeRevision[download::kEmployeeChunks] = {};
    // Spelled letter by letter because the text fills all ten bytes, and a string literal would
    // need an eleventh for its terminator. Readers must stop at the size, as FieldText does.
    uint8_t weather[10] = {'E', 'n', 's', 'o', 'l', 'e', 'i', 'l', 'l', 'e'};

    // Builds a message with a subject and a first text line only. Ids rise by one from 0x51000001
    // and are not reused after a deletion.
    void Add(int16_t to, int16_t from, const char* subject, const char* line, int32_t time) {
        StoredMessage m;
        m.id = nextId++;
        m.time = time;
        m.record.SetInt16(StationMessageRecord::kRecipient, to);
        m.record.SetInt16(StationMessageRecord::kSender, from);
        m.record.SetText(StationMessageRecord::kSubject, StationMessageRecord::kTextSize, subject);
        m.record.SetText(StationMessageRecord::kLines, StationMessageRecord::kTextSize, line);
        messages.push_back(m);
    }

    // Messages named by the control file's "message TO FROM SUBJECT" lines,
    // each added once, the first at 09:10 UTC on 15 December 2026 and the
    // others half an hour apart.
    std::vector<std::string> seeded;
    // Runs again on each access through Store(session), so lines added to the control file while
    // the server runs are picked up. The seeded list outlives the messages: one that was deleted
    // does not come back on the next request.
    void Seed(const CSession& session) {
        for (const std::string& line : session.SwitchLines("message")) {
            if (std::find(seeded.begin(), seeded.end(), line) != seeded.end())
                continue;
            int to = 0;
            int from = 0;
            char subject[64] = {};
            // All three parts are required. The subject runs to the end of the line, spaces
            // included, and is cut at 63 characters to leave room for the terminator. A line that
            // fails here is not remembered and uses up no time slot.
            if (std::sscanf(line.c_str(), "%d %d %63[^\n]", &to, &from, subject) < 3)
                continue;
            // The time comes from the number of lines seeded before this one: the third gets
            // 1797325800 + 3600, which is 10:10. The push into seeded must therefore stay after
            // this call.
            Add(static_cast<int16_t>(to), static_cast<int16_t>(from), subject, subject,
                1797325800 + 1800 * static_cast<int32_t>(seeded.size()));
            seeded.push_back(line);
        }
    }
};

StaffScreensStore& Store() {
    static StaffScreensStore store;
    return store;
}

// The message handlers come through this overload so that the control file's messages exist before
// they search, count or add. Employee and weather code uses the plain Store(), which needs no
// session.
StaffScreensStore& Store(const CSession& session) {
    StaffScreensStore& store = Store();
    store.Seed(session);
    return store;
}

// Shared by the three status requests, which differ only in their switch. The switch lines can set
// a byte to 1 but not clear one that the fixture set; numbers outside 0..199 are ignored.
bool SendStatusBlock(CSession& session, const char* switchName) {
    uint8_t block[kBlockSize] = {};
    session.LoadFixture(block, kBlockSize);
    for (const std::string& line : session.SwitchLines(switchName)) {
        const int n = std::atoi(line.c_str());
        if (n >= 0 && n < kBlockSize)
            block[n] = 1;
    }
    return session.SendField(block, kBlockSize);
}

// Reads a fixed-size text field that may fill its whole size without a terminator: the ten bytes
// of "Ensoleille" give ten characters, and a field starting with zero gives an empty string.
std::string FieldText(const uint8_t* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// The id travels as four raw bytes in the machine's own byte order, the same way the folder list
// wrote it. The pointer returned is into the store, so changes through it persist; it is null when
// no message has the id.
StoredMessage* FindMessage(const CSession& session, const uint8_t* id) {
    uint32_t wanted = 0;
    std::memcpy(&wanted, id, 4);
    for (StoredMessage& m : Store(session).messages)
        if (m.id == wanted)
            return &m;
    return nullptr;
}

} // namespace

bool HandleWhoIsWorking(CSession& session) {
    return SendStatusBlock(session, "working");
}

bool HandleWhoHasDeposit(CSession& session) {
    return SendStatusBlock(session, "deposit");
}

bool HandleDriversStatus(CSession& session) {
    return SendStatusBlock(session, "driver-out");
}

// Counts the unread messages addressed to employee B. Reading one through HandleGetEmail lowers
// the count; a fixture or "email-count" replaces it without touching the messages.
bool HandleCheckEmailInbox(CSession& session) {
    int16_t count = 0;
    for (const StoredMessage& m : Store(session).messages)
        if (m.record.GetInt16(StationMessageRecord::kRecipient) == session.B() && !m.read)
            ++count;
    session.LoadFixture(&count, sizeof count);
    count = static_cast<int16_t>(session.Switch("email-count", count));
    session.Note("messages " + std::to_string(count));
    return session.SendField(&count, sizeof count);
}

// Replies with a count and then, unless there is nothing to send, one field of packed entries. The
// count and the number of entries can differ, since at most 100 entries are sent.
bool HandleGetEmailListFolder(CSession& session) {
    const int32_t folder = session.A();
    const int32_t e = session.B();
    std::vector<MessageListEntry> entries;
    for (const StoredMessage& m : Store(session).messages) {
        const int16_t to = m.record.GetInt16(StationMessageRecord::kRecipient);
        const int16_t from = m.record.GetInt16(StationMessageRecord::kSender);
        // Folder 0 keeps messages to the employee and folder 1 those from the employee; another
        // folder number filters nothing.
        if ((folder == 0 && to != e) || (folder == 1 && from != e))
            continue;
        MessageListEntry entry;
        // The entry names the other party: the sender in the inbox, the recipient elsewhere.
        entry.SetInt16(MessageListEntry::kEmployee, folder == 0 ? from : to);
        entry.SetInt32(MessageListEntry::kTime, m.time);
        std::memcpy(entry.Bytes() + MessageListEntry::kIdentifier, &m.id, 4);
        std::memcpy(entry.Bytes() + MessageListEntry::kSubject,
                    m.record.Bytes() + StationMessageRecord::kSubject,
                    MessageListEntry::kSubjectSize);
        entry.SetUInt8(MessageListEntry::kRead, m.read ? 1 : 0);
        entries.push_back(entry);
    }
    // An announced count above the terminal's 100 entries: the server sends
    // what the terminal reads, 100 entries at most.
    const int64_t announced = session.Switch("email-announce", -1);
    int16_t count = static_cast<int16_t>(entries.size());
    if (announced >= 0) {
        count = static_cast<int16_t>(announced);
        // Pads the real messages with fillers up to the announced count or 100. With 2 messages
        // and 5 announced, the fillers are "Info 2" to "Info 4".
        while (entries.size() < static_cast<size_t>(std::min<int64_t>(announced, 100))) {
            MessageListEntry filler;
            filler.SetInt16(MessageListEntry::kEmployee, kSampleManager);
            filler.SetText(MessageListEntry::kSubject, MessageListEntry::kSubjectSize,
                           ("Info " + std::to_string(entries.size())).c_str());
            entries.push_back(filler);
        }
    }
    // An announced 150 sends the count 150 with 100 entries; an announced 3 with 10 messages sends
    // the first 3. A negative count sends none.
    const size_t sent = std::min<size_t>(entries.size(), count < 0 ? 0 : std::min<int>(count, 100));
    session.Note("folder " + std::to_string(folder) + " employee " + std::to_string(e) + " count " +
                 std::to_string(count));
    if (!session.SendField(&count, sizeof count))
        return false;
    if (sent == 0)
        return true;
    std::vector<uint8_t> bytes(sent * MessageListEntry::kSize);
    for (size_t i = 0; i < sent; ++i)
        std::memcpy(bytes.data() + i * MessageListEntry::kSize, entries[i].Bytes(),
                    MessageListEntry::kSize);
    return session.SendField(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The status word and a full-size record are sent whether or not the message exists, so the reply
// keeps one length; status 0 goes with a record nothing was copied into.
bool HandleGetEmail(CSession& session) {
    uint8_t id[4] = {};
    if (!session.ReceiveField(id, 4))
        return false;
    StoredMessage* m = FindMessage(session, id);
    int16_t status = m != nullptr ? 1 : 0;
    StationMessageRecord record;
    if (m != nullptr) {
        record = m->record;
        // Only the recipient's reading marks the message, so a sender opening it from the sent
        // folder leaves it unread in the inbox.
        if (m->record.GetInt16(StationMessageRecord::kRecipient) == session.B())
            m->read = true;
    }
    session.Note(std::string("message ") + (m != nullptr ? "found" : "missing"));
    return session.SendField(&status, sizeof status) &&
           session.SendField(record.Bytes(), StationMessageRecord::kSize);
}

// Stores the record as received, under a server-assigned id and time, and sends no reply field.
// Store(session) seeds first, so pending control file messages take their ids before this one.
bool HandleNewEmail(CSession& session) {
    StationMessageRecord record;
    if (!session.ReceiveField(record.Bytes(), StationMessageRecord::kSize))
        return false;
    StaffScreensStore& store = Store(session);
    StoredMessage m;
    m.id = store.nextId++;
    m.time = session.ServerNow();
    m.record = record;
    store.messages.push_back(m);
    int32_t lines = 0;
    for (int32_t k = 0; k < StationMessageRecord::kLineCount; ++k)
        if (record.GetUInt8(static_cast<size_t>(StationMessageRecord::kLines +
                                                k * StationMessageRecord::kTextSize)) != 0)
            lines = k + 1;
    session.Note("to " + std::to_string(record.GetInt16(StationMessageRecord::kRecipient)) +
                 " from " + std::to_string(record.GetInt16(StationMessageRecord::kSender)) +
                 " subject " + FieldText(record.Bytes() + StationMessageRecord::kSubject, 40) +
                 " lines " + std::to_string(lines) + " first " +
                 FieldText(record.Bytes() + StationMessageRecord::kLines, 40));
    return true;
}

// As a message is held once, deleting it removes it from both the inbox and the sent folder. An
// unknown id is noted as "deleted 0" and is not a failure.
bool HandleDeleteEmail(CSession& session) {
    uint8_t id[4] = {};
    if (!session.ReceiveField(id, 4))
        return false;
    uint32_t wanted = 0;
    std::memcpy(&wanted, id, 4);
    auto& messages = Store(session).messages;
    const size_t before = messages.size();
    messages.remove_if([wanted](const StoredMessage& m) { return m.id == wanted; });
    session.Note(std::string("deleted ") + (messages.size() < before ? "1" : "0"));
    return true;
}

// Notes the record, then keeps it whole in place of any earlier one for employee B.
// FindStoredEmployee and GetStoredEmployeeRevision hand the result to other topics.
bool HandlePutEmployee(CSession& session) {
    EmployeeRecord record;
    // The code, the password and the sales recorder's password reach the
    // log only as their lengths.
    const std::vector<CSession::SecretRange> secrets = {
        {EmployeeRecord::kPin, EmployeeRecord::kPinSize},
        {EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize},
        {EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize}};
    if (!session.ReceiveSecretField(record.Bytes(), EmployeeRecord::kSize, secrets))
        return false;
    const auto length = [&record](int32_t offset, int32_t size) {
        return FieldText(record.Bytes() + offset, static_cast<size_t>(size)).size();
    };
    const uint8_t planByte = record.GetUInt8(EmployeeRecord::kFloorPlan);
    session.Note("employee " + std::to_string(session.B()) + " name " +
                 FieldText(record.Bytes() + EmployeeRecord::kName, EmployeeRecord::kNameSize) +
                 " section " + std::to_string(record.GetInt8(EmployeeRecord::kSection)) +
                 " plan-byte " + std::to_string(planByte) + " profile " +
                 std::to_string(record.GetUInt8(EmployeeRecord::kProfileNumber)) + " code-length " +
                 std::to_string(length(EmployeeRecord::kPin, EmployeeRecord::kPinSize)) +
                 " password-length " +
                 std::to_string(length(EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize)));
    // The number becomes an index into the revision counters below, so one outside the table is
    // noted but not stored. The request still succeeds, its field having been read in full.
    if (session.B() < 0 || session.B() >= CEmployeeTable::kCount)
        return true;
    // Plans 0..100 travel either plain or complemented (155..255): the two
    // ranges do not meet, so the server keeps the plain plan, as the next
    // download hands it out.
    if (planByte >= 155)
        record.SetUInt8(EmployeeRecord::kFloorPlan, static_cast<uint8_t>(255 - planByte));
    StaffScreensStore& store = Store();
    store.employees[session.B()] = record;
    // Counts each write, even one that changes nothing: employee 45, with 20 to a chunk, moves
    // chunk 2.
    ++store.employeeRevision[session.B() / download::kEmployeesPerChunk];
    return true;
}

// On false the caller's buffer is left as it was, so a default put there beforehand stands.
bool FindStoredEmployee(int32_t number, uint8_t* record) {
    const auto& employees = Store().employees;
    const auto found = employees.find(number);
    if (found == employees.end())
        return false;
    std::memcpy(record, found->second.Bytes(), EmployeeRecord::kSize);
    return true;
}

// A chunk outside the range gives 0, the same as a chunk with no writes.
int32_t GetStoredEmployeeRevision(int32_t chunk) {
    if (chunk < 0 || chunk >= download::kEmployeeChunks)
        return 0;
    return Store().employeeRevision[chunk];
}

// Reads the three fields in the order they are sent and only notes them: no balance is kept and no
// reply field goes out.
bool HandleChargedTipTransfer(CSession& session) {
    int16_t by = 0;
    int16_t line = 0;
    float amount = 0;
    if (!session.ReceiveField(&by, sizeof by) || !session.ReceiveField(&line, sizeof line) ||
        !session.ReceiveField(&amount, sizeof amount))
        return false;
    char note[160];
    std::snprintf(note, sizeof note, "from %d to %d by %d line %d amount %.2f", session.A(),
                  session.B(), by, line, static_cast<double>(amount));
    session.Note(note);
    return true;
}

// Works on a copy because the fixture is loaded over it; the stored text stays intact. A fixture
// hides whatever HandlePutWeather stored.
bool HandleGetWeather(CSession& session) {
    uint8_t text[10];
    std::memcpy(text, Store().weather, sizeof text);
    session.LoadFixture(text, sizeof text);
    return session.SendField(text, sizeof text);
}

bool HandlePutWeather(CSession& session) {
    uint8_t text[10] = {};
    if (!session.ReceiveField(text, sizeof text))
        return false;
    std::memcpy(Store().weather, text, sizeof text);
    session.Note("weather " + FieldText(text, sizeof text));
    return true;
}

// Looks the number up among the sample rows by absolute key, so 12 matches a row keyed 12 or -12
// and yields a delivery built with -12 and 4012. Otherwise found stays 0 and 640 zero bytes follow
// it.
bool HandleGetDeliveryCheck(CSession& session) {
    const int32_t number = session.A();
    int16_t found = 0;
    std::vector<uint8_t> record(640, 0);
    const auto rows = BuildSampleEmployeeTables(0, -1).rows;
    bool missing = false;
    for (const std::string& line : session.SwitchLines("delivery-missing"))
        missing = missing || std::atoi(line.c_str()) == number;
    for (const auto& row : rows) {
        if (!missing && std::abs(row.key) == number) {
            found = 1;
            record =
                MakeSampleDelivery(static_cast<int16_t>(-number), 4000 + number, 23.75f,
                                   "5145550123", "12 rue des Lilas", SampleDeliveryTime(session));
        }
    }
    session.Note("delivery " + std::to_string(number) + (found != 0 ? " found" : " missing"));
    return session.SendField(&found, sizeof found) &&
           session.SendField(record.data(), static_cast<int32_t>(record.size()));
}

// The steps build on one buffer, so their order matters: sample deliveries, then the view chosen
// by the header words, then the recorded trips. Blanking comes last so that it also wipes what
// those added.
bool HandleGetDeliveryInfo(CSession& session) {
    const int32_t driver = session.B();
    const auto time =
        static_cast<int32_t>(session.Switch("delivery-time", SampleDeliveryTime(session)));
    std::vector<uint8_t> reply = BuildSampleDeliveryInfo(driver, time);
    // The board's other views answer by their header words.
    BuildSampleDispatchView(session.A(), session.B(), time, reply.data());
    ApplyDriverTrips(session.A(), session.B(), reply.data());
    if (session.Switch("delivery-info-empty", 0) != 0)
        std::fill(reply.begin(), reply.end(), 0);
    session.Note("driver " + std::to_string(driver));
    // The reply goes out as two fields, 51200 bytes and then 400, so the buffer must hold at least
    // 51600.
    return session.SendField(reply.data(), 51200) && session.SendField(reply.data() + 51200, 400);
}

// Only notes the driver's return; nothing in this store changes and no reply field is sent.
bool HandleClearDeliveryInfo(CSession& session) {
    session.Note("driver " + std::to_string(session.B()) + " back");
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kStaffScreensSwitches[] = {
    {"working", "N", "marks employee N in that status block"},
    {"deposit", "N", nullptr},
    {"driver-out", "N", nullptr},
    {"message", "TO FROM SUBJECT ...",
     "a station message; the counts CHECKEMAIL and GETEMAILLISTFOLDER announce"},
    {"email-count", "N", nullptr},
    {"email-announce", "N", nullptr},
    {"delivery-missing", "N", "a delivery not found / none / the first's time"},
    {"delivery-info-empty", "1", nullptr},
    {"delivery-time", "T", nullptr},
};
// A namespace-scope object, so the registration is made by its constructor during program
// start-up. It stands after the array it takes, which is thus initialised first.
const CSwitchRegistration kStaffScreensSwitchesRegistration("CmdStaffScreens",
                                                            kStaffScreensSwitches);
