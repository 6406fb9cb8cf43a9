#include "sampledata/SampleStaff.h"

#include "staff/BreakTypeTable.h"
#include "staff/EmployeeTable.h"
#include "staff/PunchReasonTable.h"

#include <cstring>

namespace {

struct SampleProfile {
    int32_t number;
    const char* name;
    int8_t role;
};

struct SampleEmployee {
    int32_t number;
    const char* name;
    const char* pin;
    const char* password;
    int32_t profile;
    int8_t language;
};

constexpr SampleProfile kProfiles[] = {
    {kSampleProfileManager, "Gerant", 5},
    {kSampleProfileWaiter, "Serveur", 1},
    {kSampleProfileCashier, "Caissier", 4},
    {kSampleProfileTrainee, "Stagiaire", 0},
    {kSampleProfileDriver, "Livreur", 6},
    {kSampleProfileNoAccess, "Ancien", 7},
    {kSampleProfileHeadWaiter, "Chef de rang", 3},
    {kSampleProfileBartender, "Barman", 2},
    {kSampleProfileOwnTablesWaiter, "Serveur bar", 1},
    {kSampleProfileDeliveryWaiter, "Livraison", 1},
    {kSampleProfileNoRights, "Extra", 1},
};

constexpr SampleEmployee kEmployees[] = {
    {kSampleWaiter, "Marie Blanc", kSampleWaiterPin, "", kSampleProfileWaiter, 0},
    {kSampleWaiterWithPassword, "Paul Girard", kSampleWaiterWithPasswordPin, kSampleWaiterPassword,
     kSampleProfileOwnTablesWaiter, 0},
    {kSampleCashier, "Sophie Morel", kSampleCashierPin, kSampleCashierPassword,
     kSampleProfileCashier, 0},
    {kSampleDeliveryWaiter, "Luc Haddad", kSampleDeliveryWaiterPin, "",
     kSampleProfileDeliveryWaiter, 0},
    {kSampleOtherStation, "Julie Caron", kSampleOtherStationPin, "", kSampleProfileWaiter, 0},
    {kSampleManager, "Gerant", kSampleManagerPin, kSampleManagerPassword, kSampleProfileManager, 0},
    {kSampleBartender, "Sam Petit", kSampleBartenderPin, "", kSampleProfileBartender, 0},
    {kSampleNoPin, "Systeme", EmployeeRecord::kNoPinCode, "", kSampleProfileManager, 0},
    {kSampleNoAccess, "Anne Roux", kSampleNoAccessPin, "", kSampleProfileNoAccess, 0},
    {kSampleTrainee, "Leo Martin", kSampleTraineePin, "", kSampleProfileTrainee, 1},
    {kSampleDriver, "Nina Leroy", kSampleDriverPin, "", kSampleProfileDriver, 0},
    {kSampleNoRights, "Remi Noel", kSampleNoRightsPin, "", kSampleProfileNoRights, 0},
};

void SetBits(JobProfileRecord& profile, int32_t offset, uint8_t mask) {
    profile.SetUInt8(static_cast<size_t>(offset),
                     profile.GetUInt8(static_cast<size_t>(offset)) | mask);
}

// The status screen of a profile: one line of every kind with its label,
// and line 31 (second page, left, second row) an amount of "12 7"; the
// screen refreshes every 5 x 12 seconds.
void BuildSampleStatusLayout(JobProfileRecord& profile) {
    const struct {
        int32_t line;
        uint8_t kind;
        const char* text;
        uint8_t colour;
        uint8_t flags;
    } lines[] = {
        {0, 8, "Tables ouv.", 0, 0},
        {1, 1, "1", 0, 0},
        {2, 8, "Ventes", 0, 0x01},
        {3, 3, "2", 3, 0},
        {4, 2, "3 1", 0, 0},
        {5, 4, "4", 0, 0},
        {6, 5, "5", 0, 0},
        {7, 6, "6", 0, 0},
        {8, 7, "7 2", 0, 0},
        {15, 8, "Statut", 0, 0},
        {16, 9, "1", 0, 0},
        {17, 10, "2", 0, 0},
        {18, 11, "0", 0, 0},
        {19, 12, "0", 0, 0},
        {31, 3, "12 7", 0, 0},
    };
    for (const auto& l : lines) {
        const size_t at = static_cast<size_t>(157 + 18 * l.line);
        profile.SetUInt8(at, l.kind);
        profile.SetText(at + 1, 15, l.text);
        profile.SetUInt8(at + 16, l.colour);
        profile.SetUInt8(at + 17, l.flags);
    }
    profile.SetInt8(2317, 12);
}

} // namespace

void BuildSampleStaff(CEmployeeTable& table) {
    std::memset(table.GetData(), 0, CEmployeeTable::kDataSize);
    CJobProfileTable& profiles = table.GetProfileTable();
    std::memset(profiles.GetData(), 0, CJobProfileTable::kDataSize);

    for (const SampleProfile& p : kProfiles) {
        JobProfileRecord& profile = profiles.At(p.number);
        profile.SetText(JobProfileRecord::kProfileName, JobProfileRecord::kProfileNameSize, p.name);
        profile.SetInt8(JobProfileRecord::kRoleCode, p.role);
        // Every new order opens on page 1 of menu 0.
        profile.SetInt16(JobProfileRecord::kStartPages, 1);
    }

    // The manager may do every guarded operation and sees confirmations.
    JobProfileRecord& manager = profiles.At(kSampleProfileManager);
    manager.SetInt8(30, 1);     // takes payments, cash included
    manager.SetInt8(57, 1);     // punch changes
    manager.SetInt8(62, 1);     // system functions
    manager.SetInt8(100, 1);    // confirmation boxes are shown
    manager.SetInt8(113, 1);    // employees file
    manager.SetInt8(127, 1);    // dispatch changes
    SetBits(manager, 65, 0x02); // negative miscellaneous items
    SetBits(manager, 124, 0x10);
    SetBits(manager, 148, 0x06); // price changes, batch orders
    SetBits(manager, 152, 0x10);
    SetBits(manager, 155, 0x02); // smart-card voids
    // The manager functions: tables status, employee deposits, forced price
    // batches, the workstation's department, the sales recorder, meal
    // charges and cash advances.
    manager.SetInt8(135, 1);
    manager.SetInt8(115, 1);
    SetBits(manager, 2320, 0x08);
    SetBits(manager, 27, 0x01);
    SetBits(manager, 2319, 0x03);
    SetBits(manager, 146, 0x06);
    // Every reading and every period report.
    SetBits(manager, 116, 0x07);
    // Every inventory right, and Requisition on his main menu.
    SetBits(manager, 117, 0xB7);
    manager.SetInt8(132, 1);
    SetBits(manager, 141, 0x3F);
    // The tip menu: declarations and the tip team screens; the managers' tip
    // group.
    SetBits(manager, 52, 0x01);
    manager.SetInt8(138, 1);
    manager.SetInt8(143, 2);
    // The bar section entry, and a status screen of every kind refreshed
    // every 60 seconds.
    SetBits(manager, 131, 0x10);
    BuildSampleStatusLayout(manager);
    // The team operator: the work team takes his department, redirection
    // and inventory location, and only the employees the server offers.
    SetBits(manager, 27, 0x2E);
    // His readings show every section: invoices, payments, sales units and
    // member categories; sales by price level and department; the tip
    // contribution and sales by order type.
    manager.SetInt8(61, 1);
    manager.SetInt8(68, 1);
    manager.SetInt8(120, 1);
    manager.SetInt8(137, 1);
    SetBits(manager, 149, 0x20 | 0x80);
    SetBits(manager, 2321, 0x01 | 0x02);
    // The beverage control: reports, shift, operator key and the bar
    // inventory by hand (bottles, counts, calibration, receipt), and the
    // order screen's bar balance.
    SetBits(manager, 131, 0x01 | 0x02 | 0x04 | 0x80);
    SetBits(manager, 152, 0x01 | 0x02 | 0x08 | 0x20 | 0x80);
    // Member PINs: he may change them, also without the old one; and the
    // promotion-card statement of his functions.
    SetBits(manager, 118, 0x50);
    SetBits(manager, 2320, 0x20);
    // With drawer management on, he manages drawers and makes deposits.
    SetBits(manager, 125, 0x01 | 0x04 | 0x08);

    // The waiter is refused the guarded operations and calls the manager.
    JobProfileRecord& waiter = profiles.At(kSampleProfileWaiter);
    waiter.SetInt8(28, 1);      // voids
    waiter.SetInt8(33, 1);      // the price mode comes from the schedule
    waiter.SetInt8(69, 1);      // key actions
    waiter.SetInt8(92, 1);      // discounts
    waiter.SetInt8(94, 1);      // paid-out
    waiter.SetInt8(129, 1);     // paid-in
    SetBits(waiter, 65, 0x01);  // miscellaneous items
    SetBits(waiter, 153, 0xC0); // payment voids, cancelled transactions
    SetBits(waiter, 154, 0x01); // pre-authorisation voids

    // The cashier works with a drawer and makes deposits.
    JobProfileRecord& cashier = profiles.At(kSampleProfileCashier);
    cashier.SetInt8(76, 1);
    SetBits(cashier, 125, 0x0F);
    // Gift and fidelity cards: use, voids, activation and balances.
    SetBits(cashier, 155, 0x0F);
    // Her close of shift asks the amount she holds and prints the surplus.
    SetBits(cashier, 70, 0x03);
    // The cashiers' tip group.
    cashier.SetInt8(143, 1);

    // A copy of the waiter's rights that opens another employee's table
    // with the notice that it is not his.
    JobProfileRecord& ownTables = profiles.At(kSampleProfileOwnTablesWaiter);
    std::memcpy(ownTables.Bytes() + JobProfileRecord::kRoleCode,
                waiter.Bytes() + JobProfileRecord::kRoleCode,
                JobProfileRecord::kSize - JobProfileRecord::kRoleCode);
    SetBits(ownTables, 2320, 0x10);
    // The bar's waiter keeps running bills.
    SetBits(ownTables, 156, 0x01);

    // The waiter's rights again, and every login reaches the delivery menu.
    JobProfileRecord& delivery = profiles.At(kSampleProfileDeliveryWaiter);
    std::memcpy(delivery.Bytes() + JobProfileRecord::kRoleCode,
                waiter.Bytes() + JobProfileRecord::kRoleCode,
                JobProfileRecord::kSize - JobProfileRecord::kRoleCode);
    delivery.SetInt8(111, 1); // starts in delivery

    JobProfileRecord& trainee = profiles.At(kSampleProfileTrainee);
    trainee.SetInt8(28, 1);
    trainee.SetInt8(92, 1);

    // Every right asked as "byte == 0" refused, no bit right granted.
    JobProfileRecord& noRights = profiles.At(kSampleProfileNoRights);
    for (int32_t offset : {28, 31, 32, 34, 56, 77, 78, 81, 83, 84, 87, 88, 91, 94, 129})
        noRights.SetInt8(offset, 1);

    // The bartender works on the station he is assigned to, takes payments,
    // keeps running bills and charges gift and fidelity cards.
    JobProfileRecord& bartender = profiles.At(kSampleProfileBartender);
    bartender.SetInt8(30, 1);
    bartender.SetInt8(139, 2);
    SetBits(bartender, 27, 0x10);
    SetBits(bartender, 155, 0x01);
    SetBits(bartender, 156, 0x01);
    // He declares his tips before his shift is closed.
    SetBits(bartender, 52, 0x03);

    for (const SampleEmployee& e : kEmployees) {
        EmployeeRecord& record = table.GetEmployee(e.number);
        record.SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize, e.name);
        record.SetText(EmployeeRecord::kPin, EmployeeRecord::kPinSize, e.pin);
        record.SetText(EmployeeRecord::kPassword, EmployeeRecord::kPasswordSize, e.password);
        record.SetUInt8(EmployeeRecord::kProfileNumber, static_cast<uint8_t>(e.profile));
        record.SetInt8(EmployeeRecord::kLanguage, e.language);
        record.SetInt8(EmployeeRecord::kSection, -1);
        record.SetInt8(EmployeeRecord::kFloorPlan, 0);
        record.SetInt8(EmployeeRecord::kDrawerCode, 1); // no drawer
        record.SetInt8(EmployeeRecord::kRightHanded, 1);
    }
    // The waiter works as head waiter in shift slot 2.
    table.GetEmployee(kSampleWaiter)
        .SetUInt8(EmployeeRecord::kShiftProfiles + 1, kSampleProfileHeadWaiter + 1);
    table.GetEmployee(kSampleCashier).SetInt8(EmployeeRecord::kDrawerCode, 0);
    // The waiter's deposit pays her supplier (record value = supplier + 1).
    table.GetEmployee(kSampleWaiter)
        .SetUInt8(EmployeeRecord::kAutoEntry, static_cast<uint8_t>(kSampleWaiterSupplier + 1));
    // The manager has a drawer, a department and his sales-recorder login.
    EmployeeRecord& managerRecord = table.GetEmployee(kSampleManager);
    managerRecord.SetInt8(EmployeeRecord::kDrawerCode, 0);
    managerRecord.SetInt8(EmployeeRecord::kDepartment, kSampleManagerDepartmentByte);
    managerRecord.SetText(EmployeeRecord::kUserName, EmployeeRecord::kUserNameSize,
                          kSampleManagerRecorderCode);
    managerRecord.SetText(EmployeeRecord::kUserPassword, EmployeeRecord::kUserPasswordSize,
                          kSampleManagerRecorderPassword);
    // He pours at bar section 1 under operator key 2.
    managerRecord.SetInt16(EmployeeRecord::kBarSection, kSampleManagerBarSection);
    managerRecord.SetInt16(EmployeeRecord::kBarKey, kSampleManagerBarKey);
    // The bartender pours at the same section under operator key 1.
    EmployeeRecord& bartenderRecord = table.GetEmployee(kSampleBartender);
    bartenderRecord.SetInt16(EmployeeRecord::kBarSection, kSampleManagerBarSection);
    bartenderRecord.SetInt16(EmployeeRecord::kBarKey, kSampleBartenderBarKey);
    table.GetEmployee(kSampleWaiterWithPassword)
        .SetInt8(EmployeeRecord::kSection, static_cast<int8_t>(kSampleWaiterWithPasswordSection));
    table.GetEmployee(kSampleOtherStation)
        .SetUInt8(EmployeeRecord::kStation, static_cast<uint8_t>(kSampleOtherStationNumber));
    // The driver works on her own account: her readings end with her
    // invoice, made out to her address and business number.
    SetBits(profiles.At(kSampleProfileDriver), 124, 0x01);
    EmployeeRecord& driverRecord = table.GetEmployee(kSampleDriver);
    driverRecord.SetText(EmployeeRecord::kInfoLine1, EmployeeRecord::kInfoLineSize,
                         "8 rue des Lilas");
    driverRecord.SetText(EmployeeRecord::kInfoLine2, EmployeeRecord::kInfoLineSize,
                         "SIRET 812 345 678");
}

void BuildSamplePunchReasons(CPunchReasonTable& table) {
    static const char* const kReasons[] = {"Oubli de pointage", "Erreur d'horaire",
                                           "Demande du gerant"};
    std::memset(table.GetData(), 0, CPunchReasonTable::kDataSize);
    for (int32_t i = 0; i < 3; ++i)
        std::strncpy(reinterpret_cast<char*>(table.GetData()) + i * CPunchReasonTable::kReasonSize,
                     kReasons[i], CPunchReasonTable::kReasonSize - 1);
}

void BuildSampleAccessBlock(uint8_t* block) {
    std::memset(block, 0, CEmployeeTable::kAccessBlockSize);
    // The bartender is assigned to the station he works on.
    block[kSampleBartender] = kSampleAccessAssigned;
}

void BuildSampleBreakTypes(uint8_t* block) {
    std::memset(block, 0, CBreakTypeTable::kBlockSize);
    struct Break {
        int32_t position;
        const char* name;
        int16_t minutes;
    };
    static const Break kBreaks[] = {{0, "Pause cafe", 15}, {1, "Repas", 30}, {3, "Formation", 600}};
    for (const Break& b : kBreaks) {
        BreakTypeRecord record;
        record.SetText(BreakTypeRecord::kName, BreakTypeRecord::kNameSize, b.name);
        record.SetInt16(BreakTypeRecord::kMinutes, b.minutes);
        std::memcpy(block + b.position * BreakTypeRecord::kSize, record.Bytes(),
                    BreakTypeRecord::kSize);
    }
}
