#pragma once
// The registry stand-in: an INI file whose section names are key paths, e.g.
// [HKEY_CURRENT_USER\Software\DravinQuorin], holding string values as
// name=value lines (UTF-8). A key opens when the file has its section or a
// section below it; no file means no key. Names compare without case.
#include <cstdint>
#include <map>
#include <string>

using PlatRegKey = intptr_t; // 0 = none
constexpr PlatRegKey kRegCurrentUser = 1;

// $DRAVINQUORIN_REGISTRY, else $XDG_CONFIG_HOME/dravinquorin/registry.ini,
// else ~/.config/dravinquorin/registry.ini.
std::string PlatGetRegistryFilePath();

// Opens subKey below parent; 1 and *out set on success, else 0.
int32_t PlatRegOpenKey(PlatRegKey parent, const char16_t* subKey, PlatRegKey* out);
void PlatRegCloseKey(PlatRegKey key);
// Reads a string value as UTF-16 into buffer, which must hold limitBytes / 2
// characters plus the terminating zero. Fails (0, buffer emptied) when the key
// or value is missing, the text is not UTF-8, or its UTF-16 form needs more
// than limitBytes bytes.
int32_t PlatRegQueryString(PlatRegKey key, const char16_t* name, char16_t* buffer,
                           uint32_t limitBytes);

// The settings that replace values once built into the program, with those
// values as their defaults.
constexpr const char* kSettingSharePassword = "SharePassword";
constexpr const char* kDefaultSharePassword = "tinkerly";
constexpr const char* kSettingLoginExitCode = "LoginExitCode";
constexpr const char* kDefaultLoginExitCode = "6142";
constexpr const char* kSettingScannerDevice = "ScannerDevice"; // empty: no scanner device

// A setting of the program's key, or defaultValue when the file, the key or
// the value is missing. Settings hold secrets: callers never trace the value.
std::string PlatGetSetting(const char* name, const char* defaultValue);

// The values of one section of an INI file of this format, by lower-case
// name (the first of a repeated name holds); an empty section name takes the
// lines before the first section. False when the file cannot be read.
bool PlatReadIniSection(const std::string& path, const std::string& section,
                        std::map<std::string, std::string>* values);
