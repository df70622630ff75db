/*
 * Helpers shared by the attribute editor windows. They read numbers leniently out of cell texts
 * and format them back, look up the current pathway set's class tables with range checks, and sort
 * value rows on several stable keys. They also build combo list texts and show the two prompts
 * used on delete and on OK. Bad input never throws: an unreadable number becomes 0, and a lookup
 * out of range gives 0 or an empty text.
 */
#include "editors/attributes/AttrEditGrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/CSession.h"
#include "core/SharedRoutines.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/textio.h"

namespace atted {

// Finds by hand how much of the text is a number and hands only that part to strtod, so trailing
// text is ignored. " -1.5e3x" gives -1500, "1.2.3" gives 1.2, "1e" gives 1 because an exponent
// without digits is not taken, and "." or "abc" give 0.
double LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    while (i < n) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return 0;
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            end = j;
        }
    }
    const std::string part = text.substr(start, end - start);
    const double v = std::strtod(part.c_str(), nullptr);
    // An overflowing text such as "1e400" makes strtod return infinity, which is turned into 0.
    return std::isfinite(v) ? v : 0;
}

int32_t CellInt(const std::string& text) {
    // nearbyint follows the current rounding mode, and under the default mode ties go to even, so
    // "2.5" gives 2 and "3.5" gives 4. Anything beyond the int32 range, such as "3e9", gives 0.
    const double v = std::nearbyint(LeadingNumber(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
    return static_cast<int32_t>(v);
}

std::string IntCell(long long v) { return textio::IntText(v); }
std::string DoubleCell(double v) { return textio::CStrDouble(v); }
std::string SingleCell(float v) { return FormatGeneral(v); }

int16_t NumberCellKey(int16_t key, bool allowNegative, const std::string& text) {
    return NumericKeyFilter(key, allowNegative, true, text);
}

int16_t ClassCoverOf(int32_t cls) {
    const Model& m = model();
    return m.gClassCover.InRange(m.gCurPVT, cls) ? m.gClassCover(m.gCurPVT, cls) : int16_t(0);
}

int16_t ClassStageOf(int32_t cls) {
    const Model& m = model();
    return m.gClassStage.InRange(m.gCurPVT, cls) ? m.gClassStage(m.gCurPVT, cls) : int16_t(0);
}

std::string StageAbbrevOf(int16_t stage) {
    const Model& m = model();
    return m.gStageAbbrevs.InRange(stage) ? m.gStageAbbrevs(stage) : std::string();
}

std::string TransTypeNameOf(int32_t t) {
    const Model& m = model();
    return m.gTransTypeNames.InRange(t) ? m.gTransTypeNames(t) : std::string();
}

void SortValueRows(std::vector<Row>& rows, int first, int last, const SortKeys& keys,
                   int (*keyColumn)(const std::string& label)) {
    if (rows.empty()) return;
    // The base pass orders rows on columns first..last in turn. The key passes then run from the
    // fourth key to the first, and since each pass is stable the first key ends up primary, ties
    // falling to later keys and finally to the base order.
    std::stable_sort(rows.begin(), rows.end(), [first, last](const Row& a, const Row& b) {
        for (int c = first; c <= last; ++c) {
            const int r = GenericCompare(a.cells[c], b.cells[c]);
            if (r != 0) return r < 0;
        }
        return false;
    });
    for (int k = 3; k >= 0; --k) {
        const int col = keyColumn(keys[k].label);
        // A label with no column, such as "(none)", skips that key.
        if (col < 0) continue;
        const bool asc = keys[k].ascending;
        std::stable_sort(rows.begin(), rows.end(), [col, asc](const Row& a, const Row& b) {
            const int r = GenericCompare(a.cells[col], b.cells[col]);
            return asc ? r < 0 : r > 0;
        });
    }
}

// Example: {(3, "A"), (5, "B")} gives "#3;A|#5;B"; an empty list gives an empty text.
std::string ComboListText(const std::vector<std::pair<int32_t, std::string>>& items) {
    std::string out;
    for (const auto& [data, text] : items) {
        if (!out.empty()) out += '|';
        out += '#' + std::to_string(data) + ';' + text;
    }
    return out;
}

bool ConfirmCascadeDelete(const std::string& prompt, const std::string& title) {
    if (!session().AttCalcPromptCascadeDelete) return true;
    bool remind = true;
    const int answer = host().messages->MsgBoxReminder(
        prompt, mb::OKCancel + mb::Question + mb::DefaultButton2, title, "Remind me each time.", remind);
    // Cancel leaves the flag as it was. On OK the ticked state of the reminder box is kept, so
    // unticking it stops the question for the rest of the session.
    if (answer == mb::Cancel) return false;
    session().AttCalcPromptCascadeDelete = remind;
    return true;
}

bool RefuseUncarried(const Grid& grid, const std::vector<CarriedColumn>& cols, NameKind kind, const char* title,
                     const std::function<bool(const Row&)>& counts) {
    for (const Row& row : grid.rows) {
        // A counts callback, when given, replaces the hidden test entirely, so hidden rows can be
        // checked too.
        if (counts ? !counts(row) : row.hidden) continue;
        for (const CarriedColumn& c : cols) {
            const std::string refused = UncarriedCharacter(row.cells[static_cast<std::size_t>(c.col)], kind);
            if (refused.empty()) continue;
            host().messages->MsgBox(std::string(c.what) + " must not contain " + refused + ".", mb::Information,
                                    title);
            // Stops at the first refused cell, so at most one message is shown.
            return true;
        }
    }
    return false;
}

}  // namespace atted
