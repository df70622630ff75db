#include "run/ProjectAccess.h"

#include "run/RunCommands.h"
#include "store/ProjectCommands.h"

namespace {

// Everything goes to the access the run commands have; only the save prompt
// is the project commands' own.
class PromptingProjectAccess : public IProjectAccess {
public:
    explicit PromptingProjectAccess(IProjectAccess& inner) : inner_(inner) {}
    std::shared_ptr<CDetailedOutput> detailedOutput() override { return inner_.detailedOutput(); }
    std::optional<sim::RunAttributeArrays> runAttributes() override { return inner_.runAttributes(); }
    std::vector<ProjectListEntry> GetProjectList() override { return inner_.GetProjectList(); }
    void LoadProject(int32_t id) override { inner_.LoadProject(id); }
    std::vector<std::string> DefaultsTaken() override { return inner_.DefaultsTaken(); }
    std::string ChangesMade() override { return inner_.ChangesMade(); }
    void SaveProject() override { inner_.SaveProject(); }
    bool PromptSaveChanges() override { return ::PromptSaveChanges(); }

private:
    IProjectAccess& inner_;
};

}  // namespace

void InstallStoreProjectAccess() {
    InstallProjectAccess(nullptr);  // the run commands' own access behind ours
    static PromptingProjectAccess access(projectAccess());
    InstallProjectAccess(&access);
}
