// File > Import > Multipliers > Transition... on a stored project: the
// multipliers read mark the project modified, so the save question guards
// them, and the save stores the interval list as read, a start given twice
// included.
#include <string>
#include <vector>

#include "core/TextFileContext.h"
#include "core/model/DbLookups.h"
#include "formats/MultiplierFile.h"
#include "project_commands_fixture.h"

namespace {

// The main window's hook: an import marks the project as the store does.
class StoreModifiedHooks : public ITextFileHooks {
public:
    void SetProjectModified(bool modified) override { ::SetProjectModified(modified); }
};

}  // namespace

class TransitionMultiplierImport : public ProjectCommandsTest {
protected:
    TransitionMultiplierImport() { SetTextFileHooks(&hooks); }
    ~TransitionMultiplierImport() override { SetTextFileHooks(nullptr); }
    StoreModifiedHooks hooks;
};

TEST_F(TransitionMultiplierImport, TheImportAsksToBeSavedAndTheSaveKeepsTheIntervalList) {
    StoreSample("Alpha");
    model().gBulkLoad = false;
    const std::string path = (dir / "limits.mlt").string();
    WriteFileBytes(path, "-999\r\n 1 20 20 40\r\n 1  10  20  30  40  50  60\r\n-9999\r\n 007  2  2\r\n");
    host.files.answers = {path};
    MenuFileImportMultsTransition_Click();
    ASSERT_TRUE(statusStrip().Modified()) << (host.messages.shown.empty() ? "" : host.messages.lastPrompt());

    MenuSave_Click();
    EXPECT_FALSE(statusStrip().Modified());
    std::vector<int> starts;
    Recordset rs = DbQuery("SELECT StepStart FROM AreaLimitByGroupTimestep WHERE ProjectID = ? ORDER BY rowid",
                           {model().gProjectID});
    for (; !rs.Eof(); rs.MoveNext()) starts.push_back(rs.Fields(0).AsInt());
    EXPECT_EQ(starts, (std::vector<int>{1, 20, 20, 40}));
}
