#include <memory>

#include "core/TextFileContext.h"
#include "store/CProject.h"
#include "store/LoadProject.h"
#include "store/ProjectFiles.h"
#include "store/ProjectCommands.h"
#include "store/SaveProject.h"

namespace {

ProjectStoreOps StoreOps() {
    ProjectStoreOps ops;
    ops.LoadProjectFromDB = [] { LoadProjectFromDB(); };
    ops.SaveProjectToDB = [](bool isNew) { return SaveProjectToDB(isNew); };
    ops.NewProjectObject = [] { gProject() = std::make_shared<CProject>(); };
    ops.DropProjectObject = [] { gProject().reset(); };
    ops.HasProjectObject = [] { return gProject() != nullptr; };
    ops.SaveChangedAttributes = [] {
        TextFileState& files = textFiles();
        // The attribute editors mark the sets they change; the attribute
        // file is where numeric and categorical sets are kept.
        const bool setsEdited = gProject() && gProject()->AttrModified();
        if (!files.gAttributesChanged && !setsEdited) return;
        const auto& save = projectFileReaders().saveAttributeFile;
        if (!save) return;
        if (save(files.gAttFileSaveAs, files.gExportFolder) && gProject())
            gProject()->AttrModified(false);
        if (gProject()) gProject()->Modified(false);
    };
    return ops;
}

}  // namespace

ProjectStoreOps& projectStore() {
    static ProjectStoreOps ops = StoreOps();
    return ops;
}

void ResetProjectStoreOps() { projectStore() = StoreOps(); }
