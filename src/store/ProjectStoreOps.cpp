/*
 * Builds the table of project store operations as lambdas over the load, the save and the shared
 * gProject pointer. projectStore keeps one copy, built on its first call, which callers may
 * change. ResetProjectStoreOps puts back these defaults.
 */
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
    // Returns true when nothing changed or no writer is installed, and false only when the writer
    // reports anything but Written. A completed write clears the project's modified mark.
    ops.SaveChangedAttributes = [] {
        TextFileState& files = textFiles();
        // Only a change since the file was last read or written is worth a
        // question: the file already holds everything else.
        if (!files.gAttributesChanged) return true;
        const auto& save = projectFileReaders().saveAttributeFile;
        if (!save) return true;
        if (save(files.gAttFileSaveAs, files.gExportFolder) != AttributeFilesWrite::Written) return false;
        if (gProject()) gProject()->Modified(false);
        return true;
    };
    return ops;
}

}  // namespace

ProjectStoreOps& projectStore() {
    static ProjectStoreOps ops = StoreOps();
    return ops;
}

void ResetProjectStoreOps() { projectStore() = StoreOps(); }
