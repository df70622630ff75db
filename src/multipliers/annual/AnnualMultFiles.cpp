/*
 * Reads and writes the text files of annual multiplier sequences and runs the Monte Carlo file
 * loop. The readers take the whole file into a SequenceLines through ReadTied and parse it into
 * copies of the generator's arrays. They assign those copies only after parsing ends, so a throw
 * leaves the generator unchanged. ReadTied turns a KelvoError raised while parsing into a
 * SequenceFileError that carries the line number. The menu handlers run the file dialog, record
 * the path in gProjectFiles, call a reader or writer, and turn each kind of failure into a message
 * box. MenuMultMC_Click repeats Generate, Normalize and the save, which prompts once and appends
 * the later sections.
 */
#include "multipliers/annual/AnnualMultFiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Prompts.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/TextFileContext.h"
#include "multipliers/annual/TemporalSequencing.h"
#include "multipliers/annual/YearSequenceGroups.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio_routines.h"

namespace annual {

namespace {

// The source named in every KelvoError these readers raise.
const char* const kSource = "frmAnnMult";

// Thrown by the readers once a KelvoError has been tied to its line.
struct SequenceFileError {
    int line = 0;
    std::string description;
};

// Only spaces and tabs count as blank, so an empty string is blank.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Clamped at 0 so loops over 1..Groups() run no times when the name array's bound is negative.
int Groups() { return std::max(model().gYSGNames.UBound(1), 0); }

// The lines of a sequence file, read as blank-separated numbers that may run
// on over line ends, or whole. Every line is in memory before anything is
// stored, so a failure anywhere leaves the window's state as it was.
class SequenceLines {
public:
    explicit SequenceLines(textio::TextReader& in) {
        while (!in.Eof()) lines_.push_back(in.LineInput());
    }
    // Passes over blank lines; false at the end of the file.
    bool NextSection() {
        while (next_ < lines_.size() && IsBlank(lines_[next_])) ++next_;
        return next_ < lines_.size();
    }
    std::string Line() {
        line_ = static_cast<int>(next_) + 1;
        if (next_ >= lines_.size())
            throw KelvoError(kelvo_err::InputPastEnd, kSource, "Input past end of file");
        return lines_[next_++];
    }
    double Number() {
        while (IsBlank(rest_)) rest_ = Line();
        return NumberField(NextToken(rest_));
    }
    // A whole number within lo..hi.
    int Whole(int lo, int hi, const char* what) { return WholeValue(Number(), lo, hi, what); }
    // The current line holds nothing more.
    void EndOfLine() {
        // Leftover text raises TypeMismatch, and clearing rest_ makes the next Number start on a
        // fresh line.
        if (!IsBlank(rest_)) throw KelvoError(kelvo_err::TypeMismatch, kSource, "Unexpected text: " + Trim(rest_));
        rest_.clear();
    }
    int LineNumber() const { return line_; }

    static int WholeValue(double v, int lo, int hi, const char* what) {
        // With lo 0 and hi 5, the value 5 passes, 5.5 fails the floor test and 6 fails the range
        // test.
        if (v != std::floor(v) || v < lo || v > hi)
            throw KelvoError(kelvo_err::SubscriptOutOfRange, kSource,
                             std::string("The ") + what + " " + textio::DoubleText(v) + " is not a whole number from " +
                                 std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(v);
    }

private:
    // Every line of the file, read at construction.
    std::vector<std::string> lines_;
    // Index of the next line Line hands out.
    std::size_t next_ = 0;
    // Unread tail of the current line, consumed token by token by Number.
    std::string rest_;
    // One-based number of the line last taken, used in error messages.
    int line_ = 0;
};

// The group name of a group line (after its number). A quoted name runs to
// the last quote, so names holding blanks come back whole.
std::string TakeGroupName(std::string& rest) {
    rest = Trim(rest);
    if (!rest.empty() && rest[0] == '"') {
        // rfind returns 0 when the only quote is the opening one, and that case falls through to a
        // plain token. "Big Fires" 3 gives the name Big Fires and leaves " 3".
        const auto close = rest.rfind('"');
        if (close > 0) {
            std::string name = rest.substr(1, close - 1);
            rest = rest.substr(close + 1);
            return name;
        }
    }
    return NextToken(rest);
}

int FindGroup(const std::string& name, int G) {
    // The first match wins when names repeat, and 0 means not found.
    for (int y = 1; y <= G; ++y)
        if (model().gYSGNames(y) == name) return y;
    return 0;
}

void LowerYears(int years) {
    // Only ever lowers the years option: with the option at 100, a 50-year file sets 50 and a
    // 200-year file leaves 100.
    I16& opt = model().gMultOptions(OptYears);
    if (years < opt) opt = static_cast<I16>(years);
}

// Writes the column stop c; a field that ran past it keeps the line and is
// parted from the next by one blank.
void Stop(textio::TextWriter& out, int c) {
    if (out.Column() <= c) out.Tab(c);
    else if (!out.str().empty() && out.str().back() != ' ') out.Spaces(1);
}

template <class Read>
void ReadTied(textio::TextReader& in, Read read) {
    // Constructed outside the try, so a failure while the lines are read escapes as a plain
    // KelvoError and is reported without a line number.
    SequenceLines f(in);
    try {
        read(f);
    } catch (const KelvoError& e) {
        throw SequenceFileError{f.LineNumber(), e.description};
    }
}

std::string LoadErrorText(const std::string& path, int line, const std::string& description) {
    return "Error occurred while loading file\r\n\r\n" + path + (line > 0 ? ", line " + std::to_string(line) : "") +
           ": " + description;
}

}  // namespace

// Cuts toward minus infinity, so -1.2345 becomes -1.235. A value exactly representable as a float
// is cut in float arithmetic. Other values use double arithmetic plus a one-step correction for
// products that land just under a whole number.
double TruncateToThousandths(double v) {
    const float f = static_cast<float>(v);
    double k;
    if (std::isfinite(f) && static_cast<double>(f) == v) {
        // Single-precision values cut in single precision: 1.005f stays 1.005.
        k = std::floor(1000.0f * f);
    } else {
        k = std::floor(1000.0 * v);
        if ((k + 1) / 1000.0 <= v) k += 1;  // 1.005 * 1000 is 1004.9999999999999
    }
    return k / 1000.0;
}

void WriteYearTypeSequence(textio::TextWriter& out, const AnnualMultGenerator& gen, int years) {
    const Model& m = model();
    // Layout: the year count first. Then, for each group, a line with its number and name,
    // followed by one line per year holding the year and, at column 15, its year type. Cells
    // outside the array write 0.
    out.Int(years).EndLine();
    for (int g = 1; g <= Groups(); ++g) {
        out.Int(g).Text(m.gYSGNames(g)).EndLine();
        for (int i = 1; i <= years; ++i) {
            const int k = gen.YearTypeSequence.InRange(g, i) ? gen.YearTypeSequence(g, i) : 0;
            out.Int(i).Tab(15).Int(k).EndLine();
        }
    }
}

void WriteMultSequence(textio::TextWriter& out, const MArray<Var, 2>& seq, int years, int mcIteration) {
    const Model& m = model();
    // Header: the year count, followed by the iteration number in an MCM section.
    out.Int(years);
    if (mcIteration > 0) out.Int(mcIteration);
    out.EndLine();
    std::vector<int> types;
    for (int g = 1; g <= Groups(); ++g) {
        types.clear();
        // Column 0 holds the member count, and the loop also stops at the array's second bound.
        if (m.gYSGMembers.InRange(g, 0))
            for (int j = 1; j <= m.gYSGMembers(g, 0) && j <= m.gYSGMembers.UBound(2); ++j)
                types.push_back(m.gYSGMembers(g, j));
        const int n = static_cast<int>(types.size());
        out.Int(g).Text("\"" + m.gYSGNames(g) + "\" ").Int(n).EndLine();
        // The code line starts with 0 and puts member j's code at column 8·j, the same stops the
        // year lines use for that member's values.
        out.Int(0);
        for (int j = 1; j <= n; ++j) {
            const int t = types[static_cast<size_t>(j) - 1];
            Stop(out, 8 * j);
            out.Text(GetTransTypeCode(m.gTypeCodeByIndex.InRange(t) ? m.gTypeCodeByIndex(t) : -1));
        }
        out.EndLine();
        for (int i = 1; i <= years; ++i) {
            out.Int(i);
            for (int j = 1; j <= n; ++j) {
                const int t = types[static_cast<size_t>(j) - 1];
                Stop(out, 8 * j);
                out.Double(TruncateToThousandths(seq.InRange(i, t) ? seq(i, t).number() : 0.0));
            }
            out.EndLine();
        }
    }
    // -999 closes an MCM section.
    if (mcIteration > 0) out.Text("-999").EndLine();
}

void ReadYearTypeSequence(textio::TextReader& in, AnnualMultGenerator& gen) {
    const int G = Groups();
    MArray<Flag, 1> read(G);
    MArray<I16, 2> counts(G, 5);
    // A copy of the current sequence, so years the file does not list keep their values.
    MArray<I16, 2> seq = gen.YearTypeSequence;
    int years = 0;
    ReadTied(in, [&](SequenceLines& f) {
        years = f.Whole(0, MaxTimesteps, "number of years");
        f.EndOfLine();
        while (f.NextSection()) {
            std::string line = f.Line();
            // The token is checked as a number but not used; the name picks the group.
            NumberField(NextToken(line));  // the group's number
            int g = FindGroup(Trim(line), G);
            if (!seq.InRange(g, 0)) g = 0;  // a group added since the window opened
            // read(0) records that at least one group came from the file.
            if (g > 0) read(g) = read(0) = true;
            for (int n = 0; n < years; ++n) {
                const int i = f.Whole(0, MaxTimesteps, "year");
                const int k = f.Whole(0, kNumYearTypes, "year type");
                f.EndOfLine();
                // Lines of an unmatched group are still read so parsing stays aligned.
                if (g == 0) continue;
                seq(g, i) = static_cast<I16>(k);
                ++counts(g, k);
            }
        }
    });
    gen.YearTypeSequence = std::move(seq);
    gen.YearTypeCounts = std::move(counts);
    gen.YTSRead = std::move(read);
    gen.HasYearTypes = true;
    LowerYears(years);
}

void ReadMultSequence(textio::TextReader& in, AnnualMultGenerator& gen, SequenceKind kind) {
    const Model& m = model();
    int G = Groups();
    // An empty first name sets G to 0, which turns off the name check below so every section is
    // read.
    if (G > 0 && m.gYSGNames(1).empty()) G = 0;
    const bool mults = kind == SequenceKind::Mults;
    MArray<Var, 2> seq = mults ? gen.MultSequence : gen.NormSequence;
    const int T = seq.UBound(2);
    // Fresh, unlike normsRead, which keeps the earlier flags and is resized to T keeping its
    // contents.
    MArray<Flag, 1> multsRead(T);
    MArray<Flag, 1> normsRead = gen.NormsRead;
    if (normsRead.UBound(1) != T) normsRead.RedimPreserve(T);
    // flags is whichever of the two arrays this kind of file marks.
    MArray<Flag, 1>& flags = mults ? multsRead : normsRead;
    int years = 0;
    ReadTied(in, [&](SequenceLines& f) {
        years = f.Whole(0, MaxTimesteps, "number of years");
        f.EndOfLine();
        std::vector<int> types;
        while (f.NextSection()) {
            std::string line = f.Line();
            NextToken(line);  // the group's number
            const std::string name = TakeGroupName(line);
            const int count = SequenceLines::WholeValue(NumberField(NextToken(line)), 0, 32767, "member count");
            if (!IsBlank(line)) throw KelvoError(kelvo_err::TypeMismatch, kSource, "Unexpected text: " + Trim(line));
            // A section whose group is unknown is skipped whole, unparsed: its code line and its
            // year lines.
            if (G > 0 && FindGroup(name, G) == 0) {
                for (int n = 0; n <= years; ++n) f.Line();  // the code line and the years
                continue;
            }
            std::string codes = f.Line();
            NextToken(codes);  // the leading 0
            types.clear();
            for (int j = 0; j < count; ++j) {
                const std::string code = NextToken(codes);
                if (code.empty()) throw KelvoError(kelvo_err::InputPastEnd, kSource, "Fewer codes than members");
                const int number = GetTransTypeNumber(code);
                const int t = m.gTransTypeIndex.InRange(number) ? m.gTransTypeIndex(number) : 0;
                // A code whose type is undefined or outside 1..T throws UnknownSequenceCode with
                // the current line. ReadTied does not wrap this exception.
                if (t < 1 || t > T) throw UnknownSequenceCode{code, f.LineNumber()};
                types.push_back(t);
                flags(t) = flags(0) = true;
            }
            if (!IsBlank(codes)) throw KelvoError(kelvo_err::TypeMismatch, kSource, "Unexpected text: " + Trim(codes));
            for (int n = 0; n < years; ++n) {
                const int i = f.Whole(0, MaxTimesteps, "year");
                // Each year line holds the year, then one value per member in code-line order, and
                // the values may continue on following lines.
                for (int t : types) seq(i, t) = Var(f.Number());
                f.EndOfLine();
            }
        }
    });
    if (mults) {
        gen.MultSequence = std::move(seq);
        // After a raw load, normalization is pending unless the normalization option is 2.
        gen.normEnabled = m.gMultOptions(OptNormalization) != 2;
    } else {
        gen.NormSequence = std::move(seq);
        gen.NormsRead = std::move(normsRead);
        gen.normEnabled = false;
    }
    // Normalized multipliers read forget which raw ones came from a file.
    gen.MultsRead = std::move(multsRead);
    gen.HasYearTypes = false;
    gen.redrawEnabled = true;
    LowerYears(years);
}

// ---------------------------------------------------------------------------

void MenuFileLoadYTS_Click(AnnualMultGenerator& gen) {
    FileDialogRequest req;
    req.title = "Open Year-Type Sequence";
    req.filter = "Type sequence files files (*.TSE)|*.TSE|All files (*.*)|*.*";
    req.fileName = textFiles().gFileBaseName + ".TSE";
    const std::string path = host().files->ShowOpen(req);
    // An empty path means the dialog was dismissed.
    if (path.empty()) return;
    try {
        textio::TextReader in = textio::TextReader::FromFile(path);
        // The path is recorded once the file opens, before its contents are checked.
        model().gProjectFiles(kTseFileSlot) = path;
        ReadYearTypeSequence(in, gen);
    } catch (const KelvoError& e) {
        MsgBox(LoadErrorText(path, 0, e.description), mb::OKOnly, "ERROR");
    } catch (const SequenceFileError& e) {
        MsgBox(LoadErrorText(path, e.line, e.description), mb::OKOnly, "ERROR");
    }
}

void MenuFileLoadSequence_Click(AnnualMultGenerator& gen, SequenceKind kind) {
    const bool mults = kind == SequenceKind::Mults;
    FileDialogRequest req;
    if (mults) {
        req.title = "Open Multiplier Sequence";
        req.filter = "MSE files (*.MSE)|*.MSE|All files (*.*)|*.*";
        req.fileName = textFiles().gFileBaseName + ".MSE";
    } else {
        req.title = "Open Normalized Multiplier Sequence";
        req.filter = "NSE files (*.NSE)|*.NSE|MSE files (*.MSE)|*.MSE|All files (*.*)|*.*";
        req.fileName = textFiles().gFileBaseName + ".NSE";
    }
    const std::string path = host().files->ShowOpen(req);
    if (path.empty()) return;
    // The multiplier load's failures come in an exclamation box of their own.
    const int style = mults ? mb::OKOnly | mb::Exclamation : mb::OKOnly;
    const char* title = mults ? "ERROR: Loading file" : "ERROR";
    try {
        textio::TextReader in = textio::TextReader::FromFile(path);
        model().gProjectFiles(mults ? kMseFileSlot : kNseFileSlot) = path;
        ReadMultSequence(in, gen, kind);
    } catch (const KelvoError& e) {
        MsgBox(LoadErrorText(path, 0, e.description), style, title);
    } catch (const SequenceFileError& e) {
        MsgBox(LoadErrorText(path, e.line, e.description), style, title);
    } catch (const UnknownSequenceCode& e) {
        // Multiplier files report an unknown code through UnknownDistCodeMessage. Normalized files
        // report it through the general load text, with the line.
        if (mults)
            MsgBox(UnknownDistCodeMessage(path, e.code), style, title);
        else
            MsgBox(LoadErrorText(path, e.line, "Transition type code " + e.code + " is not defined"), style, title);
    }
}

void MenuFileSaveYTS_Click(AnnualMultGenerator& gen) {
    FileDialogRequest req;
    req.title = "Save Year-Type Sequence As";
    req.filter = "TSE files (*.TSE)|*.TSE|All files (*.*)|*.*";
    req.fileName = textFiles().gFileBaseName + ".TSE";
    const std::string path = PromptSavePath(req);
    if (path.empty()) return;
    model().gProjectFiles(kTseFileSlot) = path;
    try {
        textio::TextWriter out;
        out.Open(path);
        WriteYearTypeSequence(out, gen, gen.Years());
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "ERROR");
    }
}

void MenuFileSaveSequence_Click(AnnualMultGenerator& gen, SequenceKind kind) {
    Model& m = model();
    const bool mults = kind == SequenceKind::Mults;
    const bool mc = gen.MCRunning;
    std::string path;
    // Outside Monte Carlo every save prompts. Inside it only iteration 1 prompts for the MCM path,
    // and later iterations reuse that slot's path.
    if (!mc || gen.MCIteration <= 1) {
        const std::string ext = mc ? "MCM" : mults ? "MSE" : "NSE";
        FileDialogRequest req;
        req.title = mults ? "Save Multiplier Sequence As" : "Save Normalized Sequence As";
        req.filter = mults ? ext + " files (*." + ext + ")|*." + ext + "|All files (*.*)|*.*"
                           : "Normalized files |*." + ext + "|All files (*.*)|*.*";
        req.fileName = textFiles().gFileBaseName + "." + ext;
        path = PromptSavePath(req);
        if (path.empty()) {
            // Clearing MCRunning ends MenuMultMC_Click's loop after this iteration.
            gen.MCRunning = false;
            return;
        }
        m.gProjectFiles(mc ? kMCMFileSlot : mults ? kMseFileSlot : kNseFileSlot) = path;
    } else {
        path = m.gProjectFiles(kMCMFileSlot);
    }
    try {
        textio::TextWriter out;
        // The second argument is true only for Monte Carlo iterations after the first, which add
        // to the file the first iteration created.
        out.Open(path, mc && gen.MCIteration > 1);
        WriteMultSequence(out, mults ? gen.MultSequence : gen.NormSequence, gen.Years(), mc ? gen.MCIteration : 0);
        out.Close();
    } catch (const KelvoError&) {
        MsgBox("Error occurred while saving file", mb::OKOnly, "ERROR");
        gen.MCRunning = false;
    }
}

void MenuMultMC_Click(AnnualMultGenerator& gen) {
    Model& m = model();
    gen.MCRunning = true;
    std::string answer;
    InputPositiveNumber("Enter the number of MC to generate", "", answer, 1);
    // MCIteration is a 16-bit count.
    const int count = answer.empty() ? 0 : textio::CInt(std::min(textio::Val(answer), 32767.0));
    // Scope 0 generates every group.
    m.gMultOptions(OptScope) = 0;
    // A save that is canceled or fails clears MCRunning and stops the loop.
    for (int k = 1; k <= count && gen.MCRunning; ++k) {
        gen.MCIteration = static_cast<I16>(k);
        gen.Generate();  // a Cancel answer generates nothing; the iteration still saves
        // Option 2 means no normalization, so the raw multipliers are saved instead.
        if (m.gMultOptions(OptNormalization) != 2) {
            gen.Normalize();
            MenuFileSaveSequence_Click(gen, SequenceKind::Norms);
        } else {
            MenuFileSaveSequence_Click(gen, SequenceKind::Mults);
        }
    }
    // Reset so that later saves leave Monte Carlo mode.
    gen.MCRunning = false;
    gen.MCIteration = 0;
}

}  // namespace annual
