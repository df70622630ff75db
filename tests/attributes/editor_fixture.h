#pragma once
// The attribute editors' model: four classes of the current pathway set
// with their cover types, stages and probabilistic pathways.
//   class 1: cover 1001 (PP), stage 1, pathways FIRE, FIRE
//   class 2: cover 1002 (GR), stage 12, pathway GRAZE
//   class 3: cover 1001 (PP), stage 2, no pathways
//   class 4: cover 1001 (PP), stage 1, pathway GRAZE
#include <memory>
#include <string>

#include "attributes/CAttrs.h"
#include "core/CSession.h"
#include "core/model/Model.h"

inline void MakeEditorModel() {
    ResetModel();
    ResetSession();
    Model& m = model();
    m.gCurPVT = 1;
    m.gNumClasses = 4;
    m.gClassCover.Redim(5, 480);
    m.gClassStage.Redim(5, 480);
    m.gClassPathCount.Redim(5, 480);
    m.gPathType.Redim(5, 480, 3);
    const int16_t covers[] = {0, 1001, 1002, 1001, 1001}, stages[] = {0, 1, 12, 2, 1};
    for (int c = 1; c <= 4; ++c) {
        m.gClassCover(1, c) = covers[c];
        m.gClassStage(1, c) = stages[c];
    }
    m.gClassPathCount(1, 1) = 2;
    m.gPathType(1, 1, 1) = 7001;
    m.gPathType(1, 1, 2) = 7001;
    m.gClassPathCount(1, 2) = 1;
    m.gPathType(1, 2, 1) = 7002;
    m.gClassPathCount(1, 4) = 1;
    m.gPathType(1, 4, 1) = 7002;
    if (m.gTransTypeIndex.UBound() < 7002) m.gTransTypeIndex.Redim(9999);
    m.gTransTypeIndex(7001) = 1;
    m.gTransTypeIndex(7002) = 2;
    m.gNumTransTypes = 2;
    m.gTransTypeNames.Redim(2);
    m.gTransTypeNames(1) = "Fire";
    m.gTransTypeNames(2) = "Graze";
    m.gStageAbbrevs(1) = "Seed";
    m.gStageAbbrevs(2) = "Pole";
    m.gStageAbbrevs(12) = "Old";
}

// An attribute with its values (class, type, value) and limits (min, max).
struct EdValue {
    int cls, type;
    double value;
    const char* text = "";
};
inline std::shared_ptr<CAttr> MakeAttr(int id, const std::string& name, std::initializer_list<EdValue> values,
                                       std::initializer_list<std::pair<double, double>> limits = {},
                                       const std::string& description = "") {
    auto a = std::make_shared<CAttr>();
    a->ID(id);
    a->Name(name);
    a->Units("t");
    a->Description(description);
    int vid = 0;
    for (const EdValue& v : values) {
        auto item = std::make_shared<CAttValue>();
        item->ID(++vid);
        item->StateClassID(v.cls);
        item->TransitionTypeID(v.type);
        item->value(v.value);
        item->Text(v.text);
        a->Values().Add(item);
    }
    int lid = 0;
    int16_t start = 0;
    for (const auto& [mn, mx] : limits) {
        auto l = std::make_shared<CAttCalcLimit>();
        l->ID(++lid);
        l->StepStart(start);
        l->StepEnd(static_cast<int16_t>(start + 10));
        start = static_cast<int16_t>(start + 11);
        l->Minimum(mn);
        l->Maximum(mx);
        a->Limits().Add(l);
    }
    return a;
}
