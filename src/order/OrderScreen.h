#pragma once
// The order-taking screen's state for one call of RunOrderScreen, shared by
// its source files: the frame and its passes (OrderScreen.cpp), the key grid
// and key actions (OrderScreenKeys.cpp), adding an item (ItemAdding.cpp), the
// pending item, the queue and the combo question (PendingItems.cpp) and the
// buttons that leave the screen (OrderScreenLeave.cpp).
#include "display/Draw.h"
#include "order/OrderDocument.h"
#include "order/OrderScreenResult.h"
#include "widgets/Button.h"
#include "widgets/PaintedButtons.h"
#include "widgets/ScreenWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSaleItem;

// What the next pass does without waiting for input.
enum OrderPendingAction : int32_t {
    kPendingNone = 0,
    kPendingAddItem = 1,
    kPendingServiceSeat = 2,
    kPendingQuickTender = 3,
    kPendingSaveOrder = 5,
    kPendingLoadOrder = 6,
    kPendingComboChecked = -1,
};

// One key of a pass: a key-page key (page below 10000) or a menu-zone item key.
struct OrderScreenKey {
    CButton* button = nullptr;
    int32_t page = 0;   // key page number, or 10000 + menu page number
    int32_t column = 0; // a menu-zone key: its item id
    int32_t row = 0;
    bool enabled = false;
    bool otherPage = false; // the menu zone's "Other page" key
};

// One item handed to the add chain.
struct OrderItemToAdd {
    int32_t item = -1;
    float quantity = 1.0f;
    bool forced = false;
    double forcedPrice = 0;
    uint8_t levelByte = 0;
    bool queued = false;
    bool hasOwnMerge = false;
    bool ownMerge = false;
};

class COrderScreen {
public:
    static constexpr int32_t kCodeSize = 99;
    static constexpr int32_t kListRows = 4;

    COrderScreen(COrderDocument& document, int32_t seat);
    ~COrderScreen();
    COrderScreen(const COrderScreen&) = delete;
    COrderScreen& operator=(const COrderScreen&) = delete;

    int32_t Run();

    // ----- The frame (OrderScreen.cpp). -----
    void Start();
    // Builds the window, the fixed buttons, the header and the lines list.
    void BuildFrame();
    void DrawHeader();
    void DrawLines();
    // Waits for input and collects typed and scanned characters; a looked-up
    // code becomes pending action 1.
    void WaitAndCollectCode();
    // Adds the characters to the typed code; returns 1 when Enter ended a
    // non-empty code, 2 for Escape, 0 otherwise.
    int32_t CollectCodeCharacter(uint8_t c, int32_t when);
    void LookUpTypedCode();
    void DestroyPass();
    // The seat's main lines: their count, and the line index of main line n.
    int32_t CountMainLines() const;
    int32_t MainLineIndex(int32_t n) const;
    // The line index of the selected main line, -1 for none.
    int32_t SelectedLineIndex() const;
    void SelectLastLine();

    // ----- The key grid and its actions (OrderScreenKeys.cpp). -----
    void BuildKeys();
    void DrawKeyPage(int32_t keyPage);
    void DrawMenuZone(int32_t menuPage);
    // Runs the first clicked key; 1 when one was pressed.
    int32_t HandleKeys();
    void RunKeyAction(int32_t keyPage, int32_t column, int32_t row);
    void ShiftLinesTo(int32_t reference);

    // ----- Adding an item (ItemAdding.cpp). -----
    // Returns 0 to go on, or the screen's result (OrderScreenResult::Seat)
    // for an item carried over to the next seat.
    int32_t AddItem(const OrderItemToAdd& add);
    // The chain itself; passed tells whether the item went through it (the
    // steps after every item then run).
    int32_t AddChain(const OrderItemToAdd& add, CSaleItem& item, bool& passed);
    // The last step of every add that wrote or changed lines.
    void FinishItem(const CSaleItem& item);

    // ----- Pending work (PendingItems.cpp). -----
    // Takes the pending item, the first queued item, or runs the combo check.
    void TakePendingWork();
    // 1 when a combo was replaced (its item is then pending).
    int32_t RunComboCheck();
    // Takes the used quantities off the seat's lines and makes the combo
    // item pending with the replaced lines' answers as its pre-answers.
    void ReplaceByCombo(int32_t comboItem, double count, const double* used);
    // Draws the pass's screen again over a box that covered it, and forgets
    // the touch that answered the box.
    void RedrawPass();

    // ----- Leaving (OrderScreenLeave.cpp). -----
    // The kinds of close request that run the send checks.
    enum class CloseKind { Send, Print, Table, AfterAction };
    // The send checks of a close request; 0 to stay, else the screen's
    // result's code (OrderScreenResult: Send, Print, Table, AfterAction, or
    // the Seat a review chose).
    int32_t RunSendChecks(CloseKind kind, int32_t afterAction);
    // "Exit" with its void checks: 0 to stay, else Leave.
    int32_t PressExit();
    // "Running bill" of quick service: a new running bill or the order
    // appended to an existing one.
    void RunRunningBill();
    // The start-page panel of "Menu".
    void RunStartPages();
    // The touched buttons, handled once the keys, rows and pending item of a
    // pass are; 0 to stay, else the result.
    int32_t HandleButtons();

    // ----- Line commands (LineCommands.cpp). -----
    // The list arrows, "More" and "Less"; true when one of them was pressed.
    bool HandleLineButtons();
    // A grid key was pressed at the touch (x, y): a service key starts the
    // course assignment of the rows touched next.
    void NoteKeyPressed(int32_t x, int32_t y);
    // A touched row: its main line becomes the selection, then the armed
    // recipe, "+" discount, price override or course applies to it.
    void HandleRowTouch();
    void ShowLineRecipe(int32_t line);
    void ApplyLineDiscount(int32_t line);
    void ApplyPriceOverride(int32_t line, int32_t row);
    void AssignCourse(int32_t line);
    void PressMore();
    void PressLess();

    // ----- The "Special" menu (SpecialMenu.cpp). -----
    // The codes of the entries the employee, the order and the screen
    // allow, in the menu's order.
    std::vector<int32_t> SpecialMenuCodes() const;
    // Shows the menu and runs the chosen entry: 0 to stay, else the result.
    int32_t RunSpecialMenu();
    int32_t RunSpecialEntry(int32_t code);
    // The current key page holds back its other keys until its obligatory
    // keys are pressed.
    bool ObligatoryKeysPending() const;

    COrderDocument& doc;
    int32_t seat;

    // Screen state of the call.
    int32_t selectedLine = -1;
    int32_t firstRow = 0;
    bool rescroll = true;
    int32_t pendingAction = kPendingNone;
    OrderItemToAdd pending;
    float quantity = 1.0f;
    bool overrideArmed = false;
    double overridePrice = 0;
    bool discountArmed = false;
    bool discountKeep = false;
    bool discountPlus = false;
    int32_t discountPercent = 0;
    char discountText[25] = {};
    bool insertMode = false;
    bool recipeMode = false;
    bool merge = false;
    bool combosSkipped = false;
    bool regionMarked = false;
    bool mayOrder = true;
    bool nextSeatRule = false;
    // Rows touched right after a service key take its course.
    bool courseAssign = false;
    char typedCode[kCodeSize] = {};
    int32_t typedTime = 0;
    // The pending shift of a shift item: its remark pages and its offset.
    bool shiftArmed = false;
    int32_t shiftPages[5] = {};
    int32_t shiftOffset = 0;
    int32_t priceLevel = 0;
    // The selected main line's net and gross amounts on the displayed bill.
    double selectedNet = 0;
    double selectedGross = 0;

    // Zones of the key area.
    Rect menuZone{3, 100, 236, 268};
    Rect remarkZone{3, 100, 236, 268};
    Rect popupZone{3, 29, 236, 268};

    // The frame's buttons and keys as painted in the pass before (of this run
    // or the one before): those that look the same over the same background
    // get their pixels back.
    CPaintedButtons& painted;

    // Widgets of the pass.
    std::unique_ptr<CScreenWindow> window;
    std::vector<std::unique_ptr<CButton>> buttons;
    std::vector<OrderScreenKey> keys;
    CButton* rowButtons[kListRows] = {};
    CButton* invoicesButton = nullptr;
    CButton* gotoButton = nullptr;
    CButton* previousButton = nullptr;
    CButton* tableButton = nullptr;
    CButton* clientButton = nullptr;
    CButton* nextButton = nullptr;
    CButton* upButton = nullptr;
    CButton* downButton = nullptr;
    CButton* moreButton = nullptr;
    CButton* menuButton = nullptr;
    CButton* specialButton = nullptr;
    CButton* exitButton = nullptr;
    CButton* lessButton = nullptr;
    CButton* noPrintButton = nullptr;
    CButton* sendButton = nullptr;
    CButton* voidButton = nullptr;
    CButton* printButton = nullptr;
    CButton* closeButton = nullptr;
    CButton* runningBillButton = nullptr;
    // Row index of every list row, and the main line each belongs to.
    int32_t rowCount = 0;
    bool timedOut = false;

    CButton* AddButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fill,
                       const char* text, int32_t textColour);
};

// The local midnight that starts the day of t (the date key's stored day).
int32_t OrderScreenStartOfDay(int32_t t);
