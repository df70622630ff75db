/*
 * Implements the open project held by gProject. The five attribute sets start as new objects and
 * are replaced only through Required, so none of them can become null. Modified combines the
 * project's own flag with those of some of the sets. Save and Load pass the project key to the
 * calculated set. GetAttrArrays flattens the four file-attribute sets into arrays indexed by k,
 * and GetRunAttributeArrays copies those arrays and the calculated set's arrays into the flat
 * vectors a run takes.
 */
#include "store/CProject.h"

#include "sim/CDetailedOutput.h"

#include "core/Startup.h"
#include "core/model/Model.h"
#include "platform/kelvo_error.h"

// The static is created empty on the first call; callers open or close a project by assigning
// through the returned reference.
std::shared_ptr<CProject>& gProject() {
    static std::shared_ptr<CProject> project;
    return project;
}

// The import log lives in the program folder whatever the project.
CProject::CProject() : detailedOutput_(std::make_shared<CDetailedOutput>()) {
    log_.FilePath((ProgramFolder() / "AttImport.log").string());
}

std::shared_ptr<CAttrs> CProject::Required(std::shared_ptr<CAttrs> v) {
    if (!v) throw KelvoError(91, "CProject", "Object variable or With block variable not set");
    return v;
}

bool CProject::AttrModified() const {
    return attrNumerics_->Modified() || attrCategoricals_->Modified() ||
           attrPictures_->Modified() || attrText_->Modified();
}

void CProject::AttrModified(bool v) {
    attrNumerics_->Modified(v);
    attrCategoricals_->Modified(v);
    attrPictures_->Modified(v);
    attrText_->Modified(v);
}

// A change only among picture or text-file attributes shows in AttrModified but not here.
bool CProject::Modified() const {
    return modified_ || attCalcs_->Modified() || attrNumerics_->Modified() ||
           attrCategoricals_->Modified();
}

void CProject::ID(int32_t v) {
    if (v != id_) {
        id_ = v;
        modified_ = true;
    }
}

// The stored flag is cleared whatever attCalcs_->Save returns, while the sets' own flags are left
// as they are.
int32_t CProject::Save(clsDBEngine* db) {
    if (!db) return -1;
    const int32_t result = attCalcs_->Save(id_, db);
    modified_ = false;
    return result;
}

int32_t CProject::Load(clsDBEngine* db) {
    if (!db) return -1;
    const int32_t result = attCalcs_->Load(id_, db);
    modified_ = false;
    return result;
}

void CProject::GetAttrArrays(int16_t& maxIndex, MArray<int32_t, 1>& kinds,
                             MArray<std::string, 1>& names, MArray<std::string, 1>& units,
                             MArray<Variant, 2>& classValues, MArray<std::string, 2>& categories,
                             MArray<std::string, 3>& textFiles) const {
    enum Kind { Categorical = 0, Numeric = 1, TextFile = 2, PictureFile = 3 };
    const std::pair<const CAttrs*, Kind> sets[] = {{attrCategoricals_.get(), Categorical},
                                                   {attrNumerics_.get(), Numeric},
                                                   {attrText_.get(), TextFile},
                                                   {attrPictures_.get(), PictureFile}};
    // Example: 3 categorical and 2 numeric attributes give total 5, so maxIndex is 4 and the
    // arrays run over k = 0..4.
    int32_t total = 0;
    for (const auto& s : sets) total += s.first->Count();
    if (total == 0) {
        maxIndex = -1;
        return;
    }
    // maxIndex is 16-bit, so a total above 32767 cannot be indexed.
    if (total > INT16_MAX) throw KelvoError(kelvo_err::Overflow, "CProject", "Overflow");
    maxIndex = static_cast<int16_t>(total - 1);
    const int types = model().gNumTransTypes;
    kinds.Redim(maxIndex);
    names.Redim(maxIndex);
    units.Redim(maxIndex);
    classValues.Redim(MaxClassSlots, maxIndex);
    categories.Redim(MaxClassSlots, maxIndex);
    // The middle dimension is sized types + 3, but this method writes only index 1.
    textFiles.Redim(MaxClassSlots, types + 3, maxIndex);

    // k runs on across the sets in the order of sets. With 3 categorical attributes, the first
    // numeric one gets k = 3.
    int k = 0;
    for (const auto& [set, kind] : sets) {
        for (const auto& attr : *set) {
            kinds(k) = kind;
            names(k) = attr->Name();
            units(k) = attr->Units();
            for (const auto& v : attr->Values()) {
                // The value's state-class ID is the first index, so it must lie within the
                // MaxClassSlots dimension.
                const int32_t c = v->StateClassID();
                switch (kind) {
                case Numeric: classValues.at(c, k) = Variant(v->value()).toText(); break;
                case TextFile:
                    // The writer offers the first file name it finds here.
                    classValues.at(c, k) = v->Text();
                    textFiles.at(c, 1, k) = v->Text();
                    break;
                default: classValues.at(c, k) = v->Text(); break;
                }
            }
            // Distinct values fill categories from j = 0 upward, so their count must fit the
            // MaxClassSlots dimension.
            if (kind == Categorical) {
                int j = 0;
                for (const std::string& cat : attr->Values().GetDistinctValues())
                    categories.at(j++, k) = cat;
            }
            ++k;
        }
    }
}

sim::RunAttributeArrays GetRunAttributeArrays(const CProject& project) {
    sim::RunAttributeArrays a;
    const CAttrs& calcs = *project.AttCalcs();
    // Without calculated attributes these fields keep their defaults.
    if (calcs.Count() > 0) {
        a.attCalcCount = calcs.Count();
        const MArray<float, 3> values = calcs.ValuesArray();
        a.values.assign(values.begin(), values.end());
        // valueTypes and valueAttrs are upper bounds, while limitCols is a count. For example,
        // UBound(2) = 4 gives limitCols 5, and empty limits give 0.
        a.valueTypes = values.UBound(2);
        a.valueAttrs = values.UBound(3);
        const MArray<float, 2> limits = calcs.LimitsArray();
        a.limits.assign(limits.begin(), limits.end());
        a.limitCols = limits.Empty() ? 0 : limits.UBound(2) + 1;
        const MArray<int16_t, 1> steps = calcs.TimestepsArray();
        a.timesteps.assign(steps.begin(), steps.end());
        a.timestepCnt = calcs.TimestepCnt();
    }
    MArray<int32_t, 1> kinds;
    MArray<std::string, 1> names, units;
    MArray<Variant, 2> classValues;
    MArray<std::string, 2> categories;
    MArray<std::string, 3> textFiles;
    project.GetAttrArrays(a.attrMaxIndex, kinds, names, units, classValues, categories, textFiles);
    // At -1 GetAttrArrays redimensioned nothing, so the file-attribute vectors stay empty.
    if (a.attrMaxIndex >= 0) {
        a.kinds.assign(kinds.begin(), kinds.end());
        a.names.assign(names.begin(), names.end());
        a.units.assign(units.begin(), units.end());
        a.classValues.assign(classValues.begin(), classValues.end());
        a.classText.assign(categories.begin(), categories.end());
        // The row count of categories is its first upper bound plus 1.
        a.classTextRows = categories.UBound(1) + 1;
        a.transValues.assign(textFiles.begin(), textFiles.end());
    }
    return a;
}
