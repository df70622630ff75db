#pragma once
// Class codes of the pathway sets held. A class's code is the stage followed
// by its cover-type code, as a project load gives it. A pathway file names
// classes by codes of its own, set by set (PVTClassCodes): the files read
// with it find classes by those too, but nothing written names them.
#include <cstdint>
#include <string>

#include "core/model/Model.h"
#include "core/model/RunSettings.h"
#include "core/TextFileContext.h"

// The code of class c of set p, the one a project load gives it: the stage
// followed by the cover-type code. Every file written names classes by it.
std::string ClassCodeOf(int p, int c);
// The first existing class of set p with this code: the code the pathway
// file gave it first (for the files read with that file), else its class
// code (for the files written since); 0 when none.
int FindClassByCode(int p, const std::string& code);
// The class number (state-class table) of the current set's class with this
// code, looked up as FindClassByCode does; -1 when none.
int16_t ClassNumberOfCode(const std::string& code);
// The class of set p with this cover type and stage, the last one when
// several match (as CheckClasses resolves destinations); 0 when none.
int FindClassByParts(int p, int16_t cover, int16_t stage);
// Fills the state-class table and the class parts from the classes of set p.
void LoadStateClassTable(int p);

// The model, run settings and file state as they were, put back when an
// import fails or is cancelled so that a bad file changes nothing.
class ModelSnapshot {
public:
    ModelSnapshot() : model_(model()), run_(runSettings()), files_(textFiles()) {}
    void Restore() {
        model() = std::move(model_);
        runSettings() = run_;
        textFiles() = std::move(files_);
    }

private:
    Model model_;
    RunSettings run_;
    TextFileState files_;
};
