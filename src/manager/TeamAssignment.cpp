// The work team screen of a team operator: the members in a 3 x 10 grid, the
// last team, the employees that may be added, the team's redirection, and
// the save that hands the team (with the operator's department and
// inventory location where the profile says so) to the server.
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/SmallTables.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "manager/TeamGrid.h"
#include "manager/WorkTeam.h"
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

// Any result other than yes, including a closed box, counts as no.
bool AskYes(const char* question) {
    CMessageBox box(0, question);
    return box.Run() == kDialogYes;
}

} // namespace

// Works on a local copy of the team: removing, adding and redirecting change only that copy, and
// nothing is sent before the save button. Each pass rebuilds the screen from the copy and carries
// out at most one command.
void CEmployeeTable::RunTeamAssignment(int32_t employee) {
    const int32_t op = Resolve(employee);
    CRedirectionTable redirections;
    int32_t received = 0;
    AssignedTeamRecord block;
    // Without the team from the server the screen does not open.
    if (!FetchWorkTeam(op, received, block))
        return;
    WorkTeam team;
    team.Take(received, block);
    // A result of -1 means no redirection applies: its button stays hidden and its touch is not
    // tested.
    team.redirection = ChooseTeamRedirection(HasRight27Bit4(op), GetDefaultRedirection(op),
                                             received, block.GetRedirection());

    for (;;) {
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        auto panel = std::make_unique<CButton>(3, 3, 236, 259, GetUiColor(kUiTeamPanelFill), "", 0,
                                               window.get(), 0);
        panel->Draw();
        panel->SetVisible(0);
        std::vector<std::unique_ptr<CButton>> memberButtons;
        // The buttons are created in member order, so a button's index is also the member's index
        // in the team. The grid has room for kTeamGridMembers.
        for (int32_t i = 0; i < team.count && i < kTeamGridMembers; ++i)
            memberButtons.push_back(
                MakeTeamMemberButton(i, GetNameAt(team.members[i]), window.get()));

        const auto command = [&window](int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       const char* label, bool shown) {
            return MakeTeamCommandButton(x1, y1, x2, y2, label, shown, window.get());
        };
        auto lastTeam = command(3, 259, 80, 288, GetResText(kResLastTeam), true);
        // The return character splits the label in two lines, the caption above the current
        // choice. Redirections are numbered from 1 and table positions from 0, so number 3 shows
        // the name at position 2.
        char redirectionLabel[200];
        std::snprintf(redirectionLabel, sizeof redirectionLabel, "%s\r%s",
                      GetResText(kResRedirection),
                      team.redirection < 0 ? "" : redirections.GetNameAt(team.redirection - 1));
        auto redirection = command(80, 259, 236, 288, redirectionLabel, team.redirection != -1);
        // A full team hides this button, and the touch test below repeats the same limit.
        auto add =
            command(3, 288, 80, 316, GetResText(kResAddEmployee), team.count < WorkTeam::kMax);
        auto save =
            std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiTeamSaveFill), kResSave,
                                      GetUiColor(kUiTeamSaveInk), window.get(), 0);
        save->Draw();
        auto exitButton =
            std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                      GetUiColor(kUiExitInk), window.get(), 0);
        exitButton->Draw();

        WaitForInput(1, 0);

        int32_t touched = -1;
        for (size_t i = 0; i < memberButtons.size(); ++i)
            if (memberButtons[i]->IsClicked() != 0) {
                touched = static_cast<int32_t>(i);
                break;
            }
        // Only the index is needed from here on, so the member buttons are gone before a question
        // or a list opens over the screen.
        memberButtons.clear();
        if (touched >= 0) {
            char question[200];
            std::snprintf(question, sizeof question, GetResText(kResRemove),
                          GetNameAt(team.members[touched]));
            if (AskYes(question))
                team.Remove(touched);
        } else if (lastTeam->IsClicked() != 0) {
            if (AskYes(GetResText(kResUseLastTeam)))
                team.UseLastTeam();
        } else if (team.count < WorkTeam::kMax && add->IsClicked() != 0) {
            // With this right the choice is limited to the employees the server names as
            // assignable; without it no such request is made.
            const bool onlyAssignable = HasRight27Bit8(op);
            int32_t count = 0;
            TeamIdBlock assignable;
            if (onlyAssignable)
                FetchAssignableEmployees(op, count, assignable);
            uint8_t filter[CEmployeeListScreen::kStatusBlockSize];
            BuildAddFilter(team, onlyAssignable, count, assignable, filter);
            int32_t chosen = -1;
            {
                // The inner block destroys the chooser before the team changes and the screen is
                // built again.
                CEmployeeListScreen chooser(GetResText(kResWaiters));
                chooser.SetFilter(filter);
                chooser.SetFilterOnly();
                chosen = chooser.Run(1);
            }
            if (chosen != -1)
                team.Add(chosen);
        } else if (team.redirection != -1 && redirection->IsClicked() != 0) {
            // A cancelled list gives -1, which must not be stored, since -1 would hide the
            // redirection button from then on.
            const int32_t choice = redirections.PickFromList(kResYourChoice, 0, 0, 1);
            if (choice != -1)
                team.redirection = choice;
        } else if (save->IsClicked() != 0) {
            // A field whose right the operator lacks is sent as -1 in place of a value.
            TeamAssignment fields;
            fields.department = HasRight27Bit2(op) ? GetDepartment(op) : -1;
            fields.redirection = team.redirection;
            fields.lastTeamFlag = HasRight27Bit8(op) ? 1 : -1;
            fields.inventoryLocation = HasRight27Bit32(op) ? GetInventoryLocation(op) : -1;
            // A negative result keeps the screen open with the edited team, so the save can be
            // repeated. Zero closes it, and a positive result closes it after a message.
            const int32_t failed = SendWorkTeam(op, team, fields);
            if (failed >= 0) {
                if (failed != 0)
                    ShowMessageRes(kResAssignFailed, 0);
                return;
            }
        } else if (exitButton->IsClicked() != 0) {
            // Leaves without sending, so the changes are dropped.
            return;
        }
    }
}
