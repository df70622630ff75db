#pragma once
// The whole program on the offscreen platform: a main window wired as the
// program wires it, on a fresh copy of the template database, answered by
// the scripted host. Tests work it through menus, keys and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/clsDBEngine.h"
#include "core/ui/MainForm.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"
#include "support/typing.h"

class AttrGridView;
class frmAreaLimit;
class NewBox;
class QPushButton;
class SourceFrm;

// Every program-wide object back to what a fresh start of the program finds.
void ResetProgram();

// The parts of an attribute editor (categorical, numeric or calculated) that
// its definitions are worked with; all null for another window.
struct AttributeEditorParts {
    AttrGridView* names = nullptr;
    QPushButton* add = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
AttributeEditorParts AttributeEditorOf(QWidget* window);

// The project's file attributes: names, units and every value (the number
// of a numeric one, the text of the others) that is not empty or 0.
std::string FileAttributes();

// The example's scenario with two region blocks, "Valley" and "Hills".
std::string TwoRegionExampleScenario();

// Area Limits' tab of limits by type: the minimum and maximum area typed
// into the row of the type named, then OK.
void TypeAreaLimits(frmAreaLimit& w, const QString& type, const QString& min, const QString& max);

// Closes any modal window that comes up while it lives and notes its
// class: a command held back opens none.
class ModalsSeen {
public:
    ModalsSeen() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
                seen_ += std::string(w->metaObject()->className()) + " ";
                w->close();
            }
        });
        timer_.start(5);
    }
    const std::string& Seen() const { return seen_; }

private:
    QTimer timer_;
    std::string seen_;
};

class KelvoApp : public ::testing::Test {
protected:
    KelvoApp();
    ~KelvoApp() override;

    // Clicks a menu entry, as a user can only when it is enabled.
    void Menu(const char* name);
    // Runs act on the next modal window of type W once it is up (fails
    // the test when another window comes up).
    template <class W>
    void OnModal(std::function<void(W&)> act) {
        OnAnyModal([act](QWidget* w) {
            W* window = qobject_cast<W*>(w);
            ASSERT_NE(window, nullptr) << "another window came up: " << w->metaObject()->className();
            act(*window);
        });
    }
    static void OnAnyModal(std::function<void(QWidget*)> act);
    // The top-level or MDI window of type W that is showing; null when none.
    template <class W>
    W* Showing() const {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* f = qobject_cast<W*>(w); f && f->isVisible()) return f;
        return nullptr;
    }

    // File > New on the definition files: one cover type grassland (GRS) and
    // forest (FOR), stages Seed and Pole, fire and wind, regions as named.
    void NewProject(const std::vector<std::string>& regions = {"North"});
    // File > New on the example model's definition files (one region,
    // 'Valley'; the first New Class cancelled), then File > Import > PVT of
    // its pathway, scenario and location files.
    void NewExampleModel();
    // Diagram > New Class (or the class command of menu), choosing the cover
    // type and stage by their text.
    void NewClass(const QString& cover, const QString& stage, const char* menu = "MenuDAdd");
    // Diagram > Edit Class of the class with this letter, choosing another
    // cover type and stage by their text; OK to the notice that follows.
    void EditClass(const QString& letter, const QString& cover, const QString& stage);
    // Clicks the cover type and stage in the class dialog's lists.
    static void PickCoverAndStage(NewBox& box, const QString& cover, const QString& stage);
    // Probabilistic Transitions: a fire pathway from class A to class B
    // (probability 0.1) typed into a new row; fire is then in use.
    void TypeFirePathway();
    // Class Properties of the class with this code, opened by a double
    // click on its box; null (a failure noted) when none opened.
    SourceFrm* OpenClassProperties(const std::string& code);
    // The same, then work, then OK.
    void ClassProperties(const std::string& code, const std::function<void(SourceFrm&)>& work);
    // File > Save As under name (the name typed into the dialog).
    void SaveAs(const QString& name);
    // File > Save.
    void Save();
    // File > Close and File > Open of the project named.
    void CloseProject();
    void OpenProject(const QString& name);
    // Close and open again: the model as the database holds it.
    void Reopen();
    // The program closed and started again on the same database.
    void Restart();
    // The project named open and unmodified on the fixture's database,
    // whatever was open before (unsaved changes given up).
    void BackTo(const QString& name);
    // File > Import > Attributes of a file written into dir under this name;
    // answer is the reply to the question about the attributes already held,
    // if asked.
    void ImportAttributes(const char* name, const std::string& text, int answer = mb::Yes);
    // Run > Batch Run over the one project named; Cancel in the list for none.
    void ChooseInBatch(const char* project);

    const std::vector<ShownMessage>& shown() const { return host.messages.shown; }
    std::string Shown() const;   // every message shown, for a failure's text
    // The messages shown but for the questions asked (input boxes) and the
    // notices that only inform (an edit made for every region).
    std::string Complaints() const;

    ScriptedHost host;
    TempDir dir;
    std::string dbPath;
    ScopedGDB db;
    std::unique_ptr<MainForm> form;
    QString projectName;
};
