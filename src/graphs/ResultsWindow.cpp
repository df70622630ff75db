/*
 * Lays out and fills the Results window. The current window is reached through a replaceable
 * pointer. ArrangeGraphs places up to four charts and the three identification labels.
 * FormatMeanGrid and LoadMeanValues build the interval-means grid from whatever the last
 * CalcIntervalMeans left in graphState.
 */
#include "graphs/ResultsWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/model/Model.h"
#include "graphs/IntervalMeans.h"

namespace {
// A base IResultsWindow object serves until a window registers, and again after
// SetResultsWindow(nullptr), so resultsWindow() never dereferences null.
IResultsWindow gNoWindow;
IResultsWindow* gWindow = &gNoWindow;

std::string Left(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }
}  // namespace

IResultsWindow& resultsWindow() { return *gWindow; }
void SetResultsWindow(IResultsWindow* window) { gWindow = window ? window : &gNoWindow; }

std::array<std::string, 3> IdentTexts(const std::string& projectName,
                                      const std::string& scenarioLabel,
                                      const std::string& regionLabel) {
    // Each text is cut to 25 characters with its prefix included, leaving at most 16 characters of
    // the project name; the other two get their space after cutting.
    return {Left("Project: " + projectName, 25), " " + Left(scenarioLabel, 25),
            " " + Left(regionLabel, 25)};
}

int16_t ColourFromIndex(int16_t i) {
    static constexpr int16_t mColours[6] = {2, 5, 3, 9, 14, 8};
    // Every index outside 0..5 gets 16.
    return i >= 0 && i < 6 ? mColours[i] : 16;
}

GraphLayout ArrangeGraphs(const std::array<bool, 4>& visible, int innerWidth, int innerHeight,
                          const LabelBox& ident0, int ident1Width, int ident2Width) {
    GraphLayout out;
    int L = -1;
    while (L < 3 && visible[L + 1]) ++L;
    out.lastVisible = L;
    if (L < 0) return out;

    const int W = innerWidth;
    const int H = innerHeight - ident0.height;
    const int T = ident0.top + ident0.height;
    // There are two columns from two charts on and two rows from three, and a row is never taller
    // than a column is wide. Example: width 1000 and height 750 below the label with four charts
    // give 500 by 375 each.
    int rowHeight = static_cast<int>(std::lround(L >= 2 ? H / 2.0 : H));
    const int colWidth = static_cast<int>(std::lround(L >= 1 ? W / 2.0 : W));
    if (rowHeight > colWidth) rowHeight = colWidth;
    for (int g = 0; g <= L; ++g) {
        ChartRect& r = out.charts[g];
        r.width = colWidth;
        r.height = rowHeight;
        r.top = g < 2 ? T : T + rowHeight;
        r.left = g % 2 == 0 ? 0 : colWidth;
    }

    const double need = 1.5 * (ident0.width + ident2Width);
    // When the width is under 1.5 times the first and third label widths, the labels sit at thirds
    // and the third is raised to the front. Otherwise the spare width is split into two equal
    // gaps.
    if (W < need) {
        const double step = W / 3.0;
        out.ident1Left = static_cast<int>(std::lround(ident0.left + step));
        out.ident2Left = static_cast<int>(std::lround(ident0.left + 2 * step));
        out.ident2ToFront = true;
    } else {
        const double gap = (W - need) / 2.0;
        out.ident1Left = static_cast<int>(std::lround(ident0.left + ident0.width + gap));
        out.ident2Left = static_cast<int>(std::lround(out.ident1Left + ident1Width + gap));
    }
    return out;
}

MeanGridLayout FormatMeanGrid() {
    const Model& m = model();
    // Before any means exist the upper bound is 0, which still gives one data row.
    const int M = std::max(1, graphState().gGraphIntervalMeans.UBound(3));
    const int n = m.gNumGraphIntervals;
    MeanGridLayout g;
    g.rows = M + 1;
    g.cols = n + 1;
    g.header.push_back("Interval");
    g.colWidths.push_back(1100);
    const auto& ends = m.gGraphIntervalEnds;
    for (int k = 1; k <= n; ++k) {
        // The first interval includes its start; later ones begin one past the previous end, as in
        // CalcIntervalMeans.
        const int first = k == 1 ? ends.at(0) : ends.at(k - 1) + 1;
        g.header.push_back("[" + std::to_string(first) + ", " + std::to_string(ends.at(k)) + "]");
        g.colWidths.push_back(900);
    }
    g.width = (g.cols - 1) * 900 + 1200;
    g.height = g.rows * 220 + 50;
    return g;
}

std::vector<std::vector<std::string>> LoadMeanValues(int16_t index) {
    const Model& m = model();
    const auto& means = graphState().gGraphIntervalMeans;
    const int M = means.UBound(3);
    const int n = m.gNumGraphIntervals;
    std::vector<std::vector<std::string>> rows;
    const auto& o = m.gGraphOptions;
    // Three rows name the band lines by the chosen series, and one row switches to a grouped
    // pattern under the moving average. Any other shape returns no rows.
    if (M == 3) {
        static const char* const minMax[3] = {"Maximum", "Minimum", "Mean"};
        static const char* const stdDev[3] = {"Mean(+ xSD)", "Mean(- xSD)", "Mean"};
        static const char* const central[3] = {"Upper CT", "Lower CT", "Mean"};
        const char* const* labels = o(4) ? minMax : o(5) ? stdDev : o(6) ? central : nullptr;
        for (int r = 1; r <= 3; ++r) {
            std::vector<std::string> row{labels ? labels[r - 1] : ""};
            for (int k = 1; k <= n; ++k) row.push_back(FormatNumber(means.at(index, k, r), "0.##"));
            rows.push_back(std::move(row));
        }
    } else if (M == 1) {
        std::vector<std::string> row{"Mean of avg"};
        for (int k = 1; k <= n; ++k)
            row.push_back(FormatNumber(means.at(index, k, 1), o(3) ? "#,###" : "##.##"));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string FormatNumber(double value, const std::string& pattern) {
    // Only the decimal count, a 0 in the integer part and a comma matter; trailing fraction zeros
    // are always dropped. Examples: 12345.6 with "#,###" gives "12,346", 0.25 with "##.##" gives
    // ".25", and 0 with "##.##" gives "".
    const size_t point = pattern.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    const std::string intPattern = pattern.substr(0, point);
    const bool leadingZero = intPattern.find('0') != std::string::npos;
    const bool grouping = intPattern.find(',') != std::string::npos;

    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string digits(buf);
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string frac = decimals > 0 ? digits.substr(digits.find('.') + 1) : "";
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    const bool zero = intPart == "0" && frac.empty();
    if (intPart == "0" && !leadingZero) intPart.clear();
    if (grouping)
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, ",");
    std::string out = intPart;
    if (!frac.empty()) out += "." + frac;
    if (out.empty()) return out;
    // A value that rounds to zero loses its minus sign, so -0.001 with "0.##" prints "0".
    return value < 0 && !zero ? "-" + out : out;
}
