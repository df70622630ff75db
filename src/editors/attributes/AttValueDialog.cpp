/*
 * Fills the dialog's pick lists from the caller's attributes and the model's classes, keeps the
 * categorical valid values in step with the chosen attribute, and checks the entries on OK.
 * Form_Load must run before the click handlers, since they index the lists it fills. cmdOK_Click
 * writes the chosen IDs and value back into the preset fields only after every check passes, so a
 * refusal leaves the presets as they were.
 */
#include "editors/attributes/AttValueDialog.h"

#include <algorithm>

#include "editors/attributes/AttrEditGrid.h"
#include "core/model/CodeLookups.h"
#include "core/model/Model.h"
#include "core/NameCharacters.h"
#include "core/SharedRoutines.h"
#include "platform/host.h"

namespace {

// Searches from position from, so callers can skip the leading "all" entry at 0; gives -1 when no
// item from there on carries data.
int IndexOfData(const std::vector<CAttValueDialog::Item>& list, int32_t data, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i)
        if (list[i].data == data) return static_cast<int>(i);
    return -1;
}

const std::string& TextAt(const std::vector<CAttValueDialog::Item>& list, int index) {
    // An index of -1 or one past the end yields this empty text, which the OK checks read as
    // nothing chosen.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].text : none;
}

}  // namespace

std::string CAttValueDialog::Caption() const {
    static const char* const kCaptions[] = {
        "Calculated Attribute - Add - Values",  "Calculated Attribute - Delete - Values",
        "Numeric Attribute - Add - Values",     "Numeric Attribute - Delete - Values",
        "Categorical Attribute - Add - Values", "Categorical Attribute - Delete - Values"};
    // Modes outside 0 to 5 get an empty caption.
    return mode >= 0 && mode <= 5 ? kCaptions[mode] : "";
}

void CAttValueDialog::Form_Load() {
    const Model& m = model();
    cboAttribute.clear();
    for (const auto& [key, name] : Attributes) cboAttribute.push_back({name, key});

    cboCoverType = {{"[All Cover Types]", -1}};
    cboStructuralStage = {{"[All Structural Stages]", -1}};
    std::vector<int16_t> covers, stages;
    // Each cover type and stage is listed once, in order of the first class that has it; e.g.
    // classes with covers 3, 1, 3 list 3 and then 1 after the "all" entry.
    for (int32_t c = 1; c <= m.gNumClasses; ++c) {
        const int16_t cover = atted::ClassCoverOf(c), stage = atted::ClassStageOf(c);
        if (std::find(covers.begin(), covers.end(), cover) == covers.end()) {
            covers.push_back(cover);
            cboCoverType.push_back({GetCoverTypeAbbrev(cover), cover});
        }
        if (std::find(stages.begin(), stages.end(), stage) == stages.end()) {
            stages.push_back(stage);
            cboStructuralStage.push_back({atted::StageAbbrevOf(stage), stage});
        }
    }
    cboTransitionType = {{"[All Transition Types]", -1}};
    if (ShowsTransitionType())
        for (int32_t t = 1; t <= m.gNumTransTypes; ++t) cboTransitionType.push_back({atted::TransTypeNameOf(t), t});

    // The "all" entries are never preselected.
    attrIndex = IndexOfData(cboAttribute, AttributeID, 0);
    coverIndex = IndexOfData(cboCoverType, CoverTypeID, 1);
    stageIndex = IndexOfData(cboStructuralStage, StructuralStageID, 1);
    typeIndex = ShowsTransitionType() ? IndexOfData(cboTransitionType, TransitionTypeID, 1) : -1;
    FilterValuesByAttr();
}

void CAttValueDialog::cboAttribute_Click(int index) {
    attrIndex = index;
    FilterValuesByAttr();
}

void CAttValueDialog::FilterValuesByAttr() {
    cboTextValue.clear();
    // Only categorical add mode (4) fills the valid-value list; other modes and a missing
    // attribute leave it empty.
    if (mode != 4 || attrIndex < 0 || attrIndex >= static_cast<int>(cboAttribute.size())) return;
    const int32_t key = cboAttribute[static_cast<std::size_t>(attrIndex)].data;
    // column[0] holds the attribute key as text, and its leading number is compared with the
    // chosen attribute's key.
    for (const auto& column : AttrValues)
        if (atted::LeadingNumber(column[0]) == key) cboTextValue.push_back(column[1]);
}

int16_t CAttValueDialog::txtValue_KeyPress(int16_t key) { return NumericKeyFilter(key, false, true, ""); }

// The first character of the value entered that its field cannot carry
// ("" when none): a number is read up to its first character that no number
// holds, and a category goes into the attribute file in quotes.
std::string CAttValueDialog::UncarriedValueCharacter() const {
    if (mode == 4) return UncarriedCharacter(textValue, NameKind::QuotedText);
    return ShowsNumber() ? UncarriedCharacter(txtValue, NameKind::Number) : std::string();
}

bool CAttValueDialog::cmdOK_Click() {
    IsCancelled = false;
    std::string refusal;
    const std::string uncarried = UncarriedValueCharacter();
    // The checks run in order and only the first failure is reported: an empty value, then a
    // character the field cannot carry, then each list with nothing chosen.
    if (mode == 0 && txtValue.empty()) refusal = "'Value/unit area' must contain a numeric value.";
    else if (mode == 2 && txtValue.empty()) refusal = "'Value' must contain a numeric value.";
    else if (mode == 4 && textValue.empty()) refusal = "'Value' must contain a value.";
    else if (!uncarried.empty())
        refusal = std::string(mode == 0 ? "'Value/unit area'" : "'Value'") + " must not contain " + uncarried + ".";
    else if (TextAt(cboAttribute, attrIndex).empty()) refusal = "Please select an Attribute.";
    else if (TextAt(cboCoverType, coverIndex).empty()) refusal = "Please select a Cover Type.";
    else if (TextAt(cboStructuralStage, stageIndex).empty()) refusal = "Please select a Structural Stage.";
    else if (ShowsTransitionType() && TextAt(cboTransitionType, typeIndex).empty())
        refusal = "Please select a Transition Type.";
    if (!refusal.empty()) {
        host().messages->MsgBox(refusal, mb::Exclamation);
        return false;
    }
    // Each index used here passed a TextAt check, so it lies inside its list.
    AttributeID = cboAttribute[static_cast<std::size_t>(attrIndex)].data;
    CoverTypeID = cboCoverType[static_cast<std::size_t>(coverIndex)].data;
    StructuralStageID = cboStructuralStage[static_cast<std::size_t>(stageIndex)].data;
    if (ShowsTransitionType()) TransitionTypeID = cboTransitionType[static_cast<std::size_t>(typeIndex)].data;
    // Only the leading number of the typed text is kept.
    if (ShowsNumber()) AttrValue = atted::LeadingNumber(txtValue);
    if (mode == 4) AttrText = textValue;
    return true;
}
