/*
 * Adapts the main window to IStoreWindows, through which the project store fills the region list,
 * updates the status strip and menus, and shows the busy pointer while it loads and saves.
 * InstallStoreWindows creates one adapter, keeps it alive in a static and registers it with
 * SetStoreWindows.
 */
#include "store/ui/StoreWindowHooks.h"

#include <QApplication>
#include <QComboBox>
#include <memory>

#include "core/StatusStrip.h"
#include "core/ui/Hidden.h"
#include "core/ui/MainForm.h"
#include "core/StoreWindows.h"

namespace {

class MainFormStoreWindows : public IStoreWindows {
public:
    explicit MainFormStoreWindows(MainForm& form) : form_(form) {}
    void FillRegionList(const std::vector<std::string>& names) override {
        QComboBox* list = form_.hiddenWindow()->RegionList;
        // The list is cleared before it is refilled, so no region from an earlier project remains.
        list->clear();
        for (const auto& n : names) list->addItem(QString::fromStdString(n));
    }
    void ShowUnmodified() override { statusStrip().SetModified(false); }
    void SetPathwayLabel(const std::string& text) override { statusStrip().SetPVTLabel(text); }
    void SetMenuEnabled(bool ProjectOpen, bool ResultsValid, bool Running) override {
        form_.SetMenuEnabled(ProjectOpen, ResultsValid, Running);
    }
    void SetBusyPointer(bool busy) override {
        // Only a change of state pushes or pops Qt's override cursor, so repeated calls with the
        // same value leave the cursor stack balanced.
        if (busy && !busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!busy && busy_) QApplication::restoreOverrideCursor();
        busy_ = busy;
    }

private:
    MainForm& form_;
    bool busy_ = false;
};

}  // namespace

void InstallStoreWindows(MainForm& form) {
    static std::unique_ptr<MainFormStoreWindows> windows;
    windows = std::make_unique<MainFormStoreWindows>(form);
    SetStoreWindows(windows.get());
}
