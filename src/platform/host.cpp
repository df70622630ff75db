/*
 * Picks the answer an unattended box gives and keeps the process-wide installed Host, which starts
 * as a batch host.
 */
#include "platform/host.h"

#include "platform/batch_host.h"

namespace mb {
// The low three bits pick the buttons. E.g. YesNo|DefaultButton3 has no third button, so index 2
// holds 0 and the answer falls back to Yes.
int DefaultAnswer(int style) {
    const int buttons = style & 7;
    int answers[3] = {OK, 0, 0};
    switch (buttons) {
    case OKCancel: answers[0] = OK; answers[1] = Cancel; break;
    case YesNoCancel: answers[0] = Yes; answers[1] = No; answers[2] = Cancel; break;
    case YesNo: answers[0] = Yes; answers[1] = No; break;
    default: break;
    }
    int index = 0;
    if (style & DefaultButton2) index = 1;
    else if (style & DefaultButton3) index = 2;
    if (answers[index] == 0) index = 0;
    return answers[index];
}
}  // namespace mb

namespace {
Host& installed() {
    static BatchHost batch;
    // Both statics start on first use. InstallHost overwrites h by value while batch stays alive,
    // so the batch Host can be put back later.
    static Host h = batch.host();
    return h;
}
}  // namespace

Host& host() { return installed(); }

void InstallHost(const Host& h) { installed() = h; }
