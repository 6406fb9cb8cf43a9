#pragma once
// The main menu loop of a logged-in employee: the set-up right after the
// login and one pass per choice, which re-checks the employee's access,
// takes the choice from the menu (or for him), carries it out and tells
// whether he stays logged in.
#include <cstdint>

#include "app/MenuPass.h"

// The session of the employee who just became current: new messages, the
// payment employee, his start service, auto exit and service mode.
void SetUpSession(SessionState& session);

// One pass of the main menu; 1 when the employee stays logged in, 0 when the
// pass logs him out.
int32_t RunMenuPass(LoginState& login, SessionState& session);
