/*
 * Defines the out-of-line parts of the attribute items and their collections: copying fields
 * between items, inserting new items, removing values by state class or transition type, listing
 * distinct texts and placing calculation limits in step order. Each new item gets its ID from
 * NextTempId, which also raises the new-item count, and is inserted through InsertNew, which takes
 * that count back if the insert fails.
 */
#include "attributes/CAttItems.h"

#include <unordered_set>

#include "core/ErrorReport.h"

void CAttValue::Copy(const CAttValue& source) {
    id_ = source.id_;
    stateClassID_ = source.stateClassID_;
    transitionTypeID_ = source.transitionTypeID_;
    value_ = source.value_;
    text_ = source.text_;
    descriptorFile_ = source.descriptorFile_;
    // A copy always counts as changed, whatever the source's flag was.
    modified_ = true;
}

void CAttCalcLimit::CopyFields(const CAttCalcLimit& source) {
    id_ = source.id_;
    stepStart_ = source.stepStart_;
    stepEnd_ = source.stepEnd_;
    minimum_ = source.minimum_;
    maximum_ = source.maximum_;
}

void CAttCalcLimit::Copy(const CAttCalcLimit& source) {
    CopyFields(source);
    modified_ = true;
}

void CAttCalcLimit::Clone(const CAttCalcLimit& source) {
    // The source's flag is taken before the fields; CopyFields leaves modified_ alone, so the
    // clone ends with the source's state.
    modified_ = source.modified_;
    CopyFields(source);
}

template <class T>
int32_t CAttItemCollection<T>::InsertNew(Ptr item, int32_t before) {
    try {
        items_.Insert(before, item, IdKey(item->ID()));
    } catch (const KelvoError& e) {
        // Only the count is taken back; lastTempId_ stays lowered, so the failed ID is never
        // handed out again.
        --newCount_;
        ShowError(e, className_, "MakeNew");
        return 0;
    }
    return item->ID();
}

// InsertNew is defined in this file, so both collection types are instantiated here.
template class CAttItemCollection<CAttValue>;
template class CAttItemCollection<CAttCalcLimit>;

int32_t CAttValues::MakeNew(int32_t stateClassID, int32_t transitionTypeID, double value) {
    auto item = std::make_shared<CAttValue>();
    item->ID(NextTempId());
    item->StateClassID(stateClassID);
    item->TransitionTypeID(transitionTypeID);
    item->value(value);
    return InsertNew(std::move(item), Count() + 1);
}

template <class Pred>
int32_t CAttValues::RemoveWhere(Pred pred) {
    int32_t removed = 0;
    // Walks from the end so that removing at pos leaves the positions still to visit unchanged;
    // each removed value goes to the removed list through RemoveAtPos.
    for (int32_t pos = Count(); pos >= 1; --pos) {
        if (pred(*Item(pos))) {
            RemoveAtPos(pos);
            ++removed;
        }
    }
    return removed;
}

int32_t CAttValues::StateClassDeleted(int32_t stateClassID) {
    return RemoveWhere([&](const CAttValue& v) { return v.StateClassID() == stateClassID; });
}

int32_t CAttValues::TransitionTypeDeleted(int32_t transitionTypeID) {
    return RemoveWhere([&](const CAttValue& v) { return v.TransitionTypeID() == transitionTypeID; });
}

std::vector<std::string> CAttValues::GetDistinctValues() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    // The first value with a given text sets its place; later duplicates are skipped, and an empty
    // text counts as one distinct value.
    for (const auto& v : *this)
        if (seen.insert(v->Text()).second) out.push_back(v->Text());
    return out;
}

int32_t CAttCalcLimits::MakeNew(int16_t stepStart, int16_t stepEnd, double minimum,
                                double maximum) {
    auto item = std::make_shared<CAttCalcLimit>();
    item->ID(NextTempId());
    item->StepStart(stepStart);
    item->StepEnd(stepEnd);
    item->Minimum(minimum);
    item->Maximum(maximum);
    int32_t before = Count() + 1;
    // The new limit goes before the first limit whose start exceeds its end, or at the end if none
    // does: with starts 1, 10 and 20 and a new limit ending at 15, it goes in at position 3.
    for (int32_t pos = 1; pos <= Count(); ++pos) {
        if (Item(pos)->StepStart() > stepEnd) {
            before = pos;
            break;
        }
    }
    return InsertNew(std::move(item), before);
}
