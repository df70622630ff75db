#pragma once
// A project's five detailed-output files: their settings (kept with the
// project in the database) and the writers a run calls.
//
// File types (DetailedOutputFile): 0 "ClassesSummary.csv", 1
// "TransitionsSummary.csv", 2 "ClassesDetailed.csv", 3
// "TransitionsDetailed.csv", 4 "TransitionsByClassesSummary.csv"; every
// per-file setting has slots 0..5 (slot 5 has no file). A slot outside 0..5
// raises error 9.
//
// Open files are known by number, program-wide, so that the projects of a
// single-file batch write into the files of the batch's own object through a
// copy of its fileHandles. Rows are buffered and reach the disk in large
// blocks, into a file beside the output's own; CloseFile writes the rest and
// gives the file its name.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sim/detailed_output.h"

enum DetailedOutputFile : int16_t {
    dofClassesSummary = 0,
    dofTransitionsSummary = 1,
    dofClassesDetailed = 2,
    dofTransitionsDetailed = 3,
    dofTransitionsByClassesSummary = 4,
};

class CDetailedOutput final : public sim::IDetailedOutput {
public:
    static constexpr int kSlots = 6;
    using Handles = std::array<int16_t, kSlots>;

    // ---- settings ------------------------------------------------------
    Handles fileHandles() const { return fileHandles_; }
    void fileHandles(const Handles& v);

    bool SingleFileBatch() const { return singleFileBatch_; }
    void SingleFileBatch(bool v) {
        singleFileBatch_ = v;
        projectReady_ = false;
    }
    bool SFBatchVerbose() const { return sfBatchVerbose_; }
    void SFBatchVerbose(bool v) { sfBatchVerbose_ = v; }
    const std::string& SFBatchOutputDir() const { return sfBatchOutputDir_; }
    void SFBatchOutputDir(const std::string& v) { sfBatchOutputDir_ = v; }
    bool DetTransDetermEna() const override { return detTransDetermEna_; }
    void DetTransDetermEna(bool v) { detTransDetermEna_ = v; }
    bool DBOutputEnabled() const { return dbOutputEnabled_; }
    void DBOutputEnabled(bool v) { dbOutputEnabled_ = v; }

    bool Minimized(int fileType) const;
    void Minimized(int fileType, bool v);
    bool Enabled(int fileType) const;
    void Enabled(int fileType, bool v);
    // The stored interval when it is above 0, else 1.
    int16_t timestepInterval(int fileType) const;
    void timestepInterval(int fileType, int16_t v);

    // The chosen folder; "" when it is the project's default folder.
    std::string outputFolderSetting() const;
    // The folder the files go to: in single-file batch mode the batch folder
    // (SFBatchOutputDir, else the default batch folder); otherwise the
    // chosen folder, or the project's default folder when none is chosen.
    std::string outputFolder() const;
    // Stores "" when v is exactly the project's default folder, so a
    // project that keeps the default follows its own name.
    void outputFolder(const std::string& v);

    // The program folder, "output" and the project name made safe as one
    // folder name (never "." or "..").
    static std::string DefaultFolder();
    // The project's name made safe as one folder name.
    static std::string ProjectFolderName();
    // The program folder, "output" and "batch".
    static std::string DefaultBatchFolder();
    // The folder that holds "output"; the program's own folder unless a
    // test put another in its place (an empty path restores it).
    static std::filesystem::path ProgramFolder();
    static void SetProgramFolder(const std::filesystem::path& folder);

    // ---- files -----------------------------------------------------------
    // The slot's number; for an enabled type with an empty slot the next
    // free number is put into the slot (no file is opened). 0 otherwise.
    int16_t fileHandle(int fileType);
    // Folder, separator and the type's file name; "" for slot 5.
    std::string filename(int fileType) const;
    // Opens the type's file afresh (creating its folder) and returns its
    // number; the open file's number when one is already open; 0 when the
    // type is disabled or the file could not be opened (reported once).
    int16_t OpenFile(int fileType);
    // Files that could not be opened since the header lines were last
    // written (each reported when it failed).
    int OpenFailures() const { return openFailures_; }
    // Makes the folder with every missing folder above it: "" when it is
    // there, else the message that says which folder and why.
    static std::string CreateFolder(const std::string& folder);
    // Tests: where the rows of an output file go in place of the file
    // beside it (a descriptor, or -1 for the usual way); empty restores it.
    static void OpenFilesWith(std::function<int(const std::filesystem::path&)> opener);
    void CloseFile(int fileType);
    void CloseFiles();
    // Closes the files of a run that was not done: one that would replace a
    // file already there is dropped, so that the file stays as it was; the
    // others are closed as CloseFiles closes them.
    void CloseNewFilesOnly();
    // Files shared by several runs (a single-file batch): KeepRows marks
    // where the next run's rows begin in each open file; DropRowsSinceKept
    // cuts the files back to that mark, so that a run that did not end
    // leaves none of its rows.
    void KeepRows();
    void DropRowsSinceKept();

    // Class files (0, 2): timestep 0 and the last timestep always; every
    // file: multiples of its interval.
    bool IsOutputTimestep(int fileType, int16_t timestep, int16_t lastTimestep) const;
    // The open file's number when the type is enabled and the timestep is
    // one of its output timesteps; else 0. A type whose file is not open
    // (it failed to open) gets 0, so its rows are skipped.
    int GetQualifiedFileHandle(int fileType, int16_t timestep, int16_t lastTimestep) override;
    bool WritesCellRows() override;

    // ---- rows from several threads ---------------------------------------
    bool PrepareConcurrentRows(const std::vector<int16_t>& types) override;
    void RedirectRows(Rows* into) override;
    void AppendRows(Rows& rows) override;
    void WriteQueued() override;

    // ---- header lines ----------------------------------------------------
    void WriteAllHdrs();
    void WriteSummTransHdr();
    void WriteDetTransHdr();
    void WriteTransByClassSummHdr();
    void WriteSummStateClassHdr();
    void WriteDetStateClassHdr();

    // ---- rows ------------------------------------------------------------
    void WriteSummTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int16_t groupSlot,
                        float area) override;
    void WriteDetTrans(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                       int16_t transType, int16_t startClass, int16_t endClass, int16_t age,
                       float area, const int16_t* tsdValues) override;
    void WriteTransByClassSumm(int16_t mc, int16_t timestep, int16_t lastTimestep,
                               int16_t transType, int16_t startClass, int16_t endClass,
                               float area) override;
    void WriteSummStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep,
                             int16_t stateClass, float area) override;
    void WriteDetStateClass(int16_t mc, int16_t timestep, int16_t lastTimestep, int32_t pixel,
                            int16_t stateClass, int16_t age, float area,
                            const int16_t* cellTSD) override;

private:
    enum class Layout { Full, Short, Verbose };
    // Texts of one class slot, quoted and joined, taken from the model once
    // per run.
    struct ClassTexts {
        bool ready = false;
        std::string code;      // "code"
        std::string full;      // "code","ct",ct abbr",ss,"ss abbr"
        std::string abbrevs;   // "code","ct abbr","ss abbr"
    };
    struct TypeTexts {
        bool ready = false;
        std::string code;      // "code" (bare 0 for succession)
        std::string full;      // "code","name"
    };

    static int Slot(int fileType);
    Layout LayoutOf(int fileType) const;
    void Forget();
    // Texts made once per run: the ready ones are read inline, row after
    // row.
    const ClassTexts& ClassText(int16_t slot) {
        if (slot >= 0 && std::size_t(slot) < classTexts_.size() && classTexts_[std::size_t(slot)].ready)
            return classTexts_[std::size_t(slot)];
        return MakeClassText(slot);
    }
    const ClassTexts& MakeClassText(int16_t slot);
    const TypeTexts& TypeText(int16_t transType);
    const std::vector<int>& NamedGroups() { return groupsReady_ ? namedGroups_ : MakeNamedGroups(); }
    const std::vector<int>& MakeNamedGroups();
    // The quoted project field and its comma in a single-file batch, else
    // "".
    const std::string& ProjectField() { return projectReady_ ? projectField_ : MakeProjectField(); }
    const std::string& MakeProjectField();
    // The start of a row of file `handle`: the project field in a
    // single-file batch, the simulation and the timestep, and a comma.
    std::string& BeginLine(int handle, int16_t mc, int16_t timestep);
    void EndLine(int handle);
    void WriteHeader(int fileType, std::initializer_list<const char*> fields, bool tsdColumns);

    // Settings, in the order the project keeps them.
    Handles fileHandles_{};
    std::array<int16_t, kSlots> timestepInterval_{};
    std::string outputFolder_;
    std::array<bool, kSlots> enabled_{};
    std::array<bool, kSlots> minimized_{};
    bool dbOutputEnabled_ = false;
    bool detTransDetermEna_ = false;
    bool singleFileBatch_ = false;
    bool sfBatchVerbose_ = false;
    std::string sfBatchOutputDir_;

    // Opening failures of the files of the current run.
    int openFailures_ = 0;
    std::string failedFolder_;

    // Per-run texts.
    std::vector<ClassTexts> classTexts_;
    std::vector<TypeTexts> typeTexts_;
    std::vector<int> namedGroups_;
    bool groupsReady_ = false;
    std::string projectField_;
    bool projectReady_ = false;
};
