#include "sim/CDetailedOutput.h"

#include "core/Startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <exception>
#include <functional>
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

constexpr std::size_t kBlock = 1 << 20;

constexpr long kDiskFull = 61;
constexpr long kPermissionDenied = 70;

// A file that could not be written, in words that say which and why: a full
// disk as such, anything else as an access error with the system's reason.
[[noreturn]] void RaiseWriteFailure(const fs::path& file, int error) {
    if (error == ENOSPC || error == EDQUOT)
        throw KelvoError(kDiskFull, "Kelvo",
                         "Disk full\n\nThe disk has no room left for the output file '" + file.string() + "'.");
    throw KelvoError(kelvo_err::PathFileAccess, "Kelvo",
                     "Path/File access error\n\nThe output file '" + file.string() + "' could not be written (" +
                         std::strerror(error) + ").");
}

// Where the rows of a file go instead of its file beside; nothing when
// unset or when it gives -1.
std::function<int(const fs::path&)>& openerOverride() {
    static std::function<int(const fs::path&)> opener;
    return opener;
}

// An open output file. Its rows are written to a file beside it, which
// takes its name only when it is closed whole: a failure never leaves a
// file cut mid-row under the output's name, and whatever stands under that
// name (a link included) is replaced, never written through. Rows gather in
// `lines`, a block of whole lines, and are queued a block at a time.
struct OutFile {
    int fd = -1;
    fs::path path;   // the file's own name
    fs::path temp;   // the file beside it, until it is closed
    std::string lines;
    // A write failed (with `error`); later blocks of the file are dropped.
    bool failed = false;
    int error = 0;
    // The failure has been raised; it is not raised again.
    bool reported = false;
    // Where the rows of the project in progress begin (KeepRows); -1 none.
    off_t kept = -1;
    ~OutFile() {
        if (fd >= 0) ::close(fd);
        if (!temp.empty()) ::unlink(temp.c_str());
    }
};

// Blocks handed over for writing, in the order they reach the files. A
// block is handed over by swapping buffers, and written buffers are kept for
// the next: a run in its stride allocates nothing here. The queue is
// written when it holds kMaxQueued bytes, when a file closes, or by
// WriteQueued, which a run calls on one thread while its other threads
// step cells.
class BlockQueue {
public:
    // Queues `text` for f and leaves an empty buffer in its place.
    void Hand(OutFile& f, std::string& text) {
        if (text.empty()) return;
        blocks_.push_back({&f, {}});
        blocks_.back().text.swap(text);
        if (!spare_.empty()) {
            text.swap(spare_.back());
            spare_.pop_back();
        }
        bytes_ += blocks_.back().text.size();
        // Write, which may run on a thread that must not throw, then
        // keeps every buffer without allocating.
        if (spare_.capacity() < spare_.size() + blocks_.size()) spare_.reserve(2 * (spare_.size() + blocks_.size()));
        if (bytes_ >= kMaxQueued) Write();
    }

    // Writes every queued block; a file that does not take its block is
    // marked failed.
    void Write() noexcept {
        std::size_t i = 0;
        while (i < blocks_.size()) {
            OutFile& f = *blocks_[i].file;
            int n = 0;
            while (i + std::size_t(n) < blocks_.size() && n < kMaxIov && blocks_[i + std::size_t(n)].file == &f) {
                const std::string& t = blocks_[i + std::size_t(n)].text;
                iov_[std::size_t(n)] = {const_cast<char*>(t.data()), t.size()};
                ++n;
            }
            if (!f.failed) {
                f.error = WriteAll(f.fd, iov_.data(), n);
                f.failed = f.error != 0;
            }
            i += std::size_t(n);
        }
        for (Block& b : blocks_) {
            b.text.clear();
            spare_.push_back(std::move(b.text));
        }
        blocks_.clear();
        bytes_ = 0;
    }

    // Lets the kept buffers go.
    void Release() {
        Write();
        std::vector<Block>().swap(blocks_);
        std::vector<std::string>().swap(spare_);
    }

private:
    static constexpr std::size_t kMaxQueued = 16 * kBlock;
    static constexpr int kMaxIov = 256;
    static_assert(kMaxIov <= IOV_MAX);
    struct Block {
        OutFile* file;
        std::string text;
    };

    // Every byte of iov[0..n), as long as the file takes it: 0, or the
    // system's error number.
    static int WriteAll(int fd, iovec* iov, int n) {
        while (n > 0) {
            const ssize_t w = ::writev(fd, iov, n);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errno;
            if (w == 0) return ENOSPC;   // a device that takes nothing more
            std::size_t left = std::size_t(w);
            while (n > 0 && left >= iov->iov_len) {
                left -= iov->iov_len;
                ++iov;
                --n;
            }
            if (n > 0) {
                iov->iov_base = static_cast<char*>(iov->iov_base) + left;
                iov->iov_len -= left;
            }
        }
        return 0;
    }

    std::vector<Block> blocks_;
    std::vector<std::string> spare_;
    std::size_t bytes_ = 0;
    std::array<iovec, kMaxIov> iov_{};
};

// The open output files by number, shared by every CDetailedOutput object.
// A write that failed is raised when the next block of the file is handed
// over, or at the latest when the file is closed.
class OutputFiles {
public:
    static constexpr int kMaxNumber = 511;
    // Texts shorter than this are copied into the file's block rather than
    // queued on their own.
    static constexpr std::size_t kOwnBlock = 16 * 1024;

    bool IsOpen(int h) const { return h > 0 && h <= kMaxNumber && files_[h] != nullptr; }
    // The block that the next line of file h is appended to.
    std::string& Lines(int h) { return files_[h]->lines; }
    // A line (with its CR LF) was appended to Lines(h). A full block is
    // written at once, while it is still in the cache.
    void LineDone(int h) {
        OutFile& f = *files_[h];
        if (f.lines.size() < kBlock) return;
        Hand(f, f.lines);
        queue_.Write();
        RaiseIfFailed(f);
    }
    // Rows of file h after those already there, queued for WriteQueued;
    // `text` is left empty.
    void Append(int h, std::string& text) {
        OutFile& f = *files_[h];
        if (text.size() < kOwnBlock) {
            f.lines += text;
            text.clear();
            if (f.lines.size() >= kBlock) Hand(f, f.lines);
            return;
        }
        Hand(f, f.lines);
        Hand(f, text);
    }
    void WriteQueued() { queue_.Write(); }

    int16_t FreeFile() const {
        for (int h = 1; h <= kMaxNumber; ++h)
            if (!files_[h]) return int16_t(h);
        throw KelvoError(67, "CDetailedOutput", "Too many files");
    }
    // Opens the file that takes the rows of `path`, beside it in the same
    // folder. A folder standing under the name, or a file there that may
    // not be replaced, refuses at once rather than after the run.
    void Open(int16_t h, const fs::path& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                throw KelvoError(kelvo_err::PathFileAccess, "Kelvo",
                                 "Path/File access error\n\nA folder stands in the place of the output file '" +
                                     path.string() + "'.");
            if (S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) != 0 && errno == EACCES)
                throw KelvoError(kPermissionDenied, "Kelvo", "Permission denied");
        }
        auto f = std::make_unique<OutFile>();
        f->path = path;
        if (openerOverride()) f->fd = openerOverride()(path);
        for (int attempt = 0; f->fd < 0 && attempt < 100; ++attempt) {
            static std::atomic<unsigned> serial{0};
            f->temp = path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                            std::to_string(serial++) + ".part");
            f->fd = ::open(f->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (f->fd < 0 && errno != EEXIST) break;
        }
        if (f->fd < 0) {
            const int error = errno;
            f->temp.clear();
            if (error == EACCES || error == EPERM)
                throw KelvoError(kPermissionDenied, "Kelvo", "Permission denied");
            RaiseWriteFailure(path, error);
        }
        f->lines.reserve(kBlock + 1024);
        files_[h] = std::move(f);
    }
    // Writes the rest of file h and gives it its name; a file that could not
    // be written whole is removed and its failure raised (unless already
    // raised during the run).
    void Close(int h) {
        if (!IsOpen(h)) return;
        OutFile& f = *files_[h];
        queue_.Hand(f, f.lines);
        queue_.Write();
        const std::unique_ptr<OutFile> gone = std::move(files_[h]);
        int error = gone->failed ? gone->error : 0;
        if (::close(gone->fd) != 0 && error == 0) error = errno;
        gone->fd = -1;
        if (error == 0 && !gone->temp.empty()) {
            if (::rename(gone->temp.c_str(), gone->path.c_str()) == 0)
                gone->temp.clear();
            else
                error = errno;
        }
        if (std::none_of(files_.begin(), files_.end(), [](const auto& p) { return p != nullptr; }))
            queue_.Release();
        if (error != 0 && !gone->reported) RaiseWriteFailure(gone->path, error);
    }

    // Writes out the rows of file h so far and remembers its length there.
    void Keep(int h) {
        if (!IsOpen(h)) return;
        OutFile& f = *files_[h];
        queue_.Hand(f, f.lines);
        queue_.Write();
        f.kept = f.failed ? -1 : ::lseek(f.fd, 0, SEEK_CUR);
    }
    // Drops every row of file h after its kept length. A file that cannot
    // be cut back is failed: it is removed when closed, not left with rows
    // it must not hold.
    void DropToKept(int h) {
        if (!IsOpen(h)) return;
        OutFile& f = *files_[h];
        f.lines.clear();
        queue_.Write();
        if (f.failed) return;
        errno = 0;
        if (f.kept < 0 || ::ftruncate(f.fd, f.kept) != 0 || ::lseek(f.fd, f.kept, SEEK_SET) != f.kept) {
            f.failed = true;
            f.error = errno != 0 ? errno : EIO;
        }
    }

    // Something stands under the name of file h.
    bool Replaces(int h) const {
        struct stat st {};
        return IsOpen(h) && ::lstat(files_[h]->path.c_str(), &st) == 0;
    }
    // Drops file h with the rows written to it; the file under its name is
    // not touched.
    void Discard(int h) {
        if (!IsOpen(h)) return;
        // Queued blocks point at the file.
        queue_.Write();
        files_[h].reset();
        if (std::none_of(files_.begin(), files_.end(), [](const auto& p) { return p != nullptr; }))
            queue_.Release();
    }

private:
    static void RaiseIfFailed(OutFile& f) {
        if (!f.failed || f.reported) return;
        f.reported = true;
        RaiseWriteFailure(f.path, f.error);
    }
    void Hand(OutFile& f, std::string& text) {
        RaiseIfFailed(f);
        queue_.Hand(f, text);
    }

    std::array<std::unique_ptr<OutFile>, kMaxNumber + 1> files_{};
    BlockQueue queue_;
};

// Where the calling thread's rows go instead of the files (RedirectRows).
thread_local sim::IDetailedOutput::Rows* tRedirect = nullptr;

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
    return ::ProgramFolder();
}

void CDetailedOutput::SetProgramFolder(const fs::path& folder) { programFolderOverride() = folder; }

std::string CDetailedOutput::ProjectFolderName() { return SafeFolderName(model().gProjectName); }

std::string CDetailedOutput::DefaultFolder() { return (ProgramFolder() / "output" / ProjectFolderName()).string(); }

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

std::string CDetailedOutput::CreateFolder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return {};
    std::string why = ec ? ec.message() : std::string("Not a directory");
    // A file where a folder of the path should be: say which.
    for (fs::path p = fs::path(folder); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
        std::error_code e;
        const fs::file_status st = fs::symlink_status(p, e);
        if (!fs::exists(st)) continue;
        if (!fs::is_directory(fs::status(p, e))) why = "'" + p.string() + "' is a file, not a folder";
        break;
    }
    return "Unable to create Detailed Output folder '" + folder + "'.\n\n" + why + ".";
}

int16_t CDetailedOutput::OpenFile(int fileType) {
    if (fileType < 0 || fileType >= kSlots) return 0;
    OutputFiles& files = outputFiles();
    int16_t& slot = fileHandles_[fileType];
    if (files.IsOpen(slot)) return slot;
    if (!enabled_[fileType] || kFileNames[fileType][0] == '\0') return 0;

    const std::string folder = outputFolder();
    const std::string name = filename(fileType);
    slot = 0;
    // A folder that cannot be made is said once, not once per file.
    if (folder == failedFolder_) {
        ++openFailures_;
        return 0;
    }
    const std::string problem = CreateFolder(folder);
    if (!problem.empty()) {
        failedFolder_ = folder;
        ++openFailures_;
        MsgBox(problem, mb::Critical);
        return 0;
    }
    try {
        slot = files.FreeFile();
        files.Open(slot, name);
        return slot;
    } catch (const KelvoError& e) {
        slot = 0;
        ++openFailures_;
        // Another program holding the file shows here as a file or folder
        // we may not write to.
        if (e.number == kPermissionDenied)
            MsgBox("Output file '" + name + "' is already open. Please close and retry.", mb::Critical);
        else
            MsgBox(e.description);
        return 0;
    }
}

void CDetailedOutput::OpenFilesWith(std::function<int(const fs::path&)> opener) {
    openerOverride() = std::move(opener);
}

void CDetailedOutput::CloseFile(int fileType) {
    if (fileType < 0 || fileType >= kSlots || fileHandles_[fileType] == 0) return;
    const int16_t h = fileHandles_[fileType];
    fileHandles_[fileType] = 0;
    outputFiles().Close(h);
}

void CDetailedOutput::KeepRows() {
    for (int t = 0; t < kSlots; ++t) outputFiles().Keep(fileHandles_[t]);
}

void CDetailedOutput::DropRowsSinceKept() {
    for (int t = 0; t < kSlots; ++t) outputFiles().DropToKept(fileHandles_[t]);
}

void CDetailedOutput::CloseNewFilesOnly() {
    for (int t = 0; t < kSlots; ++t) {
        const int16_t h = fileHandles_[t];
        if (!outputFiles().Replaces(h)) continue;
        fileHandles_[t] = 0;
        outputFiles().Discard(h);
    }
    CloseFiles();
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
    // Asked row after row: no division for the usual interval of 1.
    const int16_t every = timestepInterval(fileType);
    return every == 1 || timestep % every == 0;
}

int CDetailedOutput::GetQualifiedFileHandle(int fileType, int16_t timestep, int16_t lastTimestep) {
    const int t = Slot(fileType);
    if (!enabled_[t] || !IsOutputTimestep(t, timestep, lastTimestep)) return 0;
    const int16_t h = fileHandles_[t];
    return outputFiles().IsOpen(h) ? h : 0;
}

bool CDetailedOutput::WritesCellRows() {
    for (const int t : {dofClassesDetailed, dofTransitionsDetailed})
        if (enabled_[t] && outputFiles().IsOpen(fileHandles_[t])) return true;
    return false;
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

const CDetailedOutput::ClassTexts& CDetailedOutput::MakeClassText(int16_t c) {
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
        static const std::string code = "0", full = "0,\"Deterministic\"";
        t->code = code;
        t->full = full;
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

const std::vector<int>& CDetailedOutput::MakeNamedGroups() {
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

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline int DigitCount(uint32_t u) {
    for (int n = 1;; n += 4) {
        if (u < 10) return n;
        if (u < 100) return n + 1;
        if (u < 1000) return n + 2;
        if (u < 10000) return n + 3;
        u /= 10000;
    }
}

// Decimal digits of v at p (room for 11 characters); the end. The digits
// go straight to their place: read back from a scratch buffer, the pairs
// just stored would stall the loads.
inline char* IntDigits(char* p, int32_t v) {
    uint32_t u = uint32_t(v);
    if (v < 0) {
        *p++ = '-';
        u = 0u - u;
    }
    char* const end = p + DigitCount(u);
    char* t = end;
    while (u >= 100) {
        const uint32_t q = u / 100, r = u - q * 100;
        t -= 2;
        std::memcpy(t, kPairs + 2 * r, 2);
        u = q;
    }
    if (u >= 10) {
        t -= 2;
        std::memcpy(t, kPairs + 2 * u, 2);
    } else {
        *--t = char('0' + u);
    }
    return end;
}

inline void Num(std::string& out, int32_t v) {
    char buf[12];
    out.append(buf, IntDigits(buf, v));
}

inline void Area(std::string& out, float v) {
    char buf[textio::kNumberTextMax];
    out.append(buf, textio::SingleToChars(buf, v));
}

// The TSD counters of the named groups, after the comma that follows the
// area; gathered in a small buffer and appended a few at a time.
void TSDColumns(std::string& out, const std::vector<int>& groups, const int16_t* values) {
    char buf[32 * 7 + 8];
    char* p = buf;
    *p++ = ',';
    for (size_t k = 0; k < groups.size(); ++k) {
        if (k) *p++ = ',';
        p = IntDigits(p, values ? values[groups[k]] : 0);
        if (p - buf > 32 * 7) {
            out.append(buf, p);
            p = buf;
        }
    }
    out.append(buf, p);
}

}  // namespace

const std::string& CDetailedOutput::MakeProjectField() {
    if (!projectReady_) {
        projectField_.clear();
        if (singleFileBatch_) {
            projectField_ = Quoted(MakeSafeFileName(model().gProjectName));
            projectField_ += ',';
        }
        projectReady_ = true;
    }
    return projectField_;
}

std::string& CDetailedOutput::BeginLine(int handle, int16_t mc, int16_t timestep) {
    std::string& line = tRedirect ? tRedirect->For(handle) : outputFiles().Lines(handle);
    line += ProjectField();
    Num(line, mc);
    line += ',';
    Num(line, timestep);
    line += ',';
    return line;
}

void CDetailedOutput::EndLine(int handle) {
    if (tRedirect) {
        tRedirect->For(handle) += "\r\n";
        return;
    }
    outputFiles().Lines(handle) += "\r\n";
    outputFiles().LineDone(handle);
}

// Every text a row can take is made before the threads start, so that
// they only read the writer.
bool CDetailedOutput::PrepareConcurrentRows(const std::vector<int16_t>& types) {
    for (int c = 0; c <= MaxClassSlots; ++c) ClassText(int16_t(c));
    TypeText(0);
    for (const int16_t n : types) TypeText(n);
    NamedGroups();
    ProjectField();
    return true;
}

void CDetailedOutput::RedirectRows(Rows* into) { tRedirect = into; }

void CDetailedOutput::AppendRows(Rows& rows) {
    OutputFiles& files = outputFiles();
    for (int k = 0; k < 4 && rows.handle[k] != 0; ++k) {
        std::string& text = rows.text[k];
        if (files.IsOpen(rows.handle[k]) && !text.empty())
            files.Append(rows.handle[k], text);
        else
            text.clear();
    }
}

void CDetailedOutput::WriteQueued() { outputFiles().WriteQueued(); }

void CDetailedOutput::WriteHeader(int fileType, std::initializer_list<const char*> fields, bool tsdColumns) {
    if (!enabled_[fileType] && !singleFileBatch_) return;
    const int h = OpenFile(fileType);
    if (h == 0) return;
    std::string& line = outputFiles().Lines(h);
    if (singleFileBatch_) line += "\"ProjectName\",";
    bool first = true;
    for (const char* f : fields) {
        if (!first) line += ',';
        AppendQuoted(line, f);
        first = false;
    }
    if (tsdColumns) {
        line += ',';
        const auto& names = model().gTransGroupNames;
        first = true;
        for (int g : NamedGroups()) {
            if (!first) line += ',';
            AppendQuoted(line, "TSD-" + TextAt(names, g));
            first = false;
        }
    }
    EndLine(h);
}

void CDetailedOutput::WriteAllHdrs() {
    Forget();
    openFailures_ = 0;
    failedFolder_.clear();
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
    std::string& l = BeginLine(h, mc, timestep);
    Num(l, g);
    l += ',';
    AppendQuoted(l, name);
    l += ',';
    Area(l, area);
    EndLine(h);
}

void CDetailedOutput::WriteDetTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                                    int16_t transType, int16_t startClass, int16_t endClass, int16_t age,
                                    float area, const int16_t* tsdValues) {
    const int h = GetQualifiedFileHandle(dofTransitionsDetailed, timestep, lastTimestep);
    if (h == 0) return;
    const Layout layout = LayoutOf(dofTransitionsDetailed);
    const TypeTexts& type = TypeText(transType);
    const ClassTexts& from = ClassText(startClass);
    const ClassTexts& to = ClassText(endClass);
    std::string& l = BeginLine(h, mc, timestep);
    if (layout != Layout::Short) {
        Num(l, pixel);
        l += ',';
    }
    const bool full = layout == Layout::Full;
    l += full ? type.full : type.code;
    l += ',';
    l += full ? from.full : from.code;
    l += ',';
    l += full ? to.full : to.code;
    l += ',';
    if (layout != Layout::Short) {
        Num(l, age);
        l += ',';
    }
    Area(l, area);
    if (full) TSDColumns(l, NamedGroups(), tsdValues);
    EndLine(h);
}

void CDetailedOutput::WriteTransByClassSumm(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                            int16_t transType, int16_t startClass, int16_t endClass,
                                            float area) {
    const int h = GetQualifiedFileHandle(dofTransitionsByClassesSummary, timestep, lastTimestep);
    if (h == 0) return;
    const TypeTexts& type = TypeText(transType);
    const ClassTexts& from = ClassText(startClass);
    const ClassTexts& to = ClassText(endClass);
    std::string& l = BeginLine(h, mc, timestep);
    l += type.full;
    l += ',';
    l += from.abbrevs;
    l += ',';
    l += to.abbrevs;
    l += ',';
    Area(l, area);
    EndLine(h);
}

void CDetailedOutput::WriteSummStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep,
                                          int16_t stateClass, float area) {
    const int h = GetQualifiedFileHandle(dofClassesSummary, timestep, lastTimestep);
    if (h == 0) return;
    const ClassTexts& c = ClassText(stateClass);
    std::string& l = BeginLine(h, mc, timestep);
    l += c.full;
    l += ',';
    Area(l, area);
    EndLine(h);
}

void CDetailedOutput::WriteDetStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                                         int16_t stateClass, int16_t age, float area, const int16_t* cellTSD) {
    const int h = GetQualifiedFileHandle(dofClassesDetailed, timestep, lastTimestep);
    if (h == 0) return;
    const Layout layout = LayoutOf(dofClassesDetailed);
    const ClassTexts& c = ClassText(stateClass);
    const std::string& cls = layout == Layout::Full ? c.full : c.code;
    const std::vector<int>& groups = NamedGroups();
    const std::size_t tsd = layout == Layout::Full ? groups.size() : 0;
    const std::string& project = ProjectField();
    std::string& l = tRedirect ? tRedirect->For(h) : outputFiles().Lines(h);
    // One row per cell and timestep: written in place after room for the
    // longest row is made. Put together aside and appended, the row would
    // be read back while its bytes are still being stored.
    const std::size_t at = l.size();
    l.resize(at + project.size() + 3 * 12 + cls.size() + 1 + 7 + textio::kNumberTextMax + 1 + 7 * tsd + 2);
    char* const start = l.data() + at;
    char* p = start;
    if (!project.empty()) {
        std::memcpy(p, project.data(), project.size());
        p += project.size();
    }
    p = IntDigits(p, mc);
    *p++ = ',';
    p = IntDigits(p, timestep);
    *p++ = ',';
    if (layout != Layout::Short) {
        p = IntDigits(p, pixel);
        *p++ = ',';
    }
    std::memcpy(p, cls.data(), cls.size());
    p += cls.size();
    *p++ = ',';
    p = IntDigits(p, age);
    *p++ = ',';
    p = textio::SingleToChars(p, area);
    if (layout == Layout::Full) {
        // The full layout has the comma after the area even without groups.
        *p++ = ',';
        for (std::size_t k = 0; k < tsd; ++k) {
            if (k) *p++ = ',';
            p = IntDigits(p, cellTSD ? cellTSD[groups[k]] : 0);
        }
    }
    *p++ = '\r';
    *p++ = '\n';
    l.resize(at + std::size_t(p - start));
    if (!tRedirect) outputFiles().LineDone(h);
}
