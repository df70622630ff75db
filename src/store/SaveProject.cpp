#include "store/SaveProject.h"

#include <string>

#include "core/clsDBEngine.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "core/model/PathwaySlots.h"
#include "core/TextFileContext.h"
#include "platform/host.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/ProjectTables.h"
#include "core/StaleResults.h"
#include "core/StoreWindows.h"
#include "store/StoredOutput.h"

namespace {

// The stored output while the progress window is up.
void SaveOutputWithProgress() {
    IStoreWindows& windows = storeWindows();
    IProgress* progress = host().progress;
    windows.SetBusyPointer(true);
    if (progress) {
        progress->SetMax(3 * model().gNumTransTypes);
        progress->Show();
    }
    struct Close {
        IStoreWindows& windows;
        IProgress* progress;
        ~Close() {
            if (progress) progress->Hide();
            windows.SetBusyPointer(false);
        }
    } close{windows, progress};
    SaveOutputToDB();
}

void SaveBody(bool isNew) {
    Model& m = model();
    CProject* project = gProject().get();
    // The table savers write slot 1: a set chosen from a multi-set pathway
    // file changes places with the set held there.
    const int moved = MakeCurrentSetFirst();
    if (moved != 1) SwapIndex(textFiles().PVTClassCodes, 1, 1, moved);

    if (isNew) {
        InsertProjectRecord();
        if (project) project->ID(m.gProjectID);
    } else {
        Recordset row = DbQuery("SELECT PVTID, Description FROM Project WHERE ProjectID = ?", {m.gProjectID});
        // Writing the tables of a project whose row has gone would leave rows
        // that no project owns.
        if (row.Eof())
            throw KelvoError(db_err::NoCurrentRecord, "SaveProjectToDB",
                             "The project (key " + std::to_string(m.gProjectID) +
                                 ") is no longer in the database.");
        m.gPVTID = row.Fields(0).AsLong();
        // An empty description in memory does not wipe the stored one.
        if (m.gProjectDesc.empty()) m.gProjectDesc = row.Fields(1).AsText();
    }
    const KeptInitialConditions kept = KeepStoredInitialConditions(isNew ? 0 : m.gProjectID);

    SaveTransitionDefsToDB();
    SaveCoverTypesToDB();
    SaveStagesToDB();
    SaveStateClassesToDB();
    SavePVTToDB(isNew);
    SaveInitialConditionsToDB(kept);
    SaveTSDGroupsToDB();
    SaveAreaLimitsByType();
    SaveAreaLimitsByGroup();
    SaveTransitionMultipliers();
    SaveTemporalMultipliers();
    const CDetailedOutput noSettings;
    const CDetailedOutput& settings = project && project->detailedOutput() ? *project->detailedOutput() : noSettings;
    UpdateProjectRecord(settings);

    if (project) project->Save(&gDB());

    if (m.gProjectID != 0) {
        DBOutputState& out = dbOutput();
        if (out.gDeleteDBOutput) {
            DeleteDBOutput(m.gProjectID);
            ResetDBOutputArrays();
        }
        if ((out.gOutputInDB || ResultsAreValid()) && settings.DBOutputEnabled())
            SaveOutputWithProgress();
        else if (out.gOutputInDB)
            // The rewrite of the classes and groups took the stored rows with
            // them; output loaded and not replaced is written back.
            KeepLoadedOutput();
        else
            // No output is held for the project in memory: what this key
            // stored belongs to a model it no longer holds (a Save As onto
            // another project), and would outlive its classes in part.
            DeleteDBOutput(m.gProjectID);
    }
}

}  // namespace

bool SaveProjectToDB(bool isNew) {
    Model& m = model();
    clsDBEngine& db = gDB();
    const int32_t projectID = m.gProjectID;
    const int level = db.TransLevel();
    // The stored output as held before the save: rolled back with the rows.
    const DBOutputState heldOutput = dbOutput();
    db.StartTrans();
    try {
        SaveBody(isNew);
        db.CommtTrans();
        KeepStoredMultipliers();
    } catch (...) {
        storeWindows().SetBusyPointer(false);
        // A new project is unsaved again.
        m.gProjectID = projectID;
        dbOutput() = heldOutput;
        if (CProject* project = gProject().get()) project->ID(projectID);
        if (db.TransLevel() > level) db.RollbckTrans();
        throw;
    }
    return true;
}
