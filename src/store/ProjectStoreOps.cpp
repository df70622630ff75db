#include <memory>

#include "platform/kelvo_error.h"
#include "store/CProject.h"
#include "store/ProjectCommands.h"

namespace {

// Until the whole-project load and save are part of the store.
[[noreturn]] void NotAvailable(const char* what) {
    throw KelvoError(51, "ProjectStore", std::string(what) + " is not available in this version.");
}

ProjectStoreOps StoreOps() {
    ProjectStoreOps ops;
    ops.LoadProjectFromDB = [] { NotAvailable("Loading a project"); };
    ops.SaveProjectToDB = [](bool) -> bool { NotAvailable("Saving a project"); };
    ops.NewProjectObject = [] { gProject() = std::make_shared<CProject>(); };
    ops.DropProjectObject = [] { gProject().reset(); };
    ops.HasProjectObject = [] { return gProject() != nullptr; };
    ops.SaveChangedAttributes = [] {};
    return ops;
}

}  // namespace

ProjectStoreOps& projectStore() {
    static ProjectStoreOps ops = StoreOps();
    return ops;
}

void ResetProjectStoreOps() { projectStore() = StoreOps(); }
