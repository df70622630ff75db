/*
 * Writes the pathway model out in several text formats. Two are comma-delimited tables: .PDX, one
 * line per typed pathway of every set, and .PSC, one line per pathway with a positive probability
 * in a region. The others are a column-laid probabilities report (.PRB) and three Dovra files:
 * .TX1 classes, .TX2 cover and stage, and .TX3 pathways with the current region's values. Each
 * menu handler asks for paths through the Save dialog, opens writers and calls the matching
 * Write...Lines function. A KelvoError raised on the way is shown in one error box. The PDX and
 * Dovra exports first call UpdateCurrentSetPathwayAges, which fills the age-after and relative-age
 * arrays of the current set that those writers read.
 */
#include "formats/ModelExports.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/StatusStrip.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/model/PathwayOrder.h"
#include "formats/PathwaySets.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"

namespace {

// Clamped so a negative count gives no iterations and a count beyond the arrays is capped.
int Sets() { return std::clamp<int>(model().ScenarioHeader.NumPVTs, 0, MaxPVTIndex); }
int Classes() { return std::clamp<int>(model().gNumClasses, 0, MaxClassSlots); }

// Pathway probabilities are held as Variants and read here as numbers.
double Prob(int p, int r, int c, int n) { return model().gPathProb(p, r, c, n).toNumber(); }

// The file-name part of a path, either separator.
std::string NameOnly(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A chosen file name without a "." gives no base name.
KelvoError NoBaseName() {
    // Raised as a KelvoError so the calling menu handler's catch shows its error box.
    return KelvoError(textio::kInvalidProcedureCall, "Kelvo", "Invalid procedure call or argument");
}

// A 16-bit number field of the comma-delimited tables: its Str form and a comma.
void NumberField(textio::TextWriter& out, long long v) { out.Text(textio::StrInt(v)).Text(","); }
void CodeField(textio::TextWriter& out, const std::string& code) { out.Text(code).Text(","); }

std::string ChooseFile(const char* filter, const char* title, const std::string& name) {
    FileDialogRequest req;
    req.filter = filter;
    req.title = title;
    req.fileName = name;
    // The handlers treat an empty result as a cancelled dialog.
    return PromptSavePath(req);
}

void Fail(const char* text) { MsgBox(text, mb::OKOnly, "ERROR"); }

}  // namespace

// For each pathway of each class of the current set, d is the target class. The age after the
// pathway is d's start age, plus the relative age unless the pathway returns to its own class. For
// example, start age 10 and relative age 5 give 15, or 10 when d == c. Only the current set's
// entries change.
void UpdateCurrentSetPathwayAges() {
    Model& m = model();
    const int p = m.gCurPVT;
    for (int c = 1; c <= Classes(); ++c) {
        for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
            const int d = m.gCurPathToClass(c, n);
            const int16_t rel = m.gCurPathRelAge(c, n);
            const int16_t start = m.gClassStartAge(p, d);
            m.gPathAgeAfter(p, c, n) = d == c ? start : static_cast<int16_t>(start + rel);
            m.gPathRelativeAge(p, c, n) = rel;
        }
    }
}

// ---- comma-delimited tables ---------------------------------------------------

void WritePDXLines(textio::TextWriter& out) {
    const Model& m = model();
    for (int p = 1; p <= Sets(); ++p) {
        // classes counts the classes of the set that have a cover type, and running is each one's
        // 1-based position among them. For example, covers on classes 2 and 5 give classes 2 and
        // positions 1 and 2.
        int classes = 0;
        for (int c = 1; c <= Classes(); ++c) classes += m.gClassCover(p, c) > 0 ? 1 : 0;
        int running = 0;
        for (int c = 1; c <= Classes(); ++c) {
            if (m.gClassCover(p, c) <= 0) continue;
            ++running;
            // typed counts the class's pathways with a transition type; only those pathways get
            // lines, and each line carries that count.
            int typed = 0;
            for (int n = 1; n <= m.gClassPathCount(p, c); ++n) typed += m.gPathType(p, c, n) > 0 ? 1 : 0;
            for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
                if (m.gPathType(p, c, n) <= 0) continue;
                const int d = m.gCurPathToClass(c, n);
                NumberField(out, m.gPVTNumbers(p));
                CodeField(out, ClassCodeOf(p, c));
                CodeField(out, GetTransTypeCode(m.gPathType(p, c, n)));
                NumberField(out, classes);
                NumberField(out, running);
                NumberField(out, m.gClassStage(p, c));
                CodeField(out, GetCoverTypeCode(m.gClassCover(p, c)));
                NumberField(out, m.gClassStartAge(p, c));
                NumberField(out, m.gClassEndAge(p, c));
                CodeField(out, ClassCodeOf(p, m.gDetSuccessor(c)));
                // A constant 0 field between the successor code and the typed-pathway count.
                out.Text("0,");
                NumberField(out, typed);
                CodeField(out, ClassCodeOf(p, d));
                NumberField(out, m.gPathAgeAfter(p, c, n));
                NumberField(out, m.gPathRelativeAge(p, c, n));
                NumberField(out, m.gClassStage(p, d));
                out.Text(GetCoverTypeCode(m.gClassCover(p, d))).EndLine();
            }
        }
    }
}

void WritePSCLines(textio::TextWriter& out) {
    const Model& m = model();
    const ScenarioHeaderRecord& h = m.ScenarioHeader;
    for (int r = 1; r <= m.gNumRegions; ++r) {
        // One row per possible set index and one column per class, both 1-based, counting each
        // class's pathways with a positive probability in region r.
        std::vector<std::vector<int>> counts(MaxPVTIndex + 1, std::vector<int>(Classes() + 1, 0));
        // The number of (set, class) pairs in this region with at least one positive pathway,
        // written the same on every line of the region.
        int classesWithProb = 0;
        for (int p = 1; p <= Sets(); ++p) {
            for (int c = 1; c <= Classes(); ++c) {
                for (int n = 1; n <= m.gClassPathCount(p, c); ++n) counts[p][c] += Prob(p, r, c, n) > 0 ? 1 : 0;
                classesWithProb += counts[p][c] > 0 ? 1 : 0;
            }
        }
        for (int p = 1; p <= Sets(); ++p) {
            int running = 0;
            for (int c = 1; c <= Classes(); ++c) {
                if (counts[p][c] <= 0) continue;
                ++running;
                for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
                    const double prob = Prob(p, r, c, n);
                    // Written as !(prob > 0) so a NaN probability is skipped as well.
                    if (!(prob > 0)) continue;
                    NumberField(out, m.gPVTNumbers(p));
                    CodeField(out, GetTransTypeCode(m.gPathType(p, c, n)));
                    CodeField(out, ClassCodeOf(p, c));
                    NumberField(out, r);
                    NumberField(out, h.ScenarioNumber);
                    out.Text("\"" + h.ScenarioTitle + "\",");
                    NumberField(out, m.gClassStage(p, c));
                    CodeField(out, GetCoverTypeCode(m.gClassCover(p, c)));
                    NumberField(out, running);
                    NumberField(out, h.FirstYear);
                    NumberField(out, h.LastYear);
                    NumberField(out, counts[p][c]);
                    NumberField(out, classesWithProb);
                    NumberField(out, m.gNumRegions);
                    out.Double(prob).EndLine();
                }
            }
        }
    }
}

void MenuFileExportComma_Click() {
    TextFileState& tf = textFiles();
    try {
        const std::string pdx = ChooseFile("PDX files (*.PDX)|*.PDX|All files (*.*)|*.*",
                                           "Save PVTs in Paradox format As", tf.gFileBaseName + ".PDX");
        if (pdx.empty()) return;
        textio::TextWriter out;
        out.Open(pdx);
        UpdateCurrentSetPathwayAges();
        WritePDXLines(out);
        out.Close();
        const std::string name = NameOnly(pdx);
        const size_t dot = name.find('.');
        // The PDX file has already been written when this throws; the error box then appears and
        // the PSC step is skipped.
        if (dot == std::string::npos) throw NoBaseName();
        const size_t underscore = name.find('_');
        // The base name ends at the first underscore when it comes before the first dot, else at
        // the dot. For example "proj_a.PDX" gives "proj" and "a.b_c.PDX" gives "a". The PSC dialog
        // then proposes this name.
        tf.gFileBaseName = name.substr(0, underscore != std::string::npos && underscore < dot ? underscore : dot);
    } catch (const KelvoError&) {
        Fail("Error writing PVT export file");
        return;
    }
    try {
        const std::string psc = ChooseFile("PSC files (*.PSC)|*.PSC|All files (*.*)|*.*",
                                           "Save SCNs in Paradox format As", tf.gFileBaseName + ".PSC");
        if (psc.empty()) return;
        textio::TextWriter out;
        out.Open(psc);
        WritePSCLines(out);
        out.Close();
    } catch (const KelvoError&) {
        Fail("Error writing SCN export file");
    }
}

// ---- probabilities report -------------------------------------------------------

void WriteProbabilityLines(textio::TextWriter& out) {
    const Model& m = model();
    const int R = m.gNumRegions;
    // The scenario as the status strip names it (a project load writes the
    // strip from the project it read).
    out.Text(statusStrip().SCNLabel()).EndLine();
    std::vector<int16_t> order;
    for (int p = 1; p <= Sets(); ++p) {
        out.Int(m.gPVTNumbers(p)).Text(m.gPVTNames(p)).EndLine();
        for (int c = 1; c <= Classes(); ++c) {
            const int count = m.gClassPathCount(p, c);
            auto active = [&](int n) {
                double sum = 0;
                for (int r = 1; r <= R; ++r) sum += Prob(p, r, c, n);
                return sum > 0;
            };
            bool anyActive = false;
            for (int n = 1; n <= count && !anyActive; ++n) anyActive = active(n);
            // A class is listed when it has a cover type or any pathway whose probabilities,
            // summed over all regions, are positive.
            if (!anyActive && m.gClassCover(p, c) <= 0) continue;
            const int16_t cover = m.gClassCover(p, c);
            const int16_t stage = m.gClassStage(p, c);
            out.Tab(5).Text(NumberToLetters(static_cast<int16_t>(c))).Tab(9).Int(stage);
            // Classes with active pathways get one extra space before and after the stage name.
            if (anyActive) out.Text(" ");
            out.Text(GetStageName(stage)).Text(" ");
            if (anyActive) out.Text(" ");
            out.Text(GetCoverTypeCode(cover)).Text(" ").Text(GetCoverTypeName(cover)).EndLine();
            out.Tab(8).Text("Succession: ").Text(NumberToLetters(m.gDetSuccessor(c))).Tab(28);
            // The class's age span, end age minus start age.
            out.Int(m.gClassEndAge(p, c) - m.gClassStartAge(p, c)).EndLine();
            if (!anyActive) continue;
            // Sized count + 1 (at least 2) for 1-based positions; order[1..count] are then read as
            // pathway numbers in the order given by OrderPathways.
            order.assign(static_cast<size_t>(std::max(count, 1)) + 1, 0);
            OrderPathways(static_cast<int16_t>(p), static_cast<int16_t>(c), order);
            for (int i = 1; i <= count; ++i) {
                const int n = order[static_cast<size_t>(i)];
                if (!active(n)) continue;
                const int16_t type = m.gPathType(p, c, n);
                out.Tab(8).Text(NumberToLetters(m.gCurPathToClass(c, n))).Tab(12);
                out.Text(GetTransTypeCode(type)).Text(" ").Text(GetDistName(type)).Tab(34);
                for (int r = 1; r <= R; ++r) {
                    // Each region takes 18 columns from column 34, so region 1 starts at 34 and
                    // region 2 at 52. Each holds the probability and then the minimum and maximum
                    // age. The relative age follows after the last region, at 34 + 18 * R.
                    out.Tab(34 + 18 * (r - 1)).Double(Prob(p, r, c, n));
                    out.Double(m.gPathAgeRange(0, p, r, c, n)).Double(m.gPathAgeRange(1, p, r, c, n));
                }
                out.Tab(34 + 18 * R).Int(m.gPathRelativeAge(p, c, n)).EndLine();
            }
        }
    }
}

void MenuFileExportProb_Click() {
    try {
        const std::string path = ChooseFile("Probability files (*.PRB)|*.PRB|All files (*.*)|*.*",
                                            "Save Probabilities As", textFiles().gFileBaseName + ".PRB");
        if (path.empty()) return;
        textio::TextWriter out;
        out.Open(path);
        WriteProbabilityLines(out);
        out.Close();
    } catch (const KelvoError&) {
        Fail("Error writing file");
        return;
    }
    // Shown only after a successful write; a cancelled dialog or an error returns before it.
    MsgBox("Finished saving probabilites to file", mb::OKOnly, " ");
}

// ---- Dovra files ---------------------------------------------------------------------

void WriteDovraLines(textio::TextWriter& tx1, textio::TextWriter& tx2, textio::TextWriter& tx3) {
    const Model& m = model();
    // TX3 lines carry only this region's probability, age range and TSD values.
    const int cur = m.gCurRegion;
    auto field = [](textio::TextWriter& out, const std::string& text) { out.Raw(text).Raw(','); };
    for (int p = 1; p <= Sets(); ++p) {
        const std::string pvt = textio::IntText(m.gPVTNumbers(p));
        for (int c = 1; c <= Classes(); ++c) {
            if (m.gClassCover(p, c) <= 0) continue;
            const std::string code = ClassCodeOf(p, c);
            // Each TX1 line starts with the constant field 1 and the set number, then the age
            // span, class, successor and start age.
            tx1.Raw("1,").Raw(pvt).Raw(',');
            field(tx1, textio::IntText(m.gClassEndAge(p, c) - m.gClassStartAge(p, c)));
            field(tx1, code);
            field(tx1, ClassCodeOf(p, m.gDetSuccessor(c)));
            tx1.Raw(textio::IntText(m.gClassStartAge(p, c))).EndLine();
            field(tx2, code);
            field(tx2, GetCoverTypeCode(m.gClassCover(p, c)));
            tx2.Raw(textio::IntText(m.gClassStage(p, c))).EndLine();
            for (int n = 1; n <= m.gClassPathCount(p, c); ++n) {
                if (m.gPathType(p, c, n) <= 0) continue;
                const int d = m.gCurPathToClass(c, n);
                tx3.Raw("1,");
                field(tx3, GetTransTypeCode(m.gPathType(p, c, n)));
                field(tx3, pvt);
                field(tx3, code);
                field(tx3, ClassCodeOf(p, d));
                field(tx3, textio::IntText(m.gPathRelativeAge(p, c, n)));
                // "yes" when the target class starts at age 1 or below.
                field(tx3, m.gClassStartAge(p, d) <= 1 ? "yes" : "no");
                field(tx3, textio::DoubleText(Prob(p, cur, c, n)));
                field(tx3, textio::IntText(m.gPathAgeRange(0, p, cur, c, n)));
                field(tx3, textio::IntText(m.gPathAgeRange(1, p, cur, c, n)));
                field(tx3, textio::IntText(m.gPathMinTSD(p, cur, c, n)));
                field(tx3, m.gPathKeepRelAge(p, c, n) ? "yes" : "no");
                field(tx3, textio::IntText(m.gPathMaxTSD(p, cur, c, n)));
                tx3.Raw(textio::IntText(m.gPathRelTSD(p, cur, c, n))).EndLine();
            }
        }
    }
}

void MenuFileExportDovra_Click() {
    const char* const title = "Save Files in Dovra-ready format As";
    try {
        const std::string p1 =
            ChooseFile("TX1 files (*.TX1)|*.TX1|All files (*.*)|*.*", title, textFiles().gFileBaseName + ".TX1");
        if (p1.empty()) return;
        textio::TextWriter tx1, tx2, tx3;
        // The first file is opened before the other two are chosen; cancelling either later dialog
        // returns before any line is written.
        tx1.Open(p1);
        const std::string name = NameOnly(p1);
        const size_t dot = name.find('.');
        if (dot == std::string::npos) throw NoBaseName();
        // The other two are proposed beside the first.
        const std::string base = (std::filesystem::path(p1).parent_path() / name.substr(0, dot)).string();
        const std::string p2 = ChooseFile("TX2 files |*.TX2|All files (*.*)|*.*", title, base + ".TX2");
        if (p2.empty()) return;
        tx2.Open(p2);
        const std::string p3 = ChooseFile("TX3 files |*.TX3|All files (*.*)|*.*", title, base + ".TX3");
        if (p3.empty()) return;
        tx3.Open(p3);
        // The ages are updated only once all three files are open, so a cancelled dialog leaves
        // them unchanged.
        UpdateCurrentSetPathwayAges();
        WriteDovraLines(tx1, tx2, tx3);
        tx1.Close();
        tx2.Close();
        tx3.Close();
    } catch (const KelvoError&) {
        Fail("Error writing Dovra export files");
    }
}
