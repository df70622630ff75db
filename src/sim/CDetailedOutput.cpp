#include "sim/CDetailedOutput.h"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <initializer_list>
#include <memory>
#include <system_error>

#include "core/CSession.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "platform/kelvo_error.h"
#include "platform/textio.h"
#include "platform/textio_routines.h"

namespace fs = std::filesystem;

namespace {

const char* const kFileNames[CDetailedOutput::kSlots] = {
    "ClassesSummary.csv", "TransitionsSummary.csv", "ClassesDetailed.csv", "TransitionsDetailed.csv",
    "TransitionsByClassesSummary.csv", ""};

// The open output files by number, shared by every CDetailedOutput object.
class OutputFiles {
public:
    static constexpr int kMaxNumber = 511;

    bool IsOpen(int h) const { return h > 0 && h <= kMaxNumber && files_[h] != nullptr; }
    textio::TextWriter& operator[](int h) { return *files_[h]; }

    int16_t FreeFile() const {
        for (int h = 1; h <= kMaxNumber; ++h)
            if (!files_[h]) return int16_t(h);
        throw KelvoError(67, "CDetailedOutput", "Too many files");
    }
    void Open(int16_t h, const fs::path& path) {
        auto w = std::make_unique<textio::TextWriter>();
        w->Open(path);
        files_[h] = std::move(w);
    }
    void Close(int h) {
        if (!IsOpen(h)) return;
        std::unique_ptr<textio::TextWriter> w = std::move(files_[h]);
        w->Close();
    }

private:
    std::array<std::unique_ptr<textio::TextWriter>, kMaxNumber + 1> files_{};
};

OutputFiles& outputFiles() {
    static OutputFiles files;
    return files;
}

fs::path& programFolderOverride() {
    static fs::path folder;
    return folder;
}

// A text field: in double quotes, a quote inside doubled so that the line
// still reads as comma-separated fields.
void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string Quoted(std::string_view s) {
    std::string out;
    AppendQuoted(out, s);
    return out;
}

template <class A>
std::string TextAt(const A& a, int i) {
    return a.InRange(i) ? a(i) : std::string();
}

// The project's name as one folder name inside "output": the characters
// that are not allowed in file names become "_", and a name of dots only
// ("." or "..") would name the output folder itself or its parent.
std::string SafeFolderName(const std::string& name) {
    std::string safe = MakeSafeFileName(name);
    if (safe.find_first_not_of('.') == std::string::npos)
        for (char& c : safe) c = '_';
    return safe;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings

int CDetailedOutput::Slot(int fileType) {
    if (fileType < 0 || fileType >= kSlots)
        throw KelvoError(kelvo_err::SubscriptOutOfRange, "CDetailedOutput", "Subscript out of range");
    return fileType;
}

void CDetailedOutput::fileHandles(const Handles& v) {
    fileHandles_ = v;
    Forget();
}

bool CDetailedOutput::Minimized(int fileType) const { return minimized_[Slot(fileType)]; }
void CDetailedOutput::Minimized(int fileType, bool v) { minimized_[Slot(fileType)] = v; }
bool CDetailedOutput::Enabled(int fileType) const { return enabled_[Slot(fileType)]; }
void CDetailedOutput::Enabled(int fileType, bool v) { enabled_[Slot(fileType)] = v; }

int16_t CDetailedOutput::timestepInterval(int fileType) const {
    const int16_t v = timestepInterval_[Slot(fileType)];
    return v > 0 ? v : int16_t(1);
}
void CDetailedOutput::timestepInterval(int fileType, int16_t v) { timestepInterval_[Slot(fileType)] = v; }

fs::path CDetailedOutput::ProgramFolder() {
    if (!programFolderOverride().empty()) return programFolderOverride();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

void CDetailedOutput::SetProgramFolder(const fs::path& folder) { programFolderOverride() = folder; }

std::string CDetailedOutput::DefaultFolder() {
    return (ProgramFolder() / "output" / SafeFolderName(model().gProjectName)).string();
}

std::string CDetailedOutput::DefaultBatchFolder() { return (ProgramFolder() / "output" / "batch").string(); }

std::string CDetailedOutput::outputFolderSetting() const {
    return outputFolder_ == DefaultFolder() ? std::string() : outputFolder_;
}

std::string CDetailedOutput::outputFolder() const {
    if (singleFileBatch_) return sfBatchOutputDir_.empty() ? DefaultBatchFolder() : sfBatchOutputDir_;
    return outputFolder_.empty() ? DefaultFolder() : outputFolder_;
}

void CDetailedOutput::outputFolder(const std::string& v) {
    outputFolder_ = v == DefaultFolder() ? std::string() : v;
}

// ---------------------------------------------------------------------------
// Files

int16_t CDetailedOutput::fileHandle(int fileType) {
    const int t = Slot(fileType);
    if (fileHandles_[t] == 0 && enabled_[t]) fileHandles_[t] = outputFiles().FreeFile();
    return fileHandles_[t];
}

std::string CDetailedOutput::filename(int fileType) const {
    const int t = Slot(fileType);
    if (kFileNames[t][0] == '\0') return {};
    return (fs::path(outputFolder()) / kFileNames[t]).string();
}

int16_t CDetailedOutput::OpenFile(int fileType) {
    if (fileType < 0 || fileType >= kSlots) return 0;
    OutputFiles& files = outputFiles();
    int16_t& slot = fileHandles_[fileType];
    if (files.IsOpen(slot)) return slot;
    if (!enabled_[fileType] || kFileNames[fileType][0] == '\0') return 0;

    const std::string folder = outputFolder();
    const std::string name = filename(fileType);
    slot = files.FreeFile();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder)) {
            MsgBox("Unable to create Detailed Output folder '" + folder + "'.", mb::Critical);
            slot = 0;
            return 0;
        }
    }
    try {
        files.Open(slot, name);
        return slot;
    } catch (const KelvoError& e) {
        slot = 0;
        // Another program holding the file shows here as a file or folder
        // we may not write to.
        const bool exists = fs::exists(name, ec);
        const bool denied = ::access(exists ? name.c_str() : folder.c_str(), W_OK) != 0 && errno == EACCES;
        if (denied)
            MsgBox("Output file '" + name + "' is already open. Please close and retry.", mb::Critical);
        else
            MsgBox(e.description);
        return 0;
    }
}

void CDetailedOutput::CloseFile(int fileType) {
    if (fileType < 0 || fileType >= kSlots || fileHandles_[fileType] == 0) return;
    const int16_t h = fileHandles_[fileType];
    fileHandles_[fileType] = 0;
    outputFiles().Close(h);
}

void CDetailedOutput::CloseFiles() {
    // Every slot is closed even when one of them cannot be written out; the
    // first failure is passed on afterwards.
    std::exception_ptr failure;
    for (int t = 0; t < kSlots; ++t) {
        try {
            CloseFile(t);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    Forget();
    if (failure) std::rethrow_exception(failure);
}

bool CDetailedOutput::IsOutputTimestep(int fileType, int16_t timestep, int16_t lastTimestep) const {
    if ((fileType == dofClassesSummary || fileType == dofClassesDetailed) &&
        (timestep == 0 || timestep == lastTimestep))
        return true;
    return timestep % timestepInterval(fileType) == 0;
}

int CDetailedOutput::GetQualifiedFileHandle(int fileType, int16_t timestep, int16_t lastTimestep) {
    const int t = Slot(fileType);
    if (!enabled_[t] || !IsOutputTimestep(t, timestep, lastTimestep)) return 0;
    const int16_t h = fileHandles_[t];
    return outputFiles().IsOpen(h) ? h : 0;
}

// ---------------------------------------------------------------------------
// Texts taken from the model

void CDetailedOutput::Forget() {
    classTexts_.clear();
    typeTexts_.clear();
    groupsReady_ = false;
    projectReady_ = false;
}

CDetailedOutput::Layout CDetailedOutput::LayoutOf(int fileType) const {
    if (singleFileBatch_) return sfBatchVerbose_ ? Layout::Verbose : Layout::Short;
    return minimized_[fileType] ? Layout::Short : Layout::Full;
}

const CDetailedOutput::ClassTexts& CDetailedOutput::ClassText(int16_t c) {
    static thread_local ClassTexts outside;
    ClassTexts* t = &outside;
    if (c >= 0 && c <= MaxClassSlots) {
        if (classTexts_.empty()) classTexts_.resize(MaxClassSlots + 1);
        t = &classTexts_[size_t(c)];
        if (t->ready) return *t;
    }
    const Model& m = model();
    const std::string code =
        m.gStateClassCodes.InRange(0, int(c)) ? m.gStateClassCodes(0, c).toText() : std::string();
    const bool inSet = m.gClassCover.InRange(int(m.gCurPVT), int(c));
    const int16_t cover = inSet ? m.gClassCover(m.gCurPVT, c) : int16_t(0);
    const int16_t stage = inSet ? m.gClassStage(m.gCurPVT, c) : int16_t(0);
    const std::string ctAbbr = GetCoverTypeAbbrev(cover);
    const std::string ssAbbr = TextAt(m.gStageAbbrevs, stage);

    t->code = Quoted(code);
    t->full = t->code + ',';
    AppendQuoted(t->full, GetCoverTypeCode(cover));
    t->full += ',';
    AppendQuoted(t->full, ctAbbr);
    t->full += ',';
    textio::AppendInt(t->full, stage);
    t->full += ',';
    AppendQuoted(t->full, ssAbbr);
    t->abbrevs = t->code + ',';
    AppendQuoted(t->abbrevs, ctAbbr);
    t->abbrevs += ',';
    AppendQuoted(t->abbrevs, ssAbbr);
    t->ready = true;
    return *t;
}

const CDetailedOutput::TypeTexts& CDetailedOutput::TypeText(int16_t n) {
    static thread_local TypeTexts outside;
    TypeTexts* t = &outside;
    if (n >= 0) {
        if (typeTexts_.size() <= size_t(n)) typeTexts_.resize(size_t(n) + 1);
        t = &typeTexts_[size_t(n)];
        if (t->ready) return *t;
    }
    if (n == 0) {
        // A succession: a bare 0 in place of the code.
        t->code = "0";
        t->full = "0,\"Deterministic\"";
    } else {
        const Model& m = model();
        const int index = m.gTransTypeIndex.InRange(int(n)) ? m.gTransTypeIndex(n) : -1;
        t->code = Quoted(GetTransTypeCode(n));
        t->full = t->code + ',';
        AppendQuoted(t->full, index >= 0 ? TextAt(m.gTransTypeNames, index) : std::string());
    }
    t->ready = true;
    return *t;
}

const std::vector<int>& CDetailedOutput::NamedGroups() {
    if (!groupsReady_) {
        namedGroups_.clear();
        const auto& names = model().gTransGroupNames;
        for (int g = 1; g <= session().MaxDistGrps; ++g)
            if (!TextAt(names, g).empty()) namedGroups_.push_back(g);
        groupsReady_ = true;
    }
    return namedGroups_;
}

// ---------------------------------------------------------------------------
// Lines

void CDetailedOutput::BeginLine(int16_t mc, int16_t timestep) {
    line_.clear();
    if (singleFileBatch_) {
        if (!projectReady_) {
            projectField_ = Quoted(MakeSafeFileName(model().gProjectName));
            projectReady_ = true;
        }
        line_ += projectField_;
        line_ += ',';
    }
    textio::AppendInt(line_, mc);
    line_ += ',';
    textio::AppendInt(line_, timestep);
}

void CDetailedOutput::WriteLine(int handle) { outputFiles()[handle].Raw(line_).EndLine(); }

void CDetailedOutput::WriteHeader(int fileType, std::initializer_list<const char*> fields, bool tsdColumns) {
    if (!enabled_[fileType] && !singleFileBatch_) return;
    const int h = OpenFile(fileType);
    if (h == 0) return;
    line_.clear();
    if (singleFileBatch_) line_ += "\"ProjectName\",";
    bool first = true;
    for (const char* f : fields) {
        if (!first) line_ += ',';
        AppendQuoted(line_, f);
        first = false;
    }
    if (tsdColumns) {
        line_ += ',';
        const auto& names = model().gTransGroupNames;
        first = true;
        for (int g : NamedGroups()) {
            if (!first) line_ += ',';
            AppendQuoted(line_, "TSD-" + TextAt(names, g));
            first = false;
        }
    }
    WriteLine(h);
}

void CDetailedOutput::WriteAllHdrs() {
    Forget();
    WriteDetTransHdr();
    WriteDetStateClassHdr();
    WriteSummStateClassHdr();
    WriteSummTransHdr();
    WriteTransByClassSummHdr();
}

void CDetailedOutput::WriteSummTransHdr() {
    WriteHeader(dofTransitionsSummary, {"MC", "Timestep", "TransGrpCode", "TransGrpName", "Area"}, false);
}

void CDetailedOutput::WriteDetTransHdr() {
    switch (LayoutOf(dofTransitionsDetailed)) {
    case Layout::Full:
        WriteHeader(dofTransitionsDetailed,
                    {"MC", "Timestep", "Pixel", "TransTypeCode", "TransTypeName", "StartClassCode",
                     "StartCTCode", "StartCTAbbr", "StartSSCode", "StartSSAbbr", "EndClassCode", "EndCTCode",
                     "EndCTAbbr", "EndSSCode", "EndSSAbbr", "Age", "Area"},
                    true);
        break;
    case Layout::Short:
        WriteHeader(dofTransitionsDetailed,
                    {"MC", "Timestep", "TransTypeCode", "StartClassCode", "EndClassCode", "Area"}, false);
        break;
    case Layout::Verbose:
        WriteHeader(dofTransitionsDetailed,
                    {"MC", "Timestep", "Pixel", "TransTypeCode", "StartClassCode", "EndClassCode", "Age",
                     "Area"},
                    false);
        break;
    }
}

void CDetailedOutput::WriteTransByClassSummHdr() {
    WriteHeader(dofTransitionsByClassesSummary,
                {"MC", "Timestep", "TransTypeCode", "TransTypeName", "StartClassCode", "StartCTAbbr",
                 "StartSSAbbr", "EndClassCode", "EndCTAbbr", "EndSSAbbr", "Area"},
                false);
}

void CDetailedOutput::WriteSummStateClassHdr() {
    WriteHeader(dofClassesSummary,
                {"MC", "Timestep", "ClassCode", "CTCode", "CTAbbr", "SSCode", "SSAbbr", "Area"}, false);
}

void CDetailedOutput::WriteDetStateClassHdr() {
    switch (LayoutOf(dofClassesDetailed)) {
    case Layout::Full:
        WriteHeader(dofClassesDetailed,
                    {"MC", "Timestep", "Pixel", "ClassCode", "CTCode", "CTAbbr", "SSCode", "SSAbbr", "Age",
                     "Area"},
                    true);
        break;
    case Layout::Short:
        WriteHeader(dofClassesDetailed, {"MC", "Timestep", "ClassCode", "Age", "Area"}, false);
        break;
    case Layout::Verbose:
        WriteHeader(dofClassesDetailed, {"MC", "Timestep", "Pixel", "ClassCode", "Age", "Area"}, false);
        break;
    }
}

// ---------------------------------------------------------------------------
// Rows

void CDetailedOutput::WriteSummTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int16_t groupSlot,
                                     float area) {
    const int h = GetQualifiedFileHandle(dofTransitionsSummary, timestep, lastTimestep);
    if (h == 0 || groupSlot < 3) return;
    const int g = groupSlot - 2;
    const std::string name = TextAt(model().gTransGroupNames, g);
    if (name.empty()) return;
    BeginLine(mc, timestep);
    line_ += ',';
    textio::AppendInt(line_, g);
    line_ += ',';
    AppendQuoted(line_, name);
    line_ += ',';
    textio::AppendSingle(line_, area);
    WriteLine(h);
}

void CDetailedOutput::WriteDetTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                                    int16_t transType, int16_t startClass, int16_t endClass, int16_t age,
                                    float area, const int16_t* tsdValues) {
    const int h = GetQualifiedFileHandle(dofTransitionsDetailed, timestep, lastTimestep);
    if (h == 0) return;
    const Layout layout = LayoutOf(dofTransitionsDetailed);
    BeginLine(mc, timestep);
    line_ += ',';
    if (layout != Layout::Short) {
        textio::AppendInt(line_, pixel);
        line_ += ',';
    }
    const TypeTexts& type = TypeText(transType);
    if (layout == Layout::Full) {
        line_ += type.full;
        line_ += ',';
        line_ += ClassText(startClass).full;
        line_ += ',';
        line_ += ClassText(endClass).full;
    } else {
        line_ += type.code;
        line_ += ',';
        line_ += ClassText(startClass).code;
        line_ += ',';
        line_ += ClassText(endClass).code;
    }
    line_ += ',';
    if (layout != Layout::Short) {
        textio::AppendInt(line_, age);
        line_ += ',';
    }
    textio::AppendSingle(line_, area);
    if (layout == Layout::Full) {
        line_ += ',';
        bool first = true;
        for (int g : NamedGroups()) {
            if (!first) line_ += ',';
            textio::AppendInt(line_, tsdValues ? tsdValues[g] : 0);
            first = false;
        }
    }
    WriteLine(h);
}

void CDetailedOutput::WriteTransByClassSumm(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                            int16_t transType, int16_t startClass, int16_t endClass,
                                            float area) {
    const int h = GetQualifiedFileHandle(dofTransitionsByClassesSummary, timestep, lastTimestep);
    if (h == 0) return;
    BeginLine(mc, timestep);
    line_ += ',';
    line_ += TypeText(transType).full;
    line_ += ',';
    line_ += ClassText(startClass).abbrevs;
    line_ += ',';
    line_ += ClassText(endClass).abbrevs;
    line_ += ',';
    textio::AppendSingle(line_, area);
    WriteLine(h);
}

void CDetailedOutput::WriteSummStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                          int16_t stateClass, float area) {
    const int h = GetQualifiedFileHandle(dofClassesSummary, timestep, lastTimestep);
    if (h == 0) return;
    BeginLine(mc, timestep);
    line_ += ',';
    line_ += ClassText(stateClass).full;
    line_ += ',';
    textio::AppendSingle(line_, area);
    WriteLine(h);
}

void CDetailedOutput::WriteDetStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                                         int16_t stateClass, int16_t age, float area, const int16_t* cellTSD) {
    const int h = GetQualifiedFileHandle(dofClassesDetailed, timestep, lastTimestep);
    if (h == 0) return;
    const Layout layout = LayoutOf(dofClassesDetailed);
    BeginLine(mc, timestep);
    line_ += ',';
    if (layout != Layout::Short) {
        textio::AppendInt(line_, pixel);
        line_ += ',';
    }
    const ClassTexts& c = ClassText(stateClass);
    line_ += layout == Layout::Full ? c.full : c.code;
    line_ += ',';
    textio::AppendInt(line_, age);
    line_ += ',';
    textio::AppendSingle(line_, area);
    if (layout == Layout::Full) {
        line_ += ',';
        bool first = true;
        for (int g : NamedGroups()) {
            if (!first) line_ += ',';
            textio::AppendInt(line_, cellTSD ? cellTSD[g] : 0);
            first = false;
        }
    }
    WriteLine(h);
}
