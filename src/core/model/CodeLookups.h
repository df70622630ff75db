#pragma once
// Code tables: transition-type and cover-type codes get internal numbers
// from 1000 upward in the order they are added; a state class's number is
// its index + 999. Lookups by code give -1 and lookups by number "" when
// absent; codes compare as exact text.
//
// A class code is the stage code in decimal followed by the cover-type code,
// which is ambiguous (stage 1 + cover "2PP" and stage 12 + cover "PP" are
// both "12PP"). The code is kept where it is stored or shown; to find a
// class use the (cover, stage) forms: GetClassNumberByParts,
// FindStateClassByParts and StateClassKey.
#include <cstdint>
#include <ctime>
#include <string>

// ---- transition types and cover types ------------------------------------
int16_t AddTransTypeCode(const std::string& Code);
int16_t AddCoverTypeCode(const std::string& Code);
// Searches columns 1..gNumTransTypes; Code is not trimmed.
int16_t GetTransTypeNumber(const std::string& Code);
// Searches every column.
std::string GetTransTypeCode(int16_t Number);
// Trims blanks off Code (in place), then searches columns 1..number of cover
// types (gCoverTypeIndex(999)).
int16_t GetCoverTypeNumber(std::string& Code);
std::string GetCoverTypeCode(int16_t Number);

// ---- state classes ---------------------------------------------------------
// Stores Code and Index + 999 in column Index of gStateClassCodes (Index may
// be an existing column or the one just after the last) and returns
// Index + 999. An index further out is a programming error: "Wrong
// dictionary index" (title "Debug") and the program ends.
int16_t SetClassDictEntry(const std::string& Code, int16_t Index);
// Column Index of gStateClassParts := (class number, cover, stage), growing
// the table when Index lies beyond its end.
void SetClassParts(int16_t ClassNumber, int16_t CoverType, int16_t Stage, int16_t Index);
// Class number of the first column whose code equals Code; -1 when none.
int16_t GetClassNumber(const std::string& Code);
// Column of a class: by Code when not "", else by class number; -1 when none.
int16_t FindStateClass(int16_t ClassNumber, const std::string& Code);
// Collision-free forms: the first column of gStateClassParts with this
// internal cover-type number and stage code.
int16_t FindStateClassByParts(int16_t CoverType, int16_t Stage);
int16_t GetClassNumberByParts(int16_t CoverType, int16_t Stage);
// The documented class code: stage in decimal followed by the cover code.
std::string StateClassCode(int16_t Stage, const std::string& CoverCode);
// A key that names a class by its stage code and cover-type code without
// ambiguity; gStateClassIDDict is keyed by it.
std::string StateClassKey(int16_t Stage, const std::string& CoverCode);
std::string StateClassKey(const std::string& StageCode, const std::string& CoverCode);

// ---- class letters -----------------------------------------------------------
// 1..26 "A".."Z"; above, two letters in base 26 without a zero digit
// (27 "AA", 480 "RL").
std::string NumberToLetters(int16_t Index);
// The inverse; 0 for "" and for letters that do not name a class slot
// (outside 1..MaxClassSlots), so a typed or stored label can never index
// past the class arrays.
int16_t LettersToNumber(const std::string& Letters);

// ---- names -------------------------------------------------------------------
// Name of the transition type with this internal number; "UnknownCode" when
// the type index table has no entry for it.
std::string GetDistName(int16_t Number);
void ClearCoverTypeNames();
void ClearCoverTypeAbbrevs();
void ClearStageNames();
void SetCoverTypeName(int16_t n, const std::string& Name);
void SetCoverTypeAbbrev(int16_t n, const std::string& Abbrev);
void SetStageName(int16_t n, const std::string& Name);
// "UndefinedType" outside the table or when empty.
std::string GetCoverTypeName(int16_t n);
// The abbreviation, or the number as text (leading blank when >= 0) when
// there is none or n is negative.
std::string GetCoverTypeAbbrev(int16_t n);
// Stage codes 1..99: the stored name, "UnknownStage" when empty.
std::string GetStageName(int16_t n);

// A date and time as a Jet date literal: #yyyy-mm-dd hh:mm:ss#.
std::string FormatDBDate(const std::tm& Value);

// A number as the runtime's Str() writes an integer: a leading blank when
// it is not negative.
std::string StrNum(long n);
