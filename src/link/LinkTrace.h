#pragma once
// Developer diagnostics of the link, on stderr only under DRAVINQUORIN_TRACE=1.
// They name requests and failures, never a password or a field's content.
void LinkTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
