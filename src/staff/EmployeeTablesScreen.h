#pragma once
// The view of the open tables of the installation for one employee, from
// which a table can be chosen. This is its least form: it shows that the view
// is not available and chooses nothing.
#include <cstdint>

class CEmployeeTablesScreen {
public:
    // The title (8-bit text) and the employee whose view this is.
    CEmployeeTablesScreen(const char* title, int32_t employee);
    ~CEmployeeTablesScreen() = default;
    CEmployeeTablesScreen(const CEmployeeTablesScreen&) = delete;
    CEmployeeTablesScreen& operator=(const CEmployeeTablesScreen&) = delete;

    // autoExit points to the caller's flag, takeOut is 0 or 1, view 0..11,
    // nameOut null or a buffer of 11 bytes. Shows "Not available" and gives
    // -1: nothing chosen.
    int32_t Run(int32_t* autoExit, int32_t takeOut, int32_t view, char* nameOut);
    // 1 when the number Run gave is a new one; never here.
    int32_t GetResult() const { return 0; }
};
