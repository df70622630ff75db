#pragma once
// Attributes of one kind (calculated, numeric, categorical, picture or text
// file) with their values and, for calculated attributes, their limits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attributes/CAttItems.h"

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

// A 3-D block of floats indexed (class 0..480, type 0..T, attribute 0..N).
struct AttrValuesArray {
    int32_t classes = 0, types = 0, attrs = 0;   // extents (upper bound + 1)
    std::vector<float> data;
    float operator()(int32_t c, int32_t y, int32_t a) const {
        return data[(static_cast<size_t>(c) * types + y) * attrs + a];
    }
    float& operator()(int32_t c, int32_t y, int32_t a) {
        return data[(static_cast<size_t>(c) * types + y) * attrs + a];
    }
};

// A 2-D block of floats indexed (attribute 0..N-1, column 0..2T-1); empty
// when there is no attribute or no limit.
struct AttrLimitsArray {
    int32_t rows = 0, cols = 0;
    std::vector<float> data;
    bool empty() const { return data.empty(); }
    float operator()(int32_t a, int32_t col) const {
        return data[static_cast<size_t>(a) * cols + col];
    }
    float& operator()(int32_t a, int32_t col) {
        return data[static_cast<size_t>(a) * cols + col];
    }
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

    // What a run takes of the calculated attributes. The forms with
    // arguments take the model's counts explicitly.
    AttrValuesArray ValuesArray(int32_t numTransTypes) const;
    int16_t TimestepCnt() const;
    AttrLimitsArray LimitsArray() const;
    std::vector<int16_t> TimestepsArray(int16_t firstLineStep, int16_t years) const;

    int32_t Save(int32_t projectID, clsDBEngine* db);
    int32_t Load(int32_t projectID, clsDBEngine* db);

private:
    KeyedCollection<CAttr> items_;
};
