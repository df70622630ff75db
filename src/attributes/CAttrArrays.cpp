// The plain arrays a run takes of the calculated attributes.
#include <algorithm>

#include "attributes/CAttrs.h"

namespace {
constexpr int32_t kMaxClassIndex = 480;

int16_t ToInt16(int32_t v) {
    if (v < INT16_MIN || v > INT16_MAX) throw KelvoError(kelvo_err::Overflow, "CAttrs", "Overflow");
    return static_cast<int16_t>(v);
}
}  // namespace

AttrValuesArray CAttrs::ValuesArray(int32_t numTransTypes) const {
    const int32_t n = Count();
    AttrValuesArray out;
    out.classes = kMaxClassIndex + 1;
    out.types = numTransTypes + 1;
    out.attrs = n + 1;
    out.data.assign(static_cast<size_t>(out.classes) * out.types * out.attrs, 0.0f);
    int32_t a = 0;
    for (const Ptr& attr : items_) {
        for (const auto& v : attr->Values()) {
            const int16_t c = ToInt16(v->StateClassID());
            const int16_t y = ToInt16(v->TransitionTypeID());
            if (c < 0 || c > kMaxClassIndex || y < 0 || y > numTransTypes)
                throw KelvoError(kelvo_err::SubscriptOutOfRange, "CAttrs",
                                 "Subscript out of range");
            out(c, y, a) = static_cast<float>(v->value());
        }
        ++a;
    }
    return out;
}

int16_t CAttrs::TimestepCnt() const {
    int32_t most = 0;
    for (const Ptr& attr : items_) most = std::max(most, attr->Limits().Count());
    return ToInt16(most);
}

AttrLimitsArray CAttrs::LimitsArray() const {
    AttrLimitsArray out;
    const int32_t n = Count();
    const int32_t t = TimestepCnt();
    if (n < 1 || t < 1) return out;
    out.rows = n;
    out.cols = 2 * t;
    out.data.assign(static_cast<size_t>(out.rows) * out.cols, -1.0f);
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

std::vector<int16_t> CAttrs::TimestepsArray(int16_t firstLineStep, int16_t years) const {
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
    if (!source || most < 1) return {firstLineStep, years};
    const CAttCalcLimits& limits = source->Limits();
    const int32_t n = limits.Count();
    std::vector<int16_t> out(static_cast<size_t>(n) + 1);
    out[0] = limits.Item(1)->StepStart();
    for (int32_t j = 1; j <= n - 1; ++j)
        out[j] = ToInt16(static_cast<int32_t>(limits.Item(j + 1)->StepStart()) - 1);
    out[n] = limits.Item(n)->StepEnd();
    return out;
}
