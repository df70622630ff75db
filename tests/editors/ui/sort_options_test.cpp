// The sort options dialog worked as a user works it: the stored keys shown
// when it opens, keys typed or picked, a direction clicked, OK or Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editors/transitions/ui/frmDispOpt.h"
#include "platform/scripted_host.h"
#include "support/typing.h"
#include "platform/ui/modal_helper.h"

namespace {

// These labels are offered in every sort box; "(none)" is what an unset key shows.
const std::vector<std::string> kLabels = {"(none)", "Box", "Cover Type", "Structural Stage"};
// Mode 0 without a caller section stores its keys here. Mode 1 uses the Class Properties section
// instead.
constexpr const char* kProb = "Probabilistic Display Options";

class SortOptionsTest : public ::testing::Test {
protected:
    // Rows are numbered from 1, with the label under "SortN" and the direction text under
    // "SortNDir", as the dialog stores them.
    void Store(const std::string& section, int row, const std::string& label, const std::string& dir) {
        const std::string n = std::to_string(row);
        h.settings.SaveSetting("Kelvo", section, "Sort" + n, label);
        h.settings.SaveSetting("Kelvo", section, "Sort" + n + "Dir", dir);
    }
    // "unset" lets a test tell a key that was never written from one written empty.
    std::string Stored(const std::string& section, const std::string& key) {
        return h.settings.GetSetting("Kelvo", section, key, "unset");
    }
    // Shows the dialog for the mode, lets act work it while it is up and
    // returns what the caller gets.
    std::optional<SortKeys> Work(int mode, std::function<void(frmDispOpt&)> act, const std::string& section = "") {
        // The callback runs once the dialog is the modal widget. If act left the dialog up, it is
        // rejected so the modal loop ends and the test cannot hang.
        WhenModal([act](QWidget* w) {
            auto* dlg = qobject_cast<frmDispOpt*>(w);
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        // On OK this returns the keys of the rows; on Cancel it returns no value.
        return ShowSortOptions(nullptr, mode, kLabels, section);
    }
    ScriptedHost h;
};

TEST_F(SortOptionsTest, LooksAsDocumented) {
    Work(0, [](frmDispOpt& d) {
        EXPECT_EQ(d.windowTitle(), "Sort");
        EXPECT_EQ(d.fraSort[0]->title(), "Sort by");
        for (int k = 1; k < 4; ++k) EXPECT_EQ(d.fraSort[k]->title(), "Then by");
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(d.cboSortBy[k]->isEditable());
            EXPECT_EQ(d.optSortByDir[k][0]->text(), "Ascending");
            EXPECT_EQ(d.optSortByDir[k][1]->text(), "Descending");
            // The two directions of a row exclude each other, rows do not.
            d.optSortByDir[k][1]->click();
            EXPECT_FALSE(d.optSortByDir[k][0]->isChecked());
        }
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(d.optSortByDir[k][1]->isChecked());
        // Each box holds the four labels of kLabels in order.
        EXPECT_EQ(d.cboSortBy[0]->count(), 4);
        EXPECT_EQ(d.cboSortBy[3]->itemText(3), "Structural Stage");
    });
}

// What the dialog shows from the stored keys, and returns unchanged at OK.
struct StoredCase {
    // The name becomes the suffix of the generated test name.
    const char* name;
    const char* label;   // "" stores nothing
    // Direction text: "true" in any letter case reads as ascending, and any other text, such as
    // "False" or "yes", reads as descending.
    const char* dir;
    const char* shown;
    bool ascending;
};

class StoredKeys : public SortOptionsTest, public ::testing::WithParamInterface<StoredCase> {};

// The stored key goes to row 2, index 1. Row 1 shows "(none)" ascending when nothing is stored for
// it.
TEST_P(StoredKeys, ShownAndReturnedAtOK) {
    const StoredCase& c = GetParam();
    if (*c.label) Store(kProb, 2, c.label, c.dir);
    const auto keys = Work(0, [&](frmDispOpt& d) {
        EXPECT_EQ(d.cboSortBy[1]->currentText(), c.shown);
        EXPECT_EQ(d.optSortByDir[1][0]->isChecked(), c.ascending);
        EXPECT_EQ(d.optSortByDir[1][1]->isChecked(), !c.ascending);
        EXPECT_EQ(d.cboSortBy[0]->currentText(), "(none)");
        EXPECT_TRUE(d.optSortByDir[0][0]->isChecked());
        // At OK every row is written back, so Sort1 gets "(none)" and the direction text is
        // rewritten as "True" or "False" whatever was stored.
        Click(d.cmdOK);
    });
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ((*keys)[1].label, c.shown);
    EXPECT_EQ((*keys)[1].ascending, c.ascending);
    EXPECT_EQ(Stored(kProb, "Sort2"), c.shown);
    EXPECT_EQ(Stored(kProb, "Sort2Dir"), c.ascending ? "True" : "False");
    EXPECT_EQ(Stored(kProb, "Sort1"), "(none)");
}

// Each instance is named from the name field of its case.
INSTANTIATE_TEST_SUITE_P(
    SortOptions, StoredKeys,
    ::testing::Values(StoredCase{"NothingStored", "", "", "(none)", true},
                      StoredCase{"LowerCaseTrue", "Box", "true", "Box", true},
                      StoredCase{"CapitalTrue", "Box", "TRUE", "Box", true},
                      StoredCase{"False", "Cover Type", "False", "Cover Type", false},
                      StoredCase{"AnyOtherText", "Cover Type", "yes", "Cover Type", false},
                      // A column the grid no longer has stays the user's choice.
                      StoredCase{"LabelNoLongerOffered", "Min Age", "True", "Min Age", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is activated, focused and its text selected so that the typed keys replace the edit
// text. Mode 1 stores under the Class Properties section and leaves the probabilistic section
// untouched.
TEST_F(SortOptionsTest, KeyTypedAndDirectionClickedAreStoredAtOK) {
    const auto keys = Work(1, [](frmDispOpt& d) {
        Activate(d.cboSortBy[0]);
        d.cboSortBy[0]->setFocus();
        d.cboSortBy[0]->lineEdit()->selectAll();
        TypeKeys(d.cboSortBy[0], "Cover Type");
        Click(d.optSortByDir[0][1]);
        Click(d.cmdOK);
    });
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ((*keys)[0].label, "Cover Type");
    EXPECT_FALSE((*keys)[0].ascending);
    EXPECT_EQ(Stored("Class Properties Display Options", "Sort1"), "Cover Type");
    EXPECT_EQ(Stored("Class Properties Display Options", "Sort1Dir"), "False");
    EXPECT_EQ(Stored(kProb, "Sort1"), "unset");
}

// Index 2 is "Cover Type". After Cancel the caller gets no keys and the stored Sort1 stays "Box"
// ascending.
TEST_F(SortOptionsTest, CancelStoresNothing) {
    Store(kProb, 1, "Box", "True");
    const auto keys = Work(0, [](frmDispOpt& d) {
        d.cboSortBy[0]->setCurrentIndex(2);
        Click(d.optSortByDir[0][1]);
        Click(d.cmdCancel);
        EXPECT_TRUE(d.Cancelled);
        // The controls still say what was last shown.
        EXPECT_EQ(d.SortOrder()[0], "Cover Type");
        EXPECT_FALSE(d.SortDirAsc()[0]);
    });
    EXPECT_FALSE(keys.has_value());
    EXPECT_EQ(Stored(kProb, "Sort1"), "Box");
    EXPECT_EQ(Stored(kProb, "Sort1Dir"), "True");
}

// In mode 3 each section named by the caller keeps its own Sort1: index 1 "Box" for ic and index 3
// "Structural Stage" for calc. The third opening of ic shows "Box", not calc's later choice. It
// ends without OK, so Work rejects it and nothing is stored.
TEST_F(SortOptionsTest, CallerNamedSectionsKeepTheirOwnChoice) {
    const std::string ic = "Run Settings IC Display Options";
    const std::string calc = "Run Settings Calc Attr Values Display Options";
    Work(3, [](frmDispOpt& d) {
        d.cboSortBy[0]->setCurrentIndex(1);
        Click(d.cmdOK);
    }, ic);
    Work(3, [](frmDispOpt& d) {
        EXPECT_EQ(d.cboSortBy[0]->currentText(), "(none)");
        d.cboSortBy[0]->setCurrentIndex(3);
        Click(d.cmdOK);
    }, calc);
    Work(3, [](frmDispOpt& d) { EXPECT_EQ(d.cboSortBy[0]->currentText(), "Box"); }, ic);
    EXPECT_EQ(Stored(ic, "Sort1"), "Box");
    EXPECT_EQ(Stored(calc, "Sort1"), "Structural Stage");
    EXPECT_EQ(Stored(kProb, "Sort1"), "unset");
}

// Shown without its mode or its labels, the dialog says which is missing,
// offers nothing and stores nothing.
TEST_F(SortOptionsTest, RefusesWithoutModeOrLabels) {
    struct Case {
        int mode;
        bool labels;
        const char* message;
        int icon;
        const char* stored;   // Sort1 after OK
    };
    // Mode 7 gives a critical message and nothing stored after OK. With the labels missing, the
    // message has no icon bits, and OK stores an empty Sort1.
    const Case cases[] = {
        {7, true, "The Display options form requires the Mode property be set before it is made Active.", mb::Critical, "unset"},
        {0, false, "The Display options form requires the SortLabel property be set before the form is made Active.", 0, ""},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the size check counts only this case's message.
        h.messages.shown.clear();
        frmDispOpt dlg;
        dlg.mode = c.mode;
        if (c.labels) dlg.SortLabels(kLabels);
        WhenModal([](QWidget* w) {
            auto* d = qobject_cast<frmDispOpt*>(w);
            ASSERT_NE(d, nullptr);
            // In both cases every box stays empty, so nothing is offered.
            for (QComboBox* cbo : d->cboSortBy) EXPECT_EQ(cbo->count(), 0);
            Click(d->cmdOK);
        });
        // exec is called directly instead of ShowSortOptions, so the mode and the labels can be
        // left unset.
        dlg.exec();
        ASSERT_EQ(h.messages.shown.size(), 1u);
        EXPECT_EQ(h.messages.shown[0].prompt, c.message);
        // 0x70 masks the icon bits of the message box style.
        EXPECT_EQ(h.messages.shown[0].style & 0x70, c.icon);
        EXPECT_FALSE(dlg.Cancelled);
        EXPECT_EQ(Stored(kProb, "Sort1"), c.stored);
    }
}

}  // namespace
