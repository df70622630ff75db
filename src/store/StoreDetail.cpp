/*
 * Gives the table savers and loaders their shared checks and lookups: refusals of stored values,
 * raised with kRefusedValue under the source LoadProjectFromDB; whole-number range checks; two
 * note lists filled while a load runs; and maps from codes to class indexes, type numbers and
 * stored class keys, built from the model's tables at construction.
 */
#include "store/StoreDetail.h"

#include <algorithm>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"

namespace store_detail {

void RefuseStored(const std::string& where, const std::string& problem) {
    throw KelvoError(kRefusedValue, "LoadProjectFromDB", where + " " + problem);
}

const DbValue& Required(const DbValue& v, const std::string& where, const std::string& field) {
    // With where "Row X" and field "Name", the refusal reads "Row X has no Name.".
    if (v.IsNull()) RefuseStored(where, "has no " + field + ".");
    return v;
}

namespace {

std::string WholeFromTo(long lo, long hi) {
    return "it must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ".";
}

}  // namespace

long Bounded(const DbValue& v, long lo, long hi, const std::string& where, const std::string& field) {
    double x = 0;
    try {
        x = Required(v, where, field).AsDouble();
    } catch (const KelvoError& e) {
        // A refusal from Required passes on unchanged; any other reading failure becomes a refusal
        // quoting the stored text.
        if (e.number == kRefusedValue) throw;
        RefuseStored(where, "has " + field + " '" + v.AsText() + "'; " + WholeFromTo(lo, hi));
    }
    // NaN fails the range test because its comparisons are false; 2.5 within 1..100 fails the
    // whole-number test.
    if (!(x >= lo && x <= hi) || x != static_cast<double>(static_cast<long>(x)))
        RefuseStored(where, "has " + field + " " + v.AsText() + "; " + WholeFromTo(lo, hi));
    return static_cast<long>(x);
}

long InRange(const Recordset& rs, int column, long lo, long hi) {
    // Unlike Bounded, a failure of AsDouble itself is raised as it is, not turned into a refusal.
    const double x = rs.Fields(column).AsDouble();
    if (!(x >= lo && x <= hi) || x != static_cast<double>(static_cast<long>(x)))
        RefuseStored(rs.NameOf(column), "holds " + rs.Raw(column).AsText() + "; " + WholeFromTo(lo, hi));
    return static_cast<long>(x);
}

std::vector<std::string>& LoadNotes() {
    // Kept for the whole process; nothing here empties it.
    static std::vector<std::string> notes;
    return notes;
}

void NoteDefault(const std::string& note) { LoadNotes().push_back(note); }

std::vector<std::string>& LoadChanges() {
    static std::vector<std::string> changes;
    return changes;
}

void NoteChange(const std::string& note) { LoadChanges().push_back(note); }

std::string ClassKeyOfIndex(int c) {
    const auto& parts = model().gStateClassParts;
    if (c < 1 || c > parts.UBound(2)) return {};
    const std::string cover = GetCoverTypeCode(parts(1, c));
    if (cover.empty()) return {};
    return StateClassKey(parts(2, c), cover);
}

ClassFinder::ClassFinder(int last) {
    const Model& m = model();
    last = std::min(last, m.gStateClassParts.UBound(2));
    std::unordered_map<int16_t, std::string> coverCode;
    for (int i = 1; i <= m.gCoverTypeCodes.UBound(2); ++i) {
        const int16_t number = static_cast<int16_t>(m.gCoverTypeCodes(1, i).toNumber());
        coverCode.emplace(number, m.gCoverTypeCodes(0, i).toText());
    }
    for (int c = 1; c <= last; ++c) {
        auto it = coverCode.find(m.gStateClassParts(1, c));
        if (it == coverCode.end()) continue;
        // A duplicate key keeps the first class, since emplace does not overwrite. A class whose
        // cover number has no code is left out.
        index_.emplace(StateClassKey(m.gStateClassParts(2, c), it->second), c);
    }
}

int ClassFinder::Find(const std::string& stage, const std::string& cover) const {
    auto it = index_.find(StateClassKey(stage, cover));
    return it == index_.end() ? -1 : it->second;
}

TypeFinder::TypeFinder() {
    const Model& m = model();
    // Only the first gNumTransTypes codes are taken, and a repeated code keeps its first number.
    const int last = std::min<int>(m.gNumTransTypes, m.gTransTypeCodes.UBound(2));
    for (int i = 1; i <= last; ++i)
        number_.emplace(m.gTransTypeCodes(0, i).toText(), static_cast<int16_t>(m.gTransTypeCodes(1, i).toNumber()));
}

int16_t TypeFinder::Number(const std::string& code) const {
    auto it = number_.find(code);
    return it == number_.end() ? int16_t(-1) : it->second;
}

int TypeFinder::Index(const std::string& code, const char* where) const {
    const Model& m = model();
    const int16_t number = Number(code);
    // An unknown code (-1) or a number outside gTransTypeIndex gives 0, and so the error.
    const int t = m.gTransTypeIndex.InRange(number) ? m.gTransTypeIndex(number) : 0;
    if (t < 1)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, where,
                         "The transition type code '" + code + "' is not one of the project's transition types.");
    return t;
}

std::vector<int32_t> StoredClassKeys() {
    const Model& m = model();
    // The vector is indexed by class index directly; slot 0 and classes past the tables stay 0.
    std::vector<int32_t> keys(MaxClassSlots + 1, 0);
    const int last = std::min(MaxClassSlots, m.gStateClassParts.UBound(2));
    for (int c = 1; c <= last; ++c) {
        const std::string key = ClassKeyOfIndex(c);
        if (!key.empty()) keys[c] = KeyOf(m.gStateClassIDDict, key);
    }
    return keys;
}

}  // namespace store_detail
