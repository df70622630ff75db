#include "platform/kelvo_error.h"
#include "store/ProjectCommands.h"

namespace {

// Until the whole-project load and save are part of the store.
[[noreturn]] void NotAvailable(const char* what) {
    throw KelvoError(51, "ProjectStore", std::string(what) + " is not available in this version.");
}

bool& projectObjectExists() {
    static bool exists = false;
    return exists;
}

ProjectStoreOps StoreOps() {
    ProjectStoreOps ops;
    ops.LoadProjectFromDB = [] { NotAvailable("Loading a project"); };
    ops.SaveProjectToDB = [](bool) -> bool { NotAvailable("Saving a project"); };
    ops.NewProjectObject = [] { projectObjectExists() = true; };
    ops.DropProjectObject = [] { projectObjectExists() = false; };
    ops.HasProjectObject = [] { return projectObjectExists(); };
    ops.SaveChangedAttributes = [] {};
    return ops;
}

}  // namespace

ProjectStoreOps& projectStore() {
    static ProjectStoreOps ops = StoreOps();
    return ops;
}

void ResetProjectStoreOps() { projectStore() = StoreOps(); }
