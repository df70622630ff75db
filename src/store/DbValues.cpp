/*
 * Converts single values between database fields and model variants and prepares numbers and texts
 * for storage; each function stands alone and keeps no state.
 */
#include "store/DbValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/SharedRoutines.h"

Variant ToVariant(const DbValue& v) {
    switch (v.kind()) {
    case DbValue::Kind::Empty: return Variant();
    case DbValue::Kind::Null: return Variant::Null();
    case DbValue::Kind::Integer:
    case DbValue::Kind::Real: return Variant(v.AsDouble());
    case DbValue::Kind::Text: return Variant(v.AsText());
    }
    return Variant();
}

DbValue ToDbValue(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Empty: return DbValue();
    case Variant::Kind::Null: return DbValue::Null();
    case Variant::Kind::Number: {
        const double d = v.number();
        // A whole number under 9.0e15 in magnitude is stored as an integer: 3.0 becomes 3, while
        // 2.5 and 1e16 stay reals.
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return DbValue(static_cast<int64_t>(d));
        return DbValue(d);
    }
    case Variant::Kind::Text: return DbValue(v.text());
    }
    return DbValue();
}

double SingleForDb(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    // Seven digits as before where they give the same single back; up to
    // nine (always enough) where they do not, e.g. 1/3.
    double d = static_cast<double>(v);
    // The first digit count whose text reads back as the same single is kept; for 1/3, seven
    // digits give another single and eight give 0.33333334.
    for (int digits = 7; digits <= 9; ++digits) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        d = std::strtod(buf, nullptr);
        if (static_cast<float>(d) == v) break;
    }
    return d;
}

std::string TrimmedText(const DbValue& v) {
    if (v.IsNull()) return {};
    return NzTrim(std::optional<std::string>(v.AsText()), "");
}

std::string LeftChars(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    // Each step passes one lead byte, then any continuation bytes (10xxxxxx); for "né!" and n = 2
    // the cut falls after both bytes of é.
    for (std::size_t count = 0; i < s.size() && count < n; ++count) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return s.substr(0, i);
}
