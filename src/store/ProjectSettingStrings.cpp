/*
 * Converts six model arrays to and from the one-line texts that store them: mode 2 builds the
 * text, any other mode fills the arrays. The comma-separated decoders consume the caller's string
 * through TakeItem and parse each item with ItemToI16, which fails with a type mismatch.
 * ConvertGraphTimesteps alone reads its numbers through NextToken and textio::Val.
 */
#include "store/ProjectSettingStrings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/model/Model.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace {

const char* const kSource = "ProjectSettingStrings";

// Only spaces are trimmed, not tabs; a text of nothing but spaces gives the empty text.
std::string TrimBlanks(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

int16_t RoundToI16(double v) { return textio::CInt(v); }

// An item that must be a number written in text (blanks around allowed).
int16_t ItemToI16(const std::string& item) {
    // Spaces and tabs are trimmed. An empty item fails, and so does text that strtod stops short
    // of ("12a", "1 2"), an out-of-range value, or infinity or NaN; " 12 " gives 12.
    size_t a = item.find_first_not_of(" \t");
    size_t b = item.find_last_not_of(" \t");
    if (a == std::string::npos) throw KelvoError(kelvo_err::TypeMismatch, kSource, "Type mismatch");
    const std::string t = item.substr(a, b - a + 1);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v))
        throw KelvoError(kelvo_err::TypeMismatch, kSource, "Type mismatch");
    return RoundToI16(v);
}

// Takes the item before the first comma off s; the rest, trimmed, stays in
// s. Returns false (s unchanged) when no comma is left.
bool TakeItem(std::string& s, std::string& item) {
    // The item keeps its blanks for ItemToI16 to trim: "1 , 2,3" gives "1 " and leaves "2,3" in s.
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    item = s.substr(0, comma);
    s = TrimBlanks(s.substr(comma + 1));
    return true;
}

// All items of s at commas, the last one being what is left; s keeps it.
std::vector<std::string> TakeAllItems(std::string& s) {
    // An empty s still gives one empty item, and "1," ends in an empty item, which ItemToI16
    // refuses.
    std::vector<std::string> items;
    std::string item;
    while (TakeItem(s, item)) items.push_back(item);
    items.push_back(s);
    return items;
}

std::string Join(const MArray<I16, 1>& a, int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) {
        if (i > first) s += ',';
        s += std::to_string(a(i));
    }
    return s;
}

}  // namespace

void ConvertTransTypeFlags(std::string& s, int16_t n, int16_t mode) {
    auto& flags = model().gDisabledTransGroups;
    if (mode == 2) {
        s.clear();
        for (int k = 3; k <= flags.UBound(1); ++k) s += flags(k) == 1 ? 'T' : 'F';
        return;
    }
    const int count = n < 0 ? 0 : n;
    flags.Redim(count + 2);
    // Padding changes the caller's text ("T" with n 3 becomes "TFF"). Characters past n are
    // ignored, and any character but 'T' gives 0.
    if (static_cast<int>(s.size()) < count) s.append(count - s.size(), 'F');
    for (int k = 1; k <= count; ++k) flags(k + 2) = s[k - 1] == 'T' ? 1 : 0;
}

void ConvertGraphOptionFlags(std::string& s, int16_t mode) {
    auto& opts = model().gGraphOptions;
    if (mode == 2) {
        s.clear();
        for (int i = 0; i <= 8; ++i) s += opts(i) ? 'T' : 'F';
        return;
    }
    // Slots past the end of a short text are false; characters after the ninth are ignored.
    for (int i = 0; i <= 8; ++i) opts(i) = static_cast<size_t>(i) < s.size() && s[i] == 'T';
}

void ConvertRegionSequence(std::string& s, int16_t mode) {
    auto& seq = model().gRegionSequence;
    if (mode == 2) {
        const int n = std::max(seq.UBound(2), 0);
        s = std::to_string(n);
        for (int i = 1; i <= n; ++i) s += ',' + std::to_string(seq(1, i)) + ',' + std::to_string(seq(2, i));
        return;
    }
    std::vector<std::string> items = TakeAllItems(s);
    std::vector<int16_t> values;
    values.reserve(items.size());
    for (const auto& it : items) values.push_back(ItemToI16(it));
    const int n = values[0];
    const int c = static_cast<int>(values.size());
    // Accepted are "0" alone, or a count n >= 1 followed by 2 to 2n items. "2,1,50,2" passes;
    // "0,5" and "1,1,50,2" fail with error 9.
    const bool ok = (c == 1 && n == 0) || (c >= 3 && n >= 1 && c <= 2 * n + 1);
    if (!ok) throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource, "Subscript out of range");
    // Missing items become 0, so in "2,1,50,2" the second region gets 0 timesteps.
    values.resize(2 * static_cast<size_t>(n) + 2, 0);
    seq.Redim(2, n);
    for (int j = 1; j <= n; ++j) {
        seq(1, j) = values[2 * j - 1];
        seq(2, j) = values[2 * j];
    }
}

void ConvertMultOptions(std::string& s, int16_t mode) {
    auto& opts = model().gMultOptions;
    if (mode == 2) {
        s = Join(opts, 0, opts.UBound(1));
        return;
    }
    std::vector<std::string> items = TakeAllItems(s);
    if (static_cast<int>(items.size()) > opts.UBound(1) + 1)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource, "Subscript out of range");
    // Every item is parsed before any slot is written, so a failure leaves gMultOptions as it was.
    // With fewer items than slots, the later slots keep their values.
    std::vector<int16_t> values;
    for (const auto& it : items) values.push_back(ItemToI16(it));
    for (size_t i = 0; i < values.size(); ++i) opts(i) = values[i];
}

void ConvertMultOptions(Variant& s, int16_t mode) {
    std::string text = s.toText();
    ConvertMultOptions(text, mode);
    s = Variant(text);
}

void ConvertGraphMeanTimeInts(std::string& s, int16_t mode) {
    Model& m = model();
    auto& ends = m.gGraphIntervalEnds;
    if (mode == 2) {
        // No interval held (the list erased): the empty text, which a load
        // reads as the one interval over the whole run.
        s = m.gNumGraphIntervals > 0 ? Join(ends, 0, ends.UBound(1)) : std::string();
        return;
    }
    int k = 0;
    std::string item;
    while (TakeItem(s, item)) {
        const int16_t v = ItemToI16(item);
        ends.RedimPreserve(k);
        ends(k) = v;
        ++k;
    }
    const int commas = k;
    if (!s.empty()) {
        const int16_t v = ItemToI16(s);
        ends.RedimPreserve(k);
        ends(k) = v;
    }
    // The count is the number of commas: "0,10,20" stores ends 0, 10 and 20 and two intervals. An
    // empty text leaves the ends as they were and sets the count to 0. A bad item fails after the
    // ends before it are stored, with the count unchanged.
    m.gNumGraphIntervals = static_cast<int16_t>(commas);
}

void ConvertGraphMeanTimeInts(Variant& s, int16_t mode) {
    std::string text = s.toText();
    ConvertGraphMeanTimeInts(text, mode);
    s = Variant(text);
}

void ConvertGraphTimesteps(std::string& s, int16_t mode) {
    Model& m = model();
    auto& line = m.gLineGraphRange;
    auto& bars = m.gBarGraphTimesteps;
    if (mode == 2) {
        s = std::to_string(line(0)) + ',' + std::to_string(line(1));
        for (int i = 0; i <= 3; ++i) s += ',' + std::to_string(bars(i));
        return;
    }
    int16_t v[6];
    // Six tokens are taken from s in turn, each read by textio::Val and rounded, with no
    // type-mismatch check.
    for (int16_t& x : v) x = RoundToI16(textio::Val(NextToken(s, ",")));
    line(0) = v[0];
    line(1) = v[1];
    for (int i = 0; i <= 3; ++i) bars(i) = v[i + 2];
}
