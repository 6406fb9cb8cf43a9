#pragma once
// What a main menu pass does with its choice: Enter (and every choice that
// ends as Enter) opens an order; every other choice but Auto exit and Back is
// a menu action. Both work on the pass state and may change its choice.
#include <cstdint>

#include "app/MenuPass.h"

// Opens what the menu keypad's text names and runs the order screen on it.
void OpenOrderFromMenu(MenuPass& pass);

// Carries out a menu value other than Enter, Auto exit and Back. An action
// may turn the choice into Enter, after which the caller opens the order.
void RunMenuAction(MenuPass& pass);

// The result of the floor plan or the tables view chosen from the Table
// button: -2 Functions, -3 Quick service, -5 the tables list, an entry n (with
// 100,000 added when the delivery discount is to be asked first) opens table
// n; any other negative value ends the pass.
void TakeChosenTable(MenuPass& pass, int32_t result);
