/*
 * Turns variants into numbers and text: a text must read entirely as a finite number, and a number
 * prints in the shortest form that reads back unchanged.
 */
#include "core/model/Variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/kelvo_error.h"

namespace {
// Trims spaces and tabs at both ends, then needs strtod to use every remaining character: " 2.5\t"
// gives 2.5, while "2.5x", "" and out-of-range values fail.
bool ParseNumber(const std::string& s, double& out) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    if (a == b) return false;
    std::string t = s.substr(a, b - a);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

double Variant::toNumber() const {
    switch (v_.index()) {
    case 0: return 0.0;
    case 2: return std::get<2>(v_);
    case 3: {
        double v;
        if (ParseNumber(std::get<3>(v_), v)) return v;
        break;
    }
    default: break;
    }
    // Null (index 1) and unparsable text both end here.
    throw KelvoError(kelvo_err::TypeMismatch, "Variant", "Type mismatch");
}

std::string Variant::toText() const {
    switch (v_.index()) {
    case 2: {
        double d = std::get<2>(v_);
        if (d == 0) return "0";
        char buf[400];
        // Whole numbers below 1e15 skip the loop: 1000 prints as "1000", not "1e+03".
        if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            std::snprintf(buf, sizeof buf, "%.0f", d);
            return buf;
        }
        // Shortest text that reads back as the same double.
        for (int prec = 1; prec <= 17; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*g", prec, d);
            if (std::strtod(buf, nullptr) == d) break;
        }
        return buf;
    }
    case 3: return std::get<3>(v_);
    default: return {};
    }
}

const std::string& Variant::text() const {
    static const std::string kEmpty;
    return isText() ? std::get<3>(v_) : kEmpty;
}
