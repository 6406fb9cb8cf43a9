#pragma once
// The main menu's list and lookup actions (MenuListActions.cpp): Take-out,
// Invoice, Member, CMD, Room check, Running bill and the delivery lists
// Deliveries, Not paid, To deliver and Void.
#include "app/MenuPass.h"

// Carries out the pass's choice when it is one of these actions and returns
// true; false for any other choice, which is left as it was.
bool RunListAction(MenuPass& pass);
