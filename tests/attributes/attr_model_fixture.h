#pragma once
// A small model for the attribute tests: three state classes and two
// transition types in use, plus a type code the model lists but does not
// index (as a code read from a file that no pathway uses).
//   class 1: stage 1,  cover PP  (code "1PP")
//   class 2: stage 12, cover GR  (code "12GR")
//   class 3: stage 2,  cover PP  (code "2PP")
//   type 1: FIRE (number 1000), type 2: GRAZE (1001); WIND (1002) unindexed
#include <string>

#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"

struct AttrModelClass {
    int16_t stage;
    const char* cover;
};
inline constexpr AttrModelClass kAttrModelClasses[] = {{1, "PP"}, {12, "GR"}, {2, "PP"}};

inline void MakeAttrModel() {
    ResetModel();
    ResetRunSettings();
    Model& m = model();
    const int16_t pp = AddCoverTypeCode("PP");
    const int16_t gr = AddCoverTypeCode("GR");
    m.gCoverTypeIndex(CoverTypeCountSlot) = 2;
    m.gCoverTypeIndex(pp) = 1;
    m.gCoverTypeIndex(gr) = 2;
    int16_t idx = 0;
    for (const AttrModelClass& c : kAttrModelClasses) {
        ++idx;
        const int16_t number = SetClassDictEntry(StateClassCode(c.stage, c.cover), idx);
        SetClassParts(number, std::string(c.cover) == "PP" ? pp : gr, c.stage, idx);
    }
    m.gNumClasses = idx;
    const int16_t fire = AddTransTypeCode("FIRE");
    const int16_t graze = AddTransTypeCode("GRAZE");
    AddTransTypeCode("WIND");
    m.gNumTransTypes = 3;
    m.gTypeCodeByIndex.Redim(3);
    m.gTypeCodeByIndex(1) = fire;
    m.gTypeCodeByIndex(2) = graze;
    m.gTransTypeIndex(fire) = 1;
    m.gTransTypeIndex(graze) = 2;
    m.gDefinitionFiles(1) = "DISTCODE.TXT";
}
