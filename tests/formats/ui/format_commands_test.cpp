/*
 * Checks that ConnectFormatCommands wires each listed File-menu action for definition,
 * initial-condition, pathway, scenario and attribute files to a real command rather than the "is
 * not available" notice, with every file dialog cancelled by the scripted host. It then checks
 * that the text-file hooks left in place report no class-properties windows and pass a
 * project-modified flag through to the status strip.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "core/StatusStrip.h"
#include "core/model/Model.h"
#include "core/ui/MainForm.h"
#include "core/TextFileContext.h"
#include "formats/ui/FormatCommands.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

// The File menu's definition and initial-condition entries reach their
// commands instead of the "not available" notice.
TEST(FormatCommands, FileMenuEntriesRunTheirCommands) {
    ResetModel();
    ResetStatusStrip();
    ScriptedHost host;
    TempDir dir;
    WriteFileBytes(dir / "distcode.txt", "");
    MainForm form(nullptr);
    ConnectFormatCommands(form);
    for (const char* name : {"MenuFileImportDefAll", "MenuFileImportDefDists", "MenuFileImportDefCover",
                             "MenuFileImportDefStage", "MenuFileExportDef", "MenuFileImportIC",
                             "MenuFileExportIC", "MenuFileImportPVT", "MenuFileImportScen",
                             "MenuFileImportAttrs", "MenuFileExportAttrs"}) {
        // Cleared per action so a notice raised by an earlier entry is not blamed on this one.
        host.messages.shown.clear();
        QAction* a = form.Menu(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        // Enabled first so the check does not depend on the menu's starting enabled state.
        a->setEnabled(true);
        a->trigger();  // every file dialog is cancelled
        for (const auto& m : host.messages.shown)
            EXPECT_EQ(m.prompt.find("is not available"), std::string::npos) << name;
    }
    EXPECT_EQ(textFileHooks().ClassPropertiesWindowCount(), 0);
    textFileHooks().SetProjectModified(true);
    EXPECT_TRUE(statusStrip().Modified());
    // Clears the hooks so later tests start without them.
    SetTextFileHooks(nullptr);
}
