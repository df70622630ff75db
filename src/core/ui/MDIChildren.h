#pragma once
// The registry of the Class Properties windows, by caption: opening a class
// twice brings its window forward instead of making a second one.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class MDIChildren {
public:
    // Makes a new Class Properties window (SourceFrm), not yet shown. The
    // model editors install it.
    using FormFactory = std::function<QWidget*()>;
    static void SetClassPropertiesFactory(FormFactory factory);

    // Enables or disables every registered window, in registration order.
    void EnableForms(bool Enable);
    // The window registered under Key (exact, case-sensitive), or nullptr.
    QWidget* FormFound(const QString& Key) const;
    // With FormType 1 makes a new Class Properties window into FormObject;
    // then registers FormObject under FormKey and returns it. A key already
    // registered raises error 457 (FormObject is replaced all the same).
    QWidget* AddForm();
    // Removes FormKey's entry; a key not registered raises error 32811.
    void RemoveForm();

    int16_t FormType = 0;
    QPointer<QWidget> FormObject;
    QString FormKey;
    int16_t Count() const { return static_cast<int16_t>(forms_.size()); }

private:
    std::vector<std::pair<QString, QPointer<QWidget>>> forms_;
};
