#pragma once
// Text helpers: the ring of scratch buffers that every text-returning helper
// hands its result back in, the conversions between 8-bit (Latin-1) and UTF-16
// texts, the bilingual resource strings and the choice of the language.
//
// A returned text stays valid until 99 further buffers have been taken; keep a
// copy of it for longer. UI thread only.
#include <cstdint>

constexpr int32_t kScratchBufferCount = 99;
constexpr int32_t kScratchBufferSize = 500;

constexpr int32_t kLanguageFrench = 0;
constexpr int32_t kLanguageEnglish = 1;

// The employee id that names the logged-in employee.
constexpr int32_t kCurrentEmployee = -99;

// The next 500-byte buffer of the ring, not cleared.
char* NextScratchBuffer();

// Each unit reduced to its low 8 bits; at most 499 units.
const char* WideToNarrow(const char16_t* text);
// Each byte widened to the unit of the same value; at most 249 characters.
const char16_t* NarrowToWide(const char* text);

// Part `part` (0-based, parts separated by LF) of resource string id; at most
// 498 characters; the empty text when the string or the part is missing.
const char* GetResTextPart(uint32_t id, int32_t part);
// The part of the user language / of the station language.
const char* GetResText(uint32_t id);
const char* GetStationResText(uint32_t id);
const char16_t* GetResTextW(uint32_t id);
// The label of a form row whose label is cut to eight characters: the short
// wording the string table holds for id, else the text of id.
const char* GetFormRowLabel(uint32_t id);

// Resource lists: 2N parts, the N French items first, then the N English ones.
const char* GetResListItemLang(uint32_t id, int32_t item, int32_t language);
const char* GetResListItem(uint32_t id, int32_t item);
const char* GetStationResListItem(uint32_t id, int32_t item);
int32_t GetResListCount(uint32_t id);

// The station language (0 or 1), and the user language: the logged-in
// employee's language byte unchanged, else the station language.
int32_t GetStationLanguage();
int32_t GetUserLanguage();

// The settings record and the employee table live in later folders; the
// application binds them here at start-up. Until then the station language is
// 0 and no employee is logged in.
using StationLanguageSource = int32_t (*)();                  // CSettings::GetLanguage
using EmployeeLoggedInSource = int32_t (*)();                 // CEmployeeTable::HasCurrent
using EmployeeLanguageSource = int32_t (*)(int32_t employee); // CEmployeeTable::GetLanguage
void SetStationLanguageSource(StationLanguageSource source);
void SetEmployeeLanguageSource(EmployeeLoggedInSource hasCurrent,
                               EmployeeLanguageSource getLanguage);

// Where resource strings come from: the compiled-in table unless replaced
// (tools and tests substitute their own texts); nullptr restores the table.
using ResourceStringSource = const char* (*)(uint32_t id);
void SetResourceStringSource(ResourceStringSource source);
