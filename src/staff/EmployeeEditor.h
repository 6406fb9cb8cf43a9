#pragma once
// The parts of the employee editor (CEmployeeTable::EditEmployee) that tests
// reach: the fields, their button texts and what a touch on each does to the
// working copy.
#include <cstdint>
#include <memory>
#include <string>

#include "data/SmallTables.h"
#include "staff/EmployeeTable.h"

enum class EditorField {
    Name,
    Function,
    Code,
    Password,
    Department,
    Redirection,
    Section,
    Plan,
    BarSection,
    BarKey,
    PublicName,
    UseStation,
    Hand,
    Drawer,
    Language,
};

// The department and redirection names, fetched from the server when the
// editor opens and dropped when it ends.
struct CEmployeeEditorTables {
    CEmployeeEditorTables();
    ~CEmployeeEditorTables();
    std::unique_ptr<CRedirectionTable> redirections;
    std::unique_ptr<CDepartmentTable> departments;
};

// The text of the field's button for the record.
std::string FormatEditorField(EditorField field, const EmployeeRecord& record,
                              CEmployeeEditorTables& tables);
// Whether a check-box field shows its tick.
bool IsEditorFieldTicked(EditorField field, const EmployeeRecord& record);
// Runs the field's dialogue (or steps its value) on the working copy.
void EditEmployeeField(EditorField field, EmployeeRecord& record, CEmployeeEditorTables& tables);
// The drawer code after a touch: none (1) -> #1 (0) -> #2 (2) -> none;
// any other value becomes none.
int32_t NextDrawerCode(int32_t code);
