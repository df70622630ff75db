#include "core/StaleResults.h"

#include "core/StoreWindows.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"

void ResultsStale() {
    Model& m = model();
    if (!m.gResultsValid) return;
    m.gResultsValid = false;
    // An edit is made only while a project is open.
    storeWindows().SetMenuEnabled(true, false, false);
    modelWindows().UnloadGraphWindow();
}
