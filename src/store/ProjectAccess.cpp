/*
 * Exposes the project store to the run commands through IProjectAccess: the open project's output
 * and run attributes, the project list, loading, saving and the save prompt. Each call reads
 * gProject() or the model at the time of the call, so with no project open the output is null and
 * the attributes empty.
 */
#include "store/ProjectAccess.h"

#include <memory>

#include "core/model/Model.h"
#include "run/RunCommands.h"
#include "sim/CDetailedOutput.h"
#include "store/CProject.h"
#include "store/ProjectCommands.h"

namespace {

class StoreProjectAccess : public IProjectAccess {
public:
    std::shared_ptr<CDetailedOutput> detailedOutput() override {
        const std::shared_ptr<CProject>& p = gProject();
        return p ? p->detailedOutput() : nullptr;
    }
    std::optional<sim::RunAttributeArrays> runAttributes() override {
        const std::shared_ptr<CProject>& p = gProject();
        if (!p) return std::nullopt;
        return GetRunAttributeArrays(*p);
    }
    std::vector<ProjectListEntry> GetProjectList() override {
        std::vector<ProjectListEntry> list;
        for (Recordset rs = ::GetProjectList(false); !rs.Eof(); rs.MoveNext())
            list.push_back({rs.Fields("ProjectID").AsLong(), rs.Fields("Name").AsText()});
        return list;
    }
    // The load takes no argument, so the chosen id goes into the model first.
    void LoadProject(int32_t id) override {
        model().gProjectID = id;
        projectStore().LoadProjectFromDB();
    }
    // Mode 0 asks for a name only when the project has no ID yet.
    void SaveProject() override { ::SaveProject(0); }
    bool PromptSaveChanges() override { return ::PromptSaveChanges(); }
};

}  // namespace

void InstallStoreProjectAccess() {
    // Static, so the pointer handed to InstallProjectAccess stays valid for the whole program.
    static StoreProjectAccess access;
    InstallProjectAccess(&access);
}
