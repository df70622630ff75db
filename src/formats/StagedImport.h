#pragma once
// An import that replaces the model reads into it while the open project's
// windows go on showing the project they drew: nothing of that project is
// given up before the reading is complete. Without Commit() the model, the
// run settings, the file names, the project object and the strip come back
// as they were, so an import refused or cancelled part way leaves the open
// project as it was, its windows and its Modified mark included. Commit()
// gives the project up as a reset of the model does (its diagram and the
// windows drawn from it close with the model they drew) and puts what was
// read in its place.
#include <memory>
#include <optional>
#include <string>

#include "formats/PathwaySets.h"

class CProject;

class StagedImport {
public:
    StagedImport();
    ~StagedImport();
    StagedImport(const StagedImport&) = delete;
    StagedImport& operator=(const StagedImport&) = delete;

    void Commit();
    bool Committed() const { return !before_; }

private:
    std::optional<ModelSnapshot> before_;
    std::shared_ptr<CProject> project_;
    bool modified_ = false;
    std::string labels_[4];
    int16_t diagramReady_ = 0;
};

// RedimModelArrays(0) without its windows: the model as the reset leaves it
// once the project's diagram has closed, while that diagram stays on show.
void ResetModelForReading();
