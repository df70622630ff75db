/*
 * Answers message and input prompts without a user. Each prompt is written as one line to out_, or
 * to std::cerr when out_ is not set. The caller gets the style's default answer, no input, or
 * false.
 */
#include "platform/batch_host.h"

#include <iostream>

std::ostream& StderrMessages::out() { return out_ ? *out_ : std::cerr; }

int StderrMessages::MsgBox(const std::string& prompt, int style, const std::string& title) {
    const int answer = mb::DefaultAnswer(style);
    // An empty title falls back to kProgramTitle.
    out() << (title.empty() ? kProgramTitle : title) << ": " << prompt << '\n';
    return answer;
}

std::optional<std::string> StderrMessages::InputBox(const std::string& prompt, const std::string&,
                                                    const std::string&) {
    out() << kProgramTitle << ": " << prompt << " (no answer in batch mode)\n";
    return std::nullopt;
}

int StderrMessages::MsgBoxReminder(const std::string& prompt, int style, const std::string& title,
                                   const std::string&, bool&) {
    // The reminder arguments are ignored, and the bool reference is left untouched.
    return MsgBox(prompt, style, title);
}

bool StderrMessages::NagMsg(const std::string& message) {
    out() << kProgramTitle << " Information: " << message << '\n';
    return false;
}
