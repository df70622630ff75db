// The plain arrays a run takes of the calculated attributes.
#include <algorithm>

#include "attributes/CAttrs.h"
#include "core/model/Model.h"
#include "core/model/RunSettings.h"

namespace {
int16_t ToInt16(int32_t v) {
    if (v < INT16_MIN || v > INT16_MAX) throw KelvoError(kelvo_err::Overflow, "CAttrs", "Overflow");
    return static_cast<int16_t>(v);
}
}  // namespace

MArray<float, 3> CAttrs::ValuesArray() const {
    MArray<float, 3> out(MaxClassSlots, model().gNumTransTypes, Count());
    int32_t a = 0;
    for (const Ptr& attr : items_) {
        for (const auto& v : attr->Values())
            out.at(ToInt16(v->StateClassID()), ToInt16(v->TransitionTypeID()), a) =
                static_cast<float>(v->value());
        ++a;
    }
    return out;
}

int16_t CAttrs::TimestepCnt() const {
    int32_t most = 0;
    for (const Ptr& attr : items_) most = std::max(most, attr->Limits().Count());
    return ToInt16(most);
}

MArray<float, 2> CAttrs::LimitsArray() const {
    MArray<float, 2> out;
    const int32_t n = Count();
    const int32_t t = TimestepCnt();
    if (n < 1 || t < 1) return out;
    out.Redim(n - 1, 2 * t - 1);
    out.Fill(-1.0f);
    int32_t a = 0;
    for (const Ptr& attr : items_) {
        int32_t j = 0;
        for (const auto& lim : attr->Limits()) {
            out(a, 2 * j) = static_cast<float>(lim->Minimum());
            out(a, 2 * j + 1) = static_cast<float>(lim->Maximum());
            ++j;
        }
        ++a;
    }
    return out;
}

MArray<int16_t, 1> CAttrs::TimestepsArray() const {
    // The intervals come from the first attribute; should another attribute
    // hold more limits than the first, its limits give the boundaries, so a
    // run never looks for an interval the array does not hold.
    const CAttr* source = nullptr;
    const int32_t most = TimestepCnt();
    for (const Ptr& attr : items_) {
        if (attr->Limits().Count() == most) {
            source = attr.get();
            break;
        }
    }
    if (!source || most < 1) {
        MArray<int16_t, 1> out(1);
        out(0) = model().gLineGraphRange(0);
        out(1) = runSettings().gYears;
        return out;
    }
    const CAttCalcLimits& limits = source->Limits();
    const int32_t n = limits.Count();
    MArray<int16_t, 1> out(n);
    out(0) = limits.Item(1)->StepStart();
    for (int32_t j = 1; j <= n - 1; ++j)
        out(j) = ToInt16(static_cast<int32_t>(limits.Item(j + 1)->StepStart()) - 1);
    out(n) = limits.Item(n)->StepEnd();
    return out;
}
