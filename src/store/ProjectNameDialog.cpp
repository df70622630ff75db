/*
 * Decides the project name dialog's texts and its outcome. Load takes the name and description to
 * show from the model and, in Save As mode, lists the stored projects by name. OK then checks the
 * typed name, asks before an overwrite, and writes the name, the description and, in Save As mode,
 * the id into the model. In name-and-description mode the status is marked modified only when the
 * texts differ from those Load showed, so Load has to run before OK.
 */
#include "store/ProjectNameDialog.h"

#include "core/StatusStrip.h"
#include "core/model/DbLookups.h"
#include "core/model/Model.h"
#include "platform/host.h"
#include "store/DbValues.h"

namespace {

// Only spaces are trimmed, not tabs; an all-blank text gives an empty one, which ValidName then
// refuses.
std::string TrimBlanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

std::string ProjectNameForm::Caption() const {
    return mode_ == NameAndDescriptionMode ? "Project Name and Description" : "Save Project As";
}

std::string ProjectNameForm::OKCaption() const { return mode_ == NameAndDescriptionMode ? "OK" : "Save"; }

void ProjectNameForm::Load() {
    const Model& m = model();
    // Every field is reset, so a reused form starts from the model and not from its last showing.
    canceled_ = false;
    description_ = m.gProjectDesc;
    shownName_ = m.gProjectName;
    shownDescription_ = m.gProjectDesc;
    name_ = m.gProjectName;
    listIndex_ = -1;
    list_.clear();
    // Name-and-description mode needs no list and does not read the database.
    if (mode_ == NameAndDescriptionMode) return;
    Recordset rs = DbQuery("SELECT ProjectID AS ID, Name, Description FROM Project ORDER BY Name");
    for (; !rs.Eof(); rs.MoveNext())
        list_.push_back({rs.Fields("ID").AsLong(), rs.Fields("Name").AsText(), rs.Fields("Description").AsText()});
    // When the open project is stored, its entry is preselected and its stored name and
    // description are shown instead of those in memory. A project with an id below 1 keeps the
    // texts from memory and no selection.
    if (m.gProjectID >= 1) {
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].id == m.gProjectID) {
                listIndex_ = static_cast<int>(i);
                name_ = list_[i].name;
                description_ = list_[i].description;
                break;
            }
    }
}

std::string ProjectNameForm::DescriptionOf(int32_t id) const {
    for (const NamedProject& p : list_)
        if (p.id == id) return p.description;
    return {};
}

bool ProjectNameForm::ValidName(const std::string& name) const {
    if (name.empty()) {
        MsgBox("Please enter a project name.", mb::OKOnly + mb::Exclamation);
        return false;
    }
    // Characters, as the database counts them, not bytes.
    if (LeftChars(name, MaxProjectNameLength) != name) {
        MsgBox("The project name must be shorter than 50 characters.", mb::OKOnly + mb::Exclamation);
        return false;
    }
    return true;
}

bool ProjectNameForm::OK(const std::string& nameText, const std::string& descriptionText, int chosenIndex) {
    Model& m = model();
    const std::string name = TrimBlanks(nameText);
    if (mode_ == NameAndDescriptionMode) {
        // This mode trims both texts, while Save As trims only the name and stores the description
        // as typed.
        const std::string desc = TrimBlanks(descriptionText);
        if (!ValidName(name)) return false;
        // Editing the texts back to what was shown changes nothing and does not mark the project
        // modified.
        if (name != shownName_ || desc != shownDescription_) {
            m.gProjectName = name;
            m.gProjectDesc = desc;
            statusStrip().SetModified(true);
        }
        return true;
    }
    if (!ValidName(name)) return false;
    int32_t target = 0;
    // An entry picked from the list targets that project's id; an index out of range counts as a
    // typed name.
    if (chosenIndex >= 0 && chosenIndex < static_cast<int>(list_.size())) {
        target = list_[static_cast<size_t>(chosenIndex)].id;
        // Declining either overwrite question keeps the dialog open and leaves the model
        // unchanged.
        if (MsgBox("Are you sure you want to overwrite the project?", mb::YesNo + mb::Exclamation) != mb::Yes)
            return false;
    } else {
        // A typed name that matches a stored project, with an id of 1 or more, targets it after
        // confirmation; no match leaves target at 0.
        const int32_t found = LookupID("Project", "Name", name);
        if (found >= 1) {
            if (MsgBox("A project with this name already exists. Do you want to overwrite it?",
                       mb::YesNo + mb::Exclamation) != mb::Yes)
                return false;
            target = found;
        }
    }
    m.gProjectName = name;
    m.gProjectDesc = descriptionText;
    // gProjectID becomes the overwritten project's id, or 0 when the name matches no stored
    // project.
    m.gProjectID = target;
    return true;
}
