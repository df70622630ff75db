#pragma once
// frmAttValue's logic: the choice of attribute, cover type, structural
// stage and (calculated attributes) transition type, with the value to add,
// that the three attribute editors use to add or delete many values at once.
// The window shows the lists held here; the editors read the results.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CAttValueDialog {
public:
    struct Item {
        std::string text;
        int32_t data = 0;
    };

    // Set by the caller before the dialog opens.
    int32_t mode = 0;   // 0/1 calculated add/delete, 2/3 numeric, 4/5 categorical
    std::vector<std::pair<int32_t, std::string>> Attributes;   // key, name
    std::vector<std::array<std::string, 2>> AttrValues;        // key text, valid value
    // Presets going in, results coming out; -1 stands for all.
    int32_t AttributeID = 0;
    int32_t CoverTypeID = 0;
    int32_t StructuralStageID = 0;
    int32_t TransitionTypeID = 0;

    // Results.
    bool IsCancelled = false;
    double AttrValue = 0;
    std::string AttrText;
    bool OverwriteEnabled() const { return chkOverwrite && ShowsOverwrite(); }

    // The controls.
    std::vector<Item> cboAttribute, cboCoverType, cboStructuralStage, cboTransitionType;
    int attrIndex = -1, coverIndex = -1, stageIndex = -1, typeIndex = -1;
    std::vector<std::string> cboTextValue;
    std::string txtValue;     // modes 0 and 2
    std::string textValue;    // the text of cboTextValue, mode 4
    bool chkOverwrite = false;

    std::string Caption() const;
    std::string ValueLabel() const { return mode == 0 ? "Value / unit area" : "Value"; }
    bool ShowsNumber() const { return mode == 0 || mode == 2; }
    bool ShowsTextValue() const { return mode == 4; }
    bool ShowsOverwrite() const { return mode == 0 || mode == 2 || mode == 4; }
    bool ShowsTransitionType() const { return mode == 0 || mode == 1; }

    // Fills the lists from Attributes and the model and selects the presets.
    void Form_Load();
    void cboAttribute_Click(int index);
    void FilterValuesByAttr();
    // A key typed into txtValue: the key to let through, 0 to drop it.
    static int16_t txtValue_KeyPress(int16_t key);
    // OK: false when a check refused (message shown); the dialog stays open.
    bool cmdOK_Click();
    void cmdCancel_Click() { IsCancelled = true; }

private:
    std::string UncarriedValueCharacter() const;
};
