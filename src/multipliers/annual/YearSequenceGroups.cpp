/*
 * Edits year sequence groups: how a group's years divide among the five year types, and which
 * transition types belong to it. YsgEditor keeps a text grid beside two working arrays. Row 0 of
 * the grid holds the headings, then each group has a row of name, five percents, Total and #Dists.
 * gYSGMembersEdit holds each group's member count in column 0 with type indexes after it, and
 * gTypeYSGEdit maps a type index to its group. Open fills these from the model and OK writes them
 * back, while SaveTo and LoadFrom carry them through a YSG file whose path goes into gProjectFiles
 * slot 1.
 */
#include "multipliers/annual/YearSequenceGroups.h"

#include <algorithm>
#include <cmath>

#include "core/model/CodeLookups.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"

namespace annual {

// Slot 0 is empty so that year type k is named by index k, from 1 to kNumYearTypes.
const char* const kYearTypeNames[kNumYearTypes + 1] = {"",     "Very low", "Low",
                                                       "Normal", "High",   "Severe"};

namespace {
constexpr int kYsgFileSlot = 1;
const char* const kYsgFilter = "YSG files (*.YSG)|*.YSG|All files (*.*)|*.*";
const char* const kHeadings[YsgEditor::kCols] = {"YSG",  "Very low", "Low",   "Normal",
                                                 "High", "Severe",   "Total", "#Dists"};

// Puts a zero before a bare point: ".5" becomes "0.5" and "-.5" becomes "-0.5".
std::string WithLeadingZero(std::string s) {
    if (!s.empty() && s[0] == '.') return "0" + s;
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') return "-0" + s.substr(1);
    return s;
}
}  // namespace

double LeadingValue(const std::string& text) {
    // Val would also read past blanks ("1 2" as 12); a cell holds no blanks
    // that the keyboard could type, but a loaded name might.
    try {
        return textio::Val(text);
    } catch (const KelvoError&) {
        // Text that Val rejects counts as 0 in totals, fractions and saved percents.
        return 0.0;
    }
}

std::string GeneralText(double v) { return WithLeadingZero(textio::DoubleText(v)); }
std::string GeneralText(float v) { return WithLeadingZero(textio::SingleText(v)); }

// A line with the group count comes first. Each group then has a line of the quoted name, the five
// percents and the member count in print zones, followed by one code per line; ReadYsgFile reads
// the same order.
void WriteYsgFile(textio::TextWriter& out, const std::vector<YsgFileGroup>& groups) {
    out.Int(static_cast<long long>(groups.size())).EndLine();
    for (const auto& g : groups) {
        out.Text("\"" + g.name + "\"");
        for (int k = 1; k <= kNumYearTypes; ++k) out.Zone().Double(g.percents[k]);
        out.Zone().Text(textio::IntText(static_cast<long long>(g.codes.size()))).EndLine();
        for (const auto& code : g.codes) out.Text(code).EndLine();
    }
}

// ---------------------------------------------------------------------------

void YsgEditor::EnsureMemberWidth(int width) {
    // Grows only the member columns, keeping the row count (at least 0) and the entries already
    // there.
    if (width > gYSGMembersEdit.UBound(2))
        gYSGMembersEdit.RedimPreserve(std::max(gYSGMembersEdit.UBound(1), 0), width);
}

void YsgEditor::EnsureMemberRows(int rows) {
    // Grows only the rows, keeping at least one member column.
    if (rows > gYSGMembersEdit.UBound(1))
        gYSGMembersEdit.RedimPreserve(rows, std::max(gYSGMembersEdit.UBound(2), 1));
}

// Derives each type's group from the member lists; indexes outside gTypeYSGEdit are ignored, and a
// type listed in two groups ends with the later one.
void YsgEditor::RebuildTypeGroups() {
    Model& m = model();
    gTypeYSGEdit.Redim(m.gNumTransTypes);
    for (int i = 1; i <= gYSGMembersEdit.UBound(1); ++i)
        for (int j = 1; j <= gYSGMembersEdit(i, 0); ++j) {
            const int t = gYSGMembersEdit(i, j);
            if (t >= 0 && t <= gTypeYSGEdit.UBound(1)) gTypeYSGEdit(t) = static_cast<I16>(i);
        }
}

void YsgEditor::RemoveMember(int z, int t) {
    if (z < 1 || z > gYSGMembersEdit.UBound(1)) return;
    const int n = gYSGMembersEdit(z, 0);
    for (int j = 1; j <= n; ++j) {
        if (gYSGMembersEdit(z, j) != t) continue;
        // Later members shift down one place, the freed last slot is zeroed and the count drops;
        // only the first match is removed.
        for (int k = j; k < n; ++k) gYSGMembersEdit(z, k) = gYSGMembersEdit(z, k + 1);
        gYSGMembersEdit(z, n) = 0;
        gYSGMembersEdit(z, 0) = static_cast<I16>(n - 1);
        break;
    }
    // The type's group is cleared only when it still points at z, so a type already moved to
    // another group keeps it.
    if (t >= 0 && t <= gTypeYSGEdit.UBound(1) && gTypeYSGEdit(t) == z) gTypeYSGEdit(t) = 0;
}

void YsgEditor::Open() {
    Model& m = model();
    const int G = std::max(m.gYSGNames.UBound(1), 0);
    // Member counts are clipped to the model's width and raised to 0, and only groups that have a
    // name row are copied.
    gYSGMembersEdit.Redim(G, std::max(m.gYSGMembers.UBound(2), 1));
    for (int i = 1; i <= std::min(G, m.gYSGMembers.UBound(1)); ++i) {
        const int n = std::min<int>(m.gYSGMembers(i, 0), m.gYSGMembers.UBound(2));
        gYSGMembersEdit(i, 0) = static_cast<I16>(std::max(n, 0));
        for (int j = 1; j <= n; ++j) gYSGMembersEdit(i, j) = m.gYSGMembers(i, j);
    }
    RebuildTypeGroups();
    defineMults = false;
    deleteEnabled = false;

    grid.assign(static_cast<size_t>(G) + 1, Row{});
    for (int c = 0; c < kCols; ++c) grid[0][c] = kHeadings[c];
    for (int i = 1; i <= G; ++i) {
        Row& r = grid[static_cast<size_t>(i)];
        r[kColName] = m.gYSGNames(i);
        r[kColDists] = textio::IntText(gYSGMembersEdit(i, 0));
        for (int k = 1; k <= kNumYearTypes; ++k) {
            const float share = i <= m.gYSGFractions.UBound(1) ? m.gYSGFractions(i, k) : 0.0f;
            // Fractions are held from 0 to 1 and shown as percents: 0.25 shows as 25.
            r[k] = GeneralText(static_cast<float>(share * 100.0f));
        }
        // Called for the Total it computes; it also leaves the current cell on this row's Total.
        CellClick(i, kColTotal);
    }
}

void YsgEditor::UpdateTotal(int r) {
    double sum = 0;
    for (int k = 1; k <= kNumYearTypes; ++k) sum += LeadingValue(grid[static_cast<size_t>(r)][k]);
    grid[static_cast<size_t>(r)][kColTotal] = GeneralText(sum);
}

void YsgEditor::CellClick(int r, int c) {
    row = r;
    col = c;
    deleteEnabled = true;
    if (col == kColTotal && row >= 1 && row <= Rows()) UpdateTotal(row);
}

void YsgEditor::TypeChar(char ch) {
    // Only the name and the five percent columns take typing. Digits and a point go into any of
    // them, letters go only into the name, and no minus sign is accepted.
    if (row < 1 || row > Rows() || col < 0 || col > 5) return;
    const bool digit = (ch >= '0' && ch <= '9') || ch == '.';
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (digit || (letter && col == kColName)) grid[static_cast<size_t>(row)][col] += ch;
}

void YsgEditor::KeyDelete() {
    if (row >= 1 && row <= Rows()) grid[static_cast<size_t>(row)][col].clear();
}

void YsgEditor::KeyBack() {
    if (row < 1 || row > Rows()) return;
    std::string& s = grid[static_cast<size_t>(row)][col];
    if (!s.empty()) s.pop_back();
}

void YsgEditor::KeyEnter() {
    if (row < Rows()) ++row;
}

void YsgEditor::AddRow() {
    grid.emplace_back();
    const int n = Rows();
    // A new group is named by its row number and starts with no members; its member row is zeroed
    // across every column.
    grid.back()[kColName] = textio::IntText(n);
    EnsureMemberRows(n);
    for (int j = 0; j <= gYSGMembersEdit.UBound(2); ++j) gYSGMembersEdit(n, j) = 0;
}

bool YsgEditor::DeleteCurrentRow() {
    if (row <= 0 || row > Rows()) {
        MsgBox("Please select a row before deleting.", mb::OKOnly);
        return false;
    }
    if (MsgBox("Do you really want to delete the selected row?", mb::YesNo) != mb::Yes) return false;
    const int r = row;
    grid.erase(grid.begin() + r);
    // The member rows move up one and the last is zeroed, but the array keeps its size, so one
    // cleared row stays past the grid's end.
    const int last = gYSGMembersEdit.UBound(1);
    for (int i = r; i < last; ++i)
        for (int j = 0; j <= gYSGMembersEdit.UBound(2); ++j)
            gYSGMembersEdit(i, j) = gYSGMembersEdit(i + 1, j);
    if (last >= 1)
        for (int j = 0; j <= gYSGMembersEdit.UBound(2); ++j) gYSGMembersEdit(last, j) = 0;
    RebuildTypeGroups();
    // Deleting the last row moves the current row up to the new last one.
    if (row > Rows()) row = Rows();
    return true;
}

// Scales each row's percents to whole numbers summing to about 100. Rows totalling 0 or less are
// left as they are, and a row already at exactly 100 only gets its Total rewritten. Example: 10,
// 10, 0, 0, 0 total 20 and become 50, 50, 0, 0, 0 with Total 100. Likewise 1, 1, 1, 0, 0 become 33
// each and Total shows 99, since rounding can leave the sum off 100.
void YsgEditor::Recalc() {
    for (int i = 1; i <= Rows(); ++i) {
        Row& r = grid[static_cast<size_t>(i)];
        double v[kNumYearTypes + 1] = {};
        double total = 0;
        for (int k = 1; k <= kNumYearTypes; ++k) {
            v[k] = r[k].empty() ? 0.0 : LeadingValue(r[k]);
            total += v[k];
        }
        if (total <= 0) continue;
        if (total == 100.0) {
            r[kColTotal] = textio::IntText(std::llround(total));
            continue;
        }
        long long sum = 0;
        for (int k = 1; k <= kNumYearTypes; ++k) {
            const long long w = std::llround(v[k] * 100.0 / total);  // halves away from zero
            r[k] = textio::IntText(w);
            sum += w;
        }
        r[kColTotal] = textio::IntText(sum);
    }
}

// Rows beyond the member arrays show 0 members.
void YsgEditor::RefreshCounts() {
    for (int i = 1; i <= Rows(); ++i)
        grid[static_cast<size_t>(i)][kColDists] =
            textio::IntText(i <= gYSGMembersEdit.UBound(1) ? gYSGMembersEdit(i, 0) : 0);
}

std::vector<std::string> YsgEditor::MemberNames(int r) const {
    std::vector<std::string> names;
    if (r < 1 || r > gYSGMembersEdit.UBound(1)) return names;
    const Model& m = model();
    for (int j = 1; j <= gYSGMembersEdit(r, 0); ++j) {
        const int t = gYSGMembersEdit(r, j);
        // A type index outside the names gives an empty name, keeping the list aligned with the
        // members.
        names.push_back(t >= 0 && t <= m.gTransTypeNames.UBound(1) ? m.gTransTypeNames(t) : "");
    }
    return names;
}

bool YsgEditor::OK() {
    const int R = Rows();
    for (int i = 1; i <= R; ++i) {
        // The first row without a name stops OK before anything in the model changes, and the
        // current cell moves there.
        if (grid[static_cast<size_t>(i)][kColName].empty()) {
            MsgBox("You must enter a name for each YSG before continuing!", mb::OKOnly, "Error");
            row = i;
            col = kColName;
            return false;
        }
    }
    Model& m = model();
    // The path is recorded only when this editor loaded or saved a file.
    if (!loadedPath.empty()) m.gProjectFiles(kYsgFileSlot) = loadedPath;
    EnsureMemberRows(R);
    const int width = std::max(gYSGMembersEdit.UBound(2), 1);
    m.gYSGNames.Redim(R);
    m.gYSGFractions.Redim(R, kNumYearTypes);
    m.gYSGMembers.Redim(R, width);
    m.gTypeYSG.Redim(m.gNumTransTypes);
    for (int i = 1; i <= R; ++i) {
        const int n = gYSGMembersEdit(i, 0);
        m.gYSGMembers(i, 0) = static_cast<I16>(n);
        for (int j = 1; j <= n; ++j) {
            const I16 t = gYSGMembersEdit(i, j);
            m.gYSGMembers(i, j) = t;
            if (t >= 0 && t <= m.gTypeYSG.UBound(1)) m.gTypeYSG(t) = static_cast<I16>(i);
        }
        const Row& r = grid[static_cast<size_t>(i)];
        m.gYSGNames(i) = r[kColName];
        // Percents are stored as fractions, "25" as 0.25, with no check that a row adds up to 100.
        for (int k = 1; k <= kNumYearTypes; ++k)
            m.gYSGFractions(i, k) = static_cast<float>(LeadingValue(r[k]) / 100.0);
    }
    return true;
}

void YsgEditor::SaveTo(const std::string& path) const {
    const Model& m = model();
    std::vector<YsgFileGroup> groups(static_cast<size_t>(Rows()));
    for (int i = 1; i <= Rows(); ++i) {
        YsgFileGroup& g = groups[static_cast<size_t>(i) - 1];
        const Row& r = grid[static_cast<size_t>(i)];
        g.name = r[kColName];
        for (int k = 1; k <= kNumYearTypes; ++k) g.percents[k] = LeadingValue(r[k]);
        const int n = i <= gYSGMembersEdit.UBound(1) ? gYSGMembersEdit(i, 0) : 0;
        for (int j = 1; j <= n; ++j) {
            const int t = gYSGMembersEdit(i, j);
            // Member indexes map back to codes through gTypeCodeByIndex; an index outside it is
            // passed on as -1.
            g.codes.push_back(GetTransTypeCode(m.gTypeCodeByIndex.InRange(t) ? m.gTypeCodeByIndex(t) : -1));
        }
    }
    textio::TextWriter out;
    out.Open(path);
    WriteYsgFile(out, groups);
    out.Close();
}

void ReadYsgFile(textio::TextReader& in, YsgFileSink& sink, int& record) {
    const Model& m = model();
    // record counts the count line, each group line and each code line read, so after a failure it
    // tells how far the read got.
    record = 1;
    // A group takes at least seven fields with their separators; a type
    // belongs to one group at most.
    const int n = in.InputCount(static_cast<long long>(in.BytesLeft() / 7));
    sink.Groups(n);
    for (int i = 1; i <= n; ++i) {
        ++record;
        sink.Name(i, in.InputText());
        for (int k = 1; k <= kNumYearTypes; ++k) sink.Percent(i, k, NumberField(in.InputNumberText()));
        const int count = in.InputCount(m.gNumTransTypes);
        sink.Members(i, count);
        for (int j = 1; j <= count; ++j) {
            ++record;
            const std::string code = in.InputText();
            const I16 number = GetTransTypeNumber(code);
            // An unknown code stops the read with UnknownYsgCode; the sink keeps everything it
            // received before.
            if (number < 0) throw UnknownYsgCode{code};
            sink.Member(i, j, m.gTransTypeIndex(number));
        }
    }
}

void YsgEditor::LoadFrom(const std::string& path) {
    // The grid and the working lists take each item as it is read.
    struct IntoGrid : YsgFileSink {
        YsgEditor& ed;
        explicit IntoGrid(YsgEditor& e) : ed(e) {}
        void Groups(int n) override {
            // Resizing keeps the text of existing rows; each kept row's name and percents are then
            // overwritten as they are read.
            ed.grid.resize(static_cast<size_t>(n) + 1);
            ed.gYSGMembersEdit.Redim(n, std::max(ed.gYSGMembersEdit.UBound(2), 1));
            ed.gTypeYSGEdit.Redim(model().gNumTransTypes);
        }
        void Name(int i, const std::string& name) override { ed.grid[static_cast<size_t>(i)][kColName] = name; }
        void Percent(int i, int k, double percent) override {
            ed.grid[static_cast<size_t>(i)][static_cast<size_t>(k)] = GeneralText(percent);
        }
        void Members(int i, int members) override {
            Row& r = ed.grid[static_cast<size_t>(i)];
            ed.EnsureMemberWidth(members);
            // The row counts the members read so far, so that a load stopped
            // half-way leaves the count of what the row holds.
            ed.gYSGMembersEdit(i, 0) = 0;
            // #Dists first shows the count the file declares; after a stopped load, RefreshCounts
            // replaces it with the members actually read.
            r[kColDists] = textio::IntText(members);
            // By now all of the row's percents have been read, so its Total can be computed.
            ed.CellClick(i, kColTotal);
        }
        void Member(int i, int j, I16 t) override {
            ed.gYSGMembersEdit(i, j) = t;
            ed.gYSGMembersEdit(i, 0) = static_cast<I16>(j);
            if (ed.gTypeYSGEdit.InRange(t)) ed.gTypeYSGEdit(t) = static_cast<I16>(i);
        }
    } sink(*this);
    textio::TextReader in = textio::TextReader::FromFile(path);
    int record = 0;
    ReadYsgFile(in, sink, record);
}

void YsgEditor::MenuFileSave_Click() {
    Model& m = model();
    FileDialogRequest req;
    req.filter = kYsgFilter;
    req.title = "Save YSG Information As";
    req.fileName = textFiles().gFileBaseName + ".YSG";
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    try {
        SaveTo(path);
        // The path is recorded only after the file was written in full; a KelvoError leaves both
        // as they were, and other exceptions are not caught here.
        m.gProjectFiles(kYsgFileSlot) = path;
        loadedPath = path;
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "ERROR");
    }
}

std::string UnknownDistCodeMessage(const std::string& path, const std::string& code) {
    return "\r\nThe following disturbance found in " + path + " is not listed in DISTCODE.TXT.\r\n"
           "   Disturbance number\n   " + code + "\n\r\nPlease fix the files and import the project again.";
}

void YsgEditor::MenuFileLoad_Click() {
    FileDialogRequest req;
    req.filter = kYsgFilter;
    req.title = "Load YSG Information ";
    req.fileName = textFiles().gFileBaseName + ".YSG";
    const std::string path = host().files->ShowOpen(req);
    if (path.empty()) return;
    // The grid no longer shows the file loaded before, whatever this load finds.
    loadedPath.clear();
    const char* title = "ERROR: Loading file";
    // What a stopped load read stays; the computed columns follow it.
    const auto keepRead = [this] {
        RefreshCounts();
        for (int i = 1; i <= Rows(); ++i) UpdateTotal(i);
    };
    try {
        LoadFrom(path);
        // loadedPath is set only when the whole file was read.
        loadedPath = path;
    } catch (const UnknownYsgCode& e) {
        keepRead();
        MsgBox(UnknownDistCodeMessage(path, e.code), mb::OKOnly | mb::Exclamation, title);
    } catch (const KelvoError& e) {
        keepRead();
        MsgBox("The following error occurred:\r\n\r\n" + e.description, mb::OKOnly | mb::Exclamation, title);
    }
}

}  // namespace annual
