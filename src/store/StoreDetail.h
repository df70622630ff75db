#pragma once
// Helpers shared by the table savers and loaders (not for other callers).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/CodeIDDictionary.h"
#include "platform/kelvo_error.h"
#include "core/clsDBEngine.h"
#include "platform/sqlite_db.h"

namespace store_detail {

// Runs fn; a KelvoError comes out with prefix before its description.
template <class Fn>
auto WithPrefix(const std::string& prefix, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const KelvoError& e) {
        throw KelvoError(e.number, e.source, prefix + e.description);
    }
}

// The stored key of a code, 0 when the code has no stored row.
inline int32_t KeyOf(const CodeIDDictionary& dict, const std::string& code) {
    return dict.Find(code).value_or(0);
}

// StateClassKey of class index c from the class tables; "" when c has no
// entry or its cover type has no code.
std::string ClassKeyOfIndex(int c);

// Class indexes by (stage code, cover code), built once from gStateClassParts
// and the cover-type code table; the first index wins as in a linear search.
class ClassFinder {
public:
    // Classes 1..last (clamped to the class tables).
    explicit ClassFinder(int last);
    // -1 when no class has these codes.
    int Find(const std::string& stage, const std::string& cover) const;

private:
    std::unordered_map<std::string, int> index_;
};

// Type indexes by code (exact text), from the code table and gTransTypeIndex.
class TypeFinder {
public:
    TypeFinder();
    // Raises error 9 naming the code when the project has no such type.
    int Index(const std::string& code, const char* where) const;
    // Internal number; -1 when none.
    int16_t Number(const std::string& code) const;

private:
    std::unordered_map<std::string, int16_t> number_;
};

// A stored value the load cannot do without or cannot take refuses the
// whole project (the number is not "invalid use of null", so no load step
// passes over it). where names the row as the user knows it, e.g.
// "The probabilistic pathway FIRE from class 1001 in region 'North'".
constexpr long kRefusedValue = db_err::InvalidArgument;
// Limits of what the load sizes from stored values.
constexpr int kMaxSimulations = 300, kMaxCells = 50000;
// Region numbers run 1..kMaxRegions (the initial-conditions tab holds no more).
constexpr int kMaxRegions = 100;
[[noreturn]] void RefuseStored(const std::string& where, const std::string& problem);
// v, refused when it is empty.
const DbValue& Required(const DbValue& v, const std::string& where, const std::string& field);
// The same for a field: under a project load the field's own reading
// refuses an empty value, naming its table and field.
inline Field Required(const Field& v, const std::string& where, const std::string& field) {
    if (!v.Strict()) Required(v.value(), where, field);
    return v;
}
// v as a whole number, refused when empty or outside lo..hi.
long Bounded(const DbValue& v, long lo, long hi, const std::string& where, const std::string& field);
// The field of the current row as a whole number, refused by its name
// (table, row, field) when it is no whole number from lo to hi.
long InRange(const Recordset& rs, int column, long lo, long hi);

// The defaults the load in progress has taken for stored values (see
// LoadDefaultsTaken), and one more of them.
std::vector<std::string>& LoadNotes();
void NoteDefault(const std::string& note);
// The changes the load in progress has made to what it read so that the
// project opens (see LoadChangesMade), and one more of them.
std::vector<std::string>& LoadChanges();
void NoteChange(const std::string& note);

// For every class index 1..480, its stored StateClassID (0 when none).
std::vector<int32_t> StoredClassKeys();

}  // namespace store_detail
