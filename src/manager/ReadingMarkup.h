#pragma once
// The markup of one reading written into a print job that always keeps room
// for the reading's end: a line that would leave too little room for it is
// refused, the reading is marked as cut, and End still appends "[LF]", the
// separator and "[CUTTER]".
#include <cstdint>
#include <string>

class CPrintJob;

class CReadingMarkup {
public:
    // separator: the dashed line that ends a reading, in the station language.
    CReadingMarkup(CPrintJob& job, const char* separator);

    void Append(const char* text);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The end of the reading; it always fits.
    void End();
    bool WasCut() const { return m_cut; }

private:
    CPrintJob& m_job;
    std::string m_end;
    bool m_cut = false;
};
