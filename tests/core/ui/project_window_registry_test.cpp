// The registry that keeps modeless windows in step with their project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/ProjectWindowRegistry.h"
#include "core/ui/MDIChildren.h"
#include "core/ui/ProjectWindowJoin.h"
#include "platform/scripted_host.h"

namespace {

class ProjectWindowRegistryTest : public ::testing::Test {
protected:
    // The registry is global, so it is reset on both sides of every test to keep windows from
    // leaking between tests.
    ProjectWindowRegistryTest() { ResetProjectWindows(); }
    ~ProjectWindowRegistryTest() override { ResetProjectWindows(); }
    ScriptedHost host;
};

TEST_F(ProjectWindowRegistryTest, EachWindowIsClosedRefreshedOrRefusesAsItAnswers) {
    // The window is on the heap with WA_DeleteOnClose so that closing it really destroys it, which
    // the QPointer check further down relies on.
    auto* results = new QWidget;
    results->setAttribute(Qt::WA_DeleteOnClose);
    results->setWindowTitle(QStringLiteral("Results"));
    // ClosesWithProject answers the change; the refresh and third slots are left empty.
    JoinProjectWindows(results, {ClosesWithProject, {}, {}});
    int refreshed = 0;
    QWidget regions;
    regions.setWindowTitle(QStringLiteral("Management Regions"));
    // This window asks for a refresh only on RegionsChanged and refuses every other change; the
    // second slot counts each refresh it is asked for.
    JoinProjectWindows(&regions, {[](ProjectChange c) {
                                      return c == ProjectChange::RegionsChanged ? WindowAnswer::Refresh
                                                                                : WindowAnswer::Refuse;
                                  },
                                  [&] { ++refreshed; },
                                  {}});
    EXPECT_EQ(ProjectWindowCount(), 2);

    // A refusal names the window and happens before anything is closed.
    EXPECT_FALSE(ProjectWindowsAllow(ProjectChange::Closed));
    // Only the refusing window produces a message; Results, which would close with the project,
    // adds none.
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].prompt,
              "Please close the 'Management Regions' window before closing this project.");
    // A command names itself in the same form.
    EXPECT_FALSE(ProjectWindowsAllow(ProjectChange::Replaced, "creating the new project"));
    // The optional command text replaces the phrase the change gives by default, here "closing
    // this project" for Closed.
    EXPECT_EQ(host.messages.lastPrompt(),
              "Please close the 'Management Regions' window before creating the new project.");

    // A QPointer goes null once its widget is destroyed, which is how the check sees that closing
    // actually deleted the window.
    QPointer<QWidget> gone(results);
    CloseProjectWindows(ProjectChange::Replaced);
    // WA_DeleteOnClose deletes through a deferred delete, so the posted DeferredDelete events are
    // flushed to make the deletion happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(ProjectWindowCount(), 1) << "a window destroyed must leave the registry";
    // Closing the windows for Replaced calls no refresh callback.
    EXPECT_EQ(refreshed, 0);
    // WindowRefusing returns the title of a window that refuses the change, or an empty string
    // when none does.
    EXPECT_EQ(WindowRefusing(ProjectChange::RegionsChanged), "");

    // Only a window answering Refresh has its refresh callback run.
    RefreshProjectWindows(ProjectChange::RegionsChanged);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ProjectWindowRegistryTest, JoiningAgainReplacesTheAnswers) {
    QWidget w;
    w.setWindowTitle(QStringLiteral("Trends"));
    // Empty answers make the window refuse everything, so ClassDeleted reports its title.
    JoinProjectWindows(&w, {});
    EXPECT_EQ(WindowRefusing(ProjectChange::ClassDeleted), "Trends");
    // Joining the same widget again replaces its answers instead of adding a second entry, which
    // the count of 1 confirms.
    JoinProjectWindows(&w, {[](ProjectChange) { return WindowAnswer::Ignore; }, {}, {}});
    EXPECT_EQ(ProjectWindowCount(), 1);
    EXPECT_EQ(WindowRefusing(ProjectChange::ClassDeleted), "");
    // Leaving removes the entry without destroying the widget.
    LeaveProjectWindows(&w);
    EXPECT_EQ(ProjectWindowCount(), 0);
}

TEST_F(ProjectWindowRegistryTest, ClassWindowsRefuseUntilTheyAreRemoved) {
    // AddForm registers FormObject under FormKey; the refusing window is named by the key, since
    // classWindow has no title.
    MDIChildren reg;
    QWidget classWindow;
    reg.FormKey = QStringLiteral("Class Properties for Class B");
    reg.FormObject = &classWindow;
    reg.AddForm();
    EXPECT_EQ(WindowRefusing(ProjectChange::Replaced), "Class Properties for Class B");
    // RemoveForm takes the entry out again, so Replaced is allowed and no message appears.
    reg.RemoveForm();
    EXPECT_TRUE(ProjectWindowsAllow(ProjectChange::Replaced));
    EXPECT_TRUE(host.messages.shown.empty());
}

// A write of the model waits only for a window holding a copy to put back;
// taking such a copy waits for every window that can still write the model
// through its own OK. A window that only shows the project stops neither.
TEST_F(ProjectWindowRegistryTest, WritesWaitForACopyAndACopyForTheWriters) {
    // Each row gives a window's answers and whether it should refuse a model write and a model
    // copy.
    struct Row {
        const char* name;
        WindowAnswers answers;
        bool refusesWrite, refusesCopy;
    } const rows[] = {
        {"HoldsACopy", {HoldsModelCopy, {}, {}}, true, true},
        {"WritesThroughItsOK", {}, false, true},
        {"OnlyShows", {ClosesWithProject, {}, {}}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget w;
        w.setWindowTitle(QString::fromLatin1(r.name));
        JoinProjectWindows(&w, r.answers);
        EXPECT_EQ(WindowRefusing(ProjectChange::ModelWritten), r.refusesWrite ? r.name : "");
        EXPECT_EQ(WindowRefusing(ProjectChange::ModelCopied), r.refusesCopy ? r.name : "");
        // Closing the project is refused by exactly the windows that refuse a copy.
        EXPECT_EQ(WindowRefusing(ProjectChange::Closed), r.refusesCopy ? r.name : "");
        // The window leaves before the next row, so only one row's window is ever registered at a
        // time.
        LeaveProjectWindows(&w);
    }
    QWidget regions;
    regions.setWindowTitle(QStringLiteral("Regions"));
    JoinProjectWindows(&regions, {HoldsModelCopy, {}, {}});
    EXPECT_FALSE(ProjectWindowsAllow(ProjectChange::ModelWritten, "saving the project"));
    EXPECT_EQ(host.messages.lastPrompt(), "Please close the 'Regions' window before saving the project.");
    EXPECT_FALSE(ProjectWindowsAllow(ProjectChange::ModelWritten));
    // Without command text a refused ModelWritten reads "changing this project", unlike the
    // "closing this project" that Closed gives.
    EXPECT_EQ(host.messages.lastPrompt(), "Please close the 'Regions' window before changing this project.");
}

}  // namespace
