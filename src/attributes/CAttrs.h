#pragma once
// Attributes of one kind (calculated, numeric, categorical, picture or text
// file) with their values and, for calculated attributes, their limits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attributes/CAttItems.h"
#include "core/model/MArray.h"

class CAttr : public CAttItem {
public:
    void Copy(const CAttr& source);
    void Clone(const CAttr& source);

    // Own flag, or any change among the values or limits.
    bool Modified() const;
    void Modified(bool v) { modified_ = v; }

    const std::string& Name() const { return name_; }
    void Name(const std::string& v) { SetText(name_, v); }
    const std::string& Units() const { return units_; }
    void Units(const std::string& v) { SetText(units_, v); }
    const std::string& Description() const { return description_; }
    void Description(const std::string& v) { SetText(description_, v); }

    // The owned collections, made empty when there is none.
    CAttValues& Values() const;
    const std::shared_ptr<CAttValues>& ValuesPtr() const;
    void Values(std::shared_ptr<CAttValues> v) { values_ = std::move(v); }
    CAttCalcLimits& Limits() const;
    const std::shared_ptr<CAttCalcLimits>& LimitsPtr() const;
    void Limits(std::shared_ptr<CAttCalcLimits> v) { limits_ = std::move(v); }

private:
    void CopyFields(const CAttr& source);
    void SetText(std::string& field, const std::string& v);

    std::string name_;
    std::string description_;
    std::string units_;
    mutable std::shared_ptr<CAttCalcLimits> limits_ = std::make_shared<CAttCalcLimits>();
    mutable std::shared_ptr<CAttValues> values_ = std::make_shared<CAttValues>();
};

class CAttrs {
public:
    using Ptr = std::shared_ptr<CAttr>;
    using const_iterator = KeyedCollection<CAttr>::const_iterator;

    CAttrs() { items_.SetSource("CAttrs"); }

    // New attribute with ID -(Count + 1); returns the ID, 0 on failure.
    int32_t MakeNew(const std::string& name, const std::string& units,
                    const std::string& description, bool sorted = false);
    int32_t Add(Ptr attr);
    const Ptr& Item(int32_t pos) const { return items_.Item(pos); }
    const Ptr& Item(const std::string& key) const { return items_.Item(key); }
    int32_t Count() const { return items_.Count(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    void Clear() { items_.Clear(); }

    int32_t Copy(const CAttrs* source);
    int32_t Clone(const CAttrs* source);

    bool Modified() const;
    void Modified(bool v);

    // What a run takes of the calculated attributes, built afresh on each
    // call. Values by (class 0..480, type 0..T, attribute 0..Count).
    MArray<float, 3> ValuesArray() const;
    // The most limits any attribute has.
    int16_t TimestepCnt() const;
    // (attribute 0..Count-1, 2j minimum | 2j+1 maximum of limit j+1); -1
    // where there is none; no elements without attributes or limits.
    MArray<float, 2> LimitsArray() const;
    // The interval boundaries: first timestep, then the last timestep of
    // every interval; (first line-graph timestep, run length) without limits.
    MArray<int16_t, 1> TimestepsArray() const;

    int32_t Save(int32_t projectID, clsDBEngine* db);
    int32_t Load(int32_t projectID, clsDBEngine* db);

private:
    KeyedCollection<CAttr> items_;
};
