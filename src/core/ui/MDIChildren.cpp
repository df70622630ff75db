/*
 * Keeps windows in a vector of key/window pairs, in registration order. QPointer turns a destroyed
 * window into null, and null entries are skipped. AddForm can build a Class Properties window
 * through the factory installed once for all instances. A registered window joins the project
 * windows; removal makes it leave them.
 */
#include "core/ui/MDIChildren.h"

#include <algorithm>

#include "core/ui/ProjectWindowJoin.h"
#include "platform/kelvo_error.h"

namespace {
MDIChildren::FormFactory& ClassPropertiesFactory() {
    // The factory is created on first use and shared by every MDIChildren.
    static MDIChildren::FormFactory factory;
    return factory;
}
}  // namespace

void MDIChildren::SetClassPropertiesFactory(FormFactory factory) {
    ClassPropertiesFactory() = std::move(factory);
}

void MDIChildren::EnableForms(bool Enable) {
    for (auto& [key, form] : forms_)
        if (form) form->setEnabled(Enable);
}

QWidget* MDIChildren::FormFound(const QString& Key) const {
    const auto it = std::find_if(forms_.begin(), forms_.end(),
                                 [&](const auto& e) { return e.first == Key; });
    // Searches linearly and takes the first match. A destroyed window reads as nullptr.
    return it == forms_.end() ? nullptr : it->second.data();
}

QWidget* MDIChildren::AddForm() {
    // The factory runs before the duplicate check, so even a rejected key has already replaced
    // FormObject.
    if (FormType == 1 && ClassPropertiesFactory()) FormObject = ClassPropertiesFactory()();
    const bool taken = std::any_of(forms_.begin(), forms_.end(),
                                   [&](const auto& e) { return e.first == FormKey; });
    if (taken)
        throw KelvoError(457, "MDIChildren",
                         "This key is already associated with an element of this collection");
    forms_.emplace_back(FormKey, FormObject);
    // A class window refuses every change of its project until it is closed;
    // the window may join again with answers of its own.
    if (FormObject) JoinProjectWindows(FormObject, {}, FormKey);
    return FormObject;
}

void MDIChildren::RemoveForm() {
    const auto it = std::find_if(forms_.begin(), forms_.end(),
                                 [&](const auto& e) { return e.first == FormKey; });
    if (it == forms_.end()) throw KelvoError(32811, "MDIChildren", "Element not found");
    // An entry whose window is gone is erased without leaving.
    if (it->second) LeaveProjectWindows(it->second.data());
    forms_.erase(it);
}
