#pragma once
// A project's settings for the five detailed-output files, kept with the
// project in the database. File numbers (DetailedOutputFile): 0
// "ClassesSummary.csv", 1 "TransitionsSummary.csv", 2 "ClassesDetailed.csv",
// 3 "TransitionsDetailed.csv", 4 "TransitionsByClassesSummary.csv"; every
// per-file setting has slots 0..5. A slot outside 0..5 raises error 9.
#include <array>
#include <cstdint>
#include <string>

enum DetailedOutputFile : int16_t {
    dofClassesSummary = 0,
    dofTransitionsSummary = 1,
    dofClassesDetailed = 2,
    dofTransitionsDetailed = 3,
    dofTransitionsByClassesSummary = 4,
};

class CDetailedOutput {
public:
    static constexpr int kSlots = 6;

    bool Enabled(int fileType) const;
    void Enabled(int fileType, bool v);
    // The stored interval when it is above 0, else 1.
    int16_t timestepInterval(int fileType) const;
    void timestepInterval(int fileType, int16_t v);
    bool Minimized(int fileType) const;
    void Minimized(int fileType, bool v);

    bool DetTransDetermEna() const { return detTransDetermEna_; }
    void DetTransDetermEna(bool v) { detTransDetermEna_ = v; }
    bool DBOutputEnabled() const { return dbOutputEnabled_; }
    void DBOutputEnabled(bool v) { dbOutputEnabled_ = v; }
    bool SingleFileBatch() const { return singleFileBatch_; }
    void SingleFileBatch(bool v) { singleFileBatch_ = v; }
    bool SFBatchVerbose() const { return sfBatchVerbose_; }
    void SFBatchVerbose(bool v) { sfBatchVerbose_ = v; }
    const std::string& SFBatchOutputDir() const { return sfBatchOutputDir_; }
    void SFBatchOutputDir(const std::string& v) { sfBatchOutputDir_ = v; }

    // The folder the files go to: in single-file batch mode the batch folder
    // (SFBatchOutputDir, else the default batch folder); otherwise the
    // chosen folder, or the project's default folder when none is chosen.
    std::string outputFolder() const;
    // Stores "" when v is the project's default folder, so a project that
    // keeps the default follows its own name.
    void outputFolder(const std::string& v);
    // The chosen folder; "" when it is the default folder.
    std::string outputFolderSetting() const;

    // Program folder/output/<project name made safe for file names>.
    static std::string DefaultFolder();
    // Program folder/output/batch.
    static std::string DefaultBatchFolder();

private:
    static int Slot(int fileType);

    std::array<int16_t, kSlots> timestepInterval_{};
    std::string outputFolder_;
    std::array<bool, kSlots> enabled_{};
    std::array<bool, kSlots> minimized_{};
    bool dbOutputEnabled_ = false;
    bool detTransDetermEna_ = false;
    bool singleFileBatch_ = false;
    bool sfBatchVerbose_ = false;
    std::string sfBatchOutputDir_;
};
