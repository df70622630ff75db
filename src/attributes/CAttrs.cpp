/*
 * Keeps each calculated attribute's text fields, its own change flag and its owned value and limit
 * collections, and a set of such attributes keyed by IdKey of each ID. Setters trim text and raise
 * the flag only when the trimmed text differs. Copy gives the new attributes fresh negative IDs
 * and marks them changed, while Clone keeps the source IDs. The set's change test asks every
 * attribute, which also asks its values and limits.
 */
#include "attributes/CAttrs.h"

#include "core/TrimBlanks.h"
#include "core/ErrorReport.h"

// Example: with name_ "Oak", setting " Oak " trims to "Oak", which equals the field, so modified_
// stays as it was.
void CAttr::SetText(std::string& field, const std::string& v) {
    std::string trimmed = TrimBlanks(v);
    if (trimmed != field) {
        field = std::move(trimmed);
        modified_ = true;
    }
}

CAttValues& CAttr::Values() const { return *ValuesPtr(); }
const std::shared_ptr<CAttValues>& CAttr::ValuesPtr() const {
    // Recreated here after the setter was given a null pointer, so the returned pointer is never
    // null.
    if (!values_) values_ = std::make_shared<CAttValues>();
    return values_;
}
CAttCalcLimits& CAttr::Limits() const { return *LimitsPtr(); }
const std::shared_ptr<CAttCalcLimits>& CAttr::LimitsPtr() const {
    if (!limits_) limits_ = std::make_shared<CAttCalcLimits>();
    return limits_;
}

bool CAttr::Modified() const {
    return modified_ || Limits().Modified() || Values().Modified();
}

// Fields as they stand: no setter, no trimming, no change test.
void CAttr::CopyFields(const CAttr& source) {
    id_ = source.id_;
    name_ = source.name_;
    units_ = source.units_;
    description_ = source.description_;
}

void CAttr::Copy(const CAttr& source) {
    CopyFields(source);
    Limits().Copy(&source.Limits());
    Values().Copy(&source.Values());
    modified_ = true;
}

void CAttr::Clone(const CAttr& source) {
    modified_ = source.Modified();
    CopyFields(source);
    Limits().Clone(&source.Limits());
    Values().Clone(&source.Values());
    modified_ = true;
}

int32_t CAttrs::MakeNew(const std::string& name, const std::string& units,
                        const std::string& description, bool sorted) {
    auto attr = std::make_shared<CAttr>();
    // With three attributes the new one gets ID -4 and key "-4"; if that key is already taken,
    // Insert throws and 0 is returned.
    attr->ID(-(Count() + 1));
    attr->Name(name);
    attr->Units(units);
    attr->Description(description);
    int32_t before = Count() + 1;
    if (sorted) {
        for (int32_t pos = 1; pos <= Count(); ++pos) {
            // Names compare as bytes, so case matters; the new attribute goes before the first
            // greater name, or at the end when there is none.
            if (Item(pos)->Name() > attr->Name()) {
                before = pos;
                break;
            }
        }
    }
    try {
        items_.Insert(before, attr, IdKey(attr->ID()));
    } catch (const KelvoError& e) {
        ShowError(e, "CAttrs", "MakeNew");
        return 0;
    }
    return attr->ID();
}

int32_t CAttrs::Add(Ptr attr) {
    if (!attr) throw KelvoError(attr_err::ObjectNotSet, "CAttrs", "Object variable not set");
    items_.Add(attr, IdKey(attr->ID()));
    return Count();
}

int32_t CAttrs::Copy(const CAttrs* source) {
    if (!source) return -1;
    // The snapshot is taken before Clear so that copying a set onto itself still has its
    // attributes to copy.
    std::vector<Ptr> from(source->begin(), source->end());
    Clear();
    try {
        int32_t i = 0;
        for (const Ptr& s : from) {
            auto attr = std::make_shared<CAttr>();
            attr->Copy(*s);
            attr->ID(-(++i));
            items_.Add(attr, IdKey(attr->ID()));
        }
    } catch (const KelvoError& e) {
        ShowError(e, "CAttrs", "Copy");
        // Attributes copied before the failure stay in the set.
        return -1;
    }
    return static_cast<int32_t>(from.size());
}

int32_t CAttrs::Clone(const CAttrs* source) {
    if (!source) return -1;
    std::vector<Ptr> from(source->begin(), source->end());
    Clear();
    try {
        for (const Ptr& s : from) {
            auto attr = std::make_shared<CAttr>();
            attr->Clone(*s);
            items_.Add(attr, IdKey(attr->ID()));
        }
    } catch (const KelvoError& e) {
        ShowError(e, "CAttrs", "Clone");
        return -1;
    }
    return static_cast<int32_t>(from.size());
}

bool CAttrs::Modified() const {
    for (const Ptr& a : items_)
        if (a->Modified()) return true;
    return false;
}

void CAttrs::Modified(bool v) {
    // Clears only each attribute's own flag; changed values or limits still make Modified() report
    // true.
    for (const Ptr& a : items_) a->Modified(v);
}
