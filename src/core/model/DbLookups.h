#pragma once
// Lookups that ask the open project database (gDB) for the keys of the open
// project's codes (gProjectID), and the code-to-key dictionaries that the
// project store rebuilds after writing the definitions.
//
// The class dictionary is keyed by StateClassKey(stage code, cover code), so
// two classes whose codes read alike ("1" + "2PP", "12" + "PP") never meet.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/clsDBEngine.h"
#include "core/model/CodeIDDictionary.h"

class IListControl;

// The rows of one query through gDB; every value is bound.
Recordset DbQuery(std::string sql, std::vector<DbValue> params = {});
// Runs one statement through gDB and returns the rows it changed.
long DbExecute(std::string sql, std::vector<DbValue> params = {});

// Map from a name to a code, both exact texts, in the order names were
// added; adding a name twice fails with error 457.
class CodeNameDictionary {
public:
    void Add(const std::string& name, const std::string& code);
    std::optional<std::string> Find(const std::string& name) const;
    size_t Count() const { return entries_.size(); }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// Kinds of BuildCodeIDDictionary and BuildCodeNameDictionary.
enum CodeKind : int16_t { ckTransType = 1, ckCoverType = 2, ckStage = 3, ckStateClass = 4 };

// Code -> key of the project's rows of one kind (1 types, 2 cover types,
// 3 stages as decimal text, 4 classes by StateClassKey). A code met twice
// fails with 457 and "You have specified the same code ...". Any other kind
// fails as a statement without text does.
CodeIDDictionary BuildCodeIDDictionary(int16_t Kind, int32_t ProjectID);
// Name (kind 1) or abbreviation (kinds 2, 3) -> code. A name met twice fails
// with 457 and "Duplicated code '...' was found in database.".
CodeNameDictionary BuildCodeNameDictionary(int16_t Kind, int32_t ProjectID);

void BuildTransTypeDictionary();
void BuildCoverTypeDictionary();
void BuildStageDictionary();
void BuildStateClassDictionary();
// Group code (decimal text) -> ProbabilisticTransitionGroupID.
void BuildGroupDictionary();

// Key of the project's group with this code; -1 when none.
int32_t GetGroupIDByCode(int16_t GroupNumber);
// Keys of the first class (lowest key) whose stage code followed by its
// cover code is Code. True when none matched (the arguments are unchanged).
bool GetStateClassIDs(const std::string& Code, int32_t& StateClassID, int32_t& StructuralStageID,
                      int32_t& CoverTypeID);
// Code := the class code of a class key of the project, "" when none.
// True when Code ends up "".
bool GetStateClassCodes(int32_t StateClassID, std::string& Code);
// Code := the code of a transition-type key of the project, "" when none.
// True when Code ends up "".
bool GetTransTypeByID(int32_t TypeID, std::string& Code);
// TypeID := the lowest key of the project's type with this code. True when
// there is none (TypeID unchanged).
bool GetTransTypeByCode(const std::string& Code, int32_t& TypeID);

// First column of the first row of Table whose Field equals Value; -1 when
// none. Table and Field are quoted as names, Value is bound.
int32_t LookupID(const std::string& Table, const std::string& Field, const std::string& Value);
// Empties List, runs Records again and adds one item per row: text from the
// field "Name", item data from the first field.
void FillListFromRecordset(Recordset& Records, IListControl& List);
