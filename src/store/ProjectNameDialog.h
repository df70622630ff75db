#pragma once
// What the project name dialog (frmSaveAs) decides: the checks of a name,
// the overwrite questions, and which identity the open project takes on OK.
// The window only shows the texts and hands over what the user typed.
#include <cstdint>
#include <string>
#include <vector>

// frmSaveAs.FormMode
enum SaveAsMode : int32_t { SaveProjectAsMode = 1, NameAndDescriptionMode = 2 };

// The width of Project.Name.
inline constexpr size_t MaxProjectNameLength = 50;

struct NamedProject {
    int32_t id = 0;
    std::string name;
    std::string description;
};

class ProjectNameForm {
public:
    // 0 is taken as 1.
    void FormMode(int32_t mode) { mode_ = mode == 0 ? SaveProjectAsMode : mode; }
    int32_t FormMode() const { return mode_; }
    std::string Caption() const;
    std::string OKCaption() const;

    // Form_Load: the texts to show; in mode 1 the projects of the database
    // by name.
    void Load();
    const std::vector<NamedProject>& List() const { return list_; }
    // What the dialog shows when it opens: the name, the description and,
    // in mode 1, the list entry chosen (-1 none).
    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    int ListIndex() const { return listIndex_; }
    // ShowProjectDescription: the stored description of a listed project.
    std::string DescriptionOf(int32_t id) const;

    // cmdOK_Click with the texts typed and, in mode 1, the list entry the
    // name was chosen from (-1 when typed). Returns whether the dialog closes.
    bool OK(const std::string& nameText, const std::string& descriptionText, int chosenIndex);
    // cmdCancel_Click and the close box.
    void Cancel() { canceled_ = true; }
    bool IsCanceled() const { return canceled_; }

private:
    bool ValidName(const std::string& name) const;

    int32_t mode_ = SaveProjectAsMode;
    bool canceled_ = false;
    std::vector<NamedProject> list_;
    std::string name_, description_;
    std::string shownName_, shownDescription_;
    int listIndex_ = -1;
};
