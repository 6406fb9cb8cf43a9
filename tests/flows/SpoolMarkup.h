#pragma once
// The markup of every job in a print spool's bytes, one after the other.
#include <cstring>
#include <string>

#include "printing/SpoolRecord.h"

inline std::string SpooledMarkup(const std::string& spool) {
    std::string out;
    for (size_t at = 0; at + SpoolRecord::kSize <= spool.size(); at += SpoolRecord::kSize) {
        SpoolRecord record;
        std::memcpy(record.Bytes(), spool.data() + at, SpoolRecord::kSize);
        out.append(spool, at + SpoolRecord::kText, static_cast<size_t>(record.GetTextLength()));
    }
    return out;
}
