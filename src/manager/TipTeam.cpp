// The tip teams: "GETTIPTEAM" and "PUTTIPTEAM", and the tip team screen that
// shows a team's members with their shares and lets a manager remove and add
// members and take the points of a setup.
#include "manager/TipTeam.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/TipTeamTable.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "manager/Reading.h"
#include "manager/TeamGrid.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Copies the 40 group points of a setup into the team.
void TakePoints(CTipTeamTable& setups, int32_t setup, TipTeamRecord& team) {
    // Every group is overwritten, even with zero, so no points of an earlier setup remain; the
    // member slots are not touched.
    for (int32_t g = 0; g < TipTeamRecord::kGroups; ++g)
        team.SetPoints(g, setups.GetGroupPoints(setup, g));
}

} // namespace

// Walks the 200 slots in order and appends to both lists together, so members[i] and points[i]
// always belong to the same person. An employee held in two slots is listed twice and counted
// twice in the total.
TipTeamMembers ListTipTeamMembers(const TipTeamRecord& team, bool withoutPoints) {
    TipTeamMembers out;
    for (int32_t i = 0; i < TipTeamRecord::kSlots; ++i) {
        const int32_t m = team.GetMember(i);
        if (m < 0)
            continue;
        // Points are kept per job-profile group, not per member, so taking another setup changes
        // the shares without touching a slot. A group outside 0..39 yields 0 points.
        const int32_t p = team.GetPoints(g_employeeTable.GetProfileGroup143(m));
        if (!withoutPoints && p <= 0)
            continue;
        out.members.push_back(m);
        out.points.push_back(p);
        out.total += p;
    }
    return out;
}

// Multiplying before dividing keeps the fraction until the end: 1 point of 3 gives 100 / 3 = 33,
// where 1 / 3 would already be 0. Because of the truncation the shares may add up to less than
// 100, here 99 for three equal members.
int32_t TipTeamShare(int32_t points, int32_t total) {
    return total == 0 ? 0 : points * 100 / total;
}

// Loads the server's record into m_tipTeam, replacing what was there, and returns 1. With no link
// or an unopened request it returns 0 and leaves m_tipTeam as it was.
int32_t CReading::GetTipTeam(int32_t employee) {
    if (g_serverLink == nullptr)
        return 0;
    employee = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("GETTIPTEAM", 0, static_cast<int16_t>(employee)) == 0)
        return 0;
    link.ReceiveBlock(m_tipTeam.Bytes(), TipTeamRecord::kSize);
    link.CloseRequest();
    return 1;
}

// Sends the whole record, including the bytes the station does not use, so m_tipTeam must have
// been filled by GetTipTeam first.
bool CReading::PutTipTeam(int32_t employee) {
    if (g_serverLink == nullptr)
        return false;
    employee = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    CServerLink& link = *g_serverLink;
    if (link.OpenRequest("PUTTIPTEAM", 0, static_cast<int16_t>(employee)) == 0)
        return false;
    link.SendBlock(m_tipTeam.Bytes(), TipTeamRecord::kSize);
    link.CloseRequest();
    return true;
}

// Each pass rebuilds the list and the widgets from m_tipTeam, waits for input and applies the
// click to m_tipTeam, so the next pass shows the result. The server sees nothing until the save
// button is used. Returns 1 from that button and 0 on exit or when the team could not be fetched;
// exit does not undo the edits in m_tipTeam.
int32_t CReading::RunTipTeam(int32_t employee, int32_t editable) {
    employee = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    CTipTeamTable setups;
    if (GetTipTeam(employee) == 0)
        return 0;
    CEmployeeTable& staff = g_employeeTable;
    for (;;) {
        // Members without points are included so that they can be seen and removed, and so that
        // count equals the number of used slots. The list is a snapshot: later edits in the same
        // pass change m_tipTeam but not this list.
        const TipTeamMembers team = ListTipTeamMembers(m_tipTeam, true);
        const int32_t count = static_cast<int32_t>(team.members.size());
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        auto exitButton =
            std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                      GetUiColor(kUiExitInk), window.get(), 0);
        exitButton->Draw();
        auto save = std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiTeamSaveFill),
                                              editable != 0 ? kResSave : kResAccept,
                                              GetUiColor(kUiTeamSaveInk), window.get(), 0);
        save->Draw();
        const auto command = [&window](int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       uint32_t label, bool shown) {
            return MakeTeamCommandButton(x1, y1, x2, y2, GetResText(label), shown, window.get());
        };
        auto scoring = command(159, 259, 236, 288, kResScoring, editable != 0);
        auto newTeam = command(3, 288, 80, 316, kResNewTeam, editable != 0);
        auto add = command(80, 259, 159, 288, kResAddEmployee,
                           editable != 0 && count < TipTeamRecord::kSlots);
        auto panel = std::make_unique<CButton>(3, 3, 236, 259, GetUiColor(kUiTeamPanelFill), "", 0,
                                               window.get(), 0);
        panel->Draw();
        panel->SetVisible(0);

        // Button i stands for team.members[i], which the click handling below relies on. Members
        // beyond kTeamGridMembers get no button but still count in the total.
        std::vector<std::unique_ptr<CButton>> memberButtons;
        for (int32_t i = 0; i < count && i < kTeamGridMembers; ++i) {
            char label[120];
            std::snprintf(
                label, sizeof label, "%s\r%ld%%",
                staff.GetNameAt(team.members[static_cast<size_t>(i)]),
                static_cast<long>(TipTeamShare(team.points[static_cast<size_t>(i)], team.total)));
            auto b = MakeTeamMemberButton(i, label, window.get());
            if (editable == 0)
                b->SetVisible(0);
            memberButtons.push_back(std::move(b));
        }

        WaitForInput(1, 0);

        for (size_t i = 0; i < memberButtons.size(); ++i) {
            if (editable == 0 || memberButtons[i]->IsClicked() == 0)
                continue;
            const int32_t member = team.members[i];
            char question[200];
            // The resource text is itself the format and is given one argument, the member's name.
            std::snprintf(question, sizeof question, GetResText(kResRemove),
                          staff.GetNameAt(member));
            CMessageBox box(0, question);
            if (box.Run() != kDialogYes)
                break;
            // Slots hold the id plus 1, so member 7 is looked for as 8. Only the first match is
            // freed, and the other members keep their slots, leaving a gap that a later addition
            // can fill.
            for (int32_t s = 0; s < TipTeamRecord::kSlots; ++s) {
                if (m_tipTeam.GetSlot(s) == member + 1) {
                    m_tipTeam.SetSlot(s, 0);
                    break;
                }
            }
            break;
        }
        memberButtons.clear();
        // Changes the points only and keeps the members; a negative result from the list leaves
        // the team alone.
        if (editable != 0 && scoring->IsClicked() != 0) {
            const int32_t setup =
                setups.PickFromList(static_cast<int32_t>(kResYourChoice), 0, 0, 0);
            if (setup >= 0)
                TakePoints(setups, setup, m_tipTeam);
        }
        if (editable != 0 && newTeam->IsClicked() != 0) {
            const int32_t setup =
                setups.PickFromList(static_cast<int32_t>(kResYourChoice), 0, 0, 0);
            if (setup >= 0) {
                // Clearing waits until a setup has been chosen, so backing out keeps the old team,
                // and it comes before TakePoints because it would wipe the new points.
                m_tipTeam.Clear();
                TakePoints(setups, setup, m_tipTeam);
            }
        }
        if (editable != 0 && count < TipTeamRecord::kSlots && add->IsClicked() != 0) {
            uint8_t candidates[CEmployeeListScreen::kStatusBlockSize] = {};
            // Offers only employees whose group has points in the team as it stands now, including
            // a setup taken earlier in this pass.
            for (int32_t e = 0; e < CEmployeeTable::kCount; ++e)
                candidates[e] = m_tipTeam.GetPoints(staff.GetProfileGroup143(e)) > 0 &&
                                staff.HasRecordText86(e);
            // Drops those already in the team, so that nobody is added twice.
            for (int32_t m : team.members)
                candidates[m] = 0;
            int32_t chosen = -1;
            {
                CEmployeeListScreen chooser(GetResText(kResWaiters));
                chooser.SetFilter(candidates);
                chooser.SetFilterOnly();
                chosen = chooser.Run(1);
            }
            if (chosen >= 0) {
                chosen = ClampInt(0, chosen, CEmployeeTable::kCount - 1);
                // Takes the first free slot, so a new member can appear between older ones.
                // Employee 0 is stored as 1, since 0 marks a free slot.
                for (int32_t s = 0; s < TipTeamRecord::kSlots; ++s) {
                    if (m_tipTeam.GetMember(s) < 0) {
                        m_tipTeam.SetSlot(s, chosen + 1);
                        break;
                    }
                }
            }
        }
        // Without edit rights the button only accepts and sends nothing. A failed send shows a
        // message, but the screen still closes with 1.
        if (save->IsClicked() != 0) {
            if (editable != 0 && !PutTipTeam(employee))
                ShowMessageRes(kResInternalError, 0);
            return 1;
        }
        if (exitButton->IsClicked() != 0)
            return 0;
    }
}
