#include "manager/ReadingMarkup.h"

#include "printing/PrintJob.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CReadingMarkup::CReadingMarkup(CPrintJob& job, const char* separator)
    : m_job(job),
      m_end(std::string("[LF]") + (separator != nullptr ? separator : "") + "[CUTTER]") {}

void CReadingMarkup::Append(const char* text) {
    // Once a line was refused nothing more of the body is written, so that a
    // cut reading never shows later lines without the ones before them.
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    const int32_t room = CPrintJob::kTextSize - m_job.GetTextLength();
    if (m_cut || length + static_cast<int32_t>(m_end.size()) > room) {
        m_cut = true;
        return;
    }
    m_job.AppendText(text);
}

void CReadingMarkup::Format(const char* format, ...) {
    char line[CPrintJob::kFormatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Append(line);
}

void CReadingMarkup::End() {
    m_job.AppendText(m_end.c_str());
}
