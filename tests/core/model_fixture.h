/*
 * Gives each model test a freshly reset session, run settings and model, no window callbacks, and
 * a scripted host whose shown messages tests read through shown().
 */
#pragma once
#include <gtest/gtest.h>

#include "core/CSession.h"
#include "core/model/Model.h"
#include "core/model/ModelWindows.h"
#include "core/model/RunSettings.h"
#include "platform/scripted_host.h"

// A fresh model, run settings and session, and a scripted host.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        ResetSession();
        ResetRunSettings();
        ResetModel();
        SetModelWindows(nullptr);
    }
    ~ModelTest() override { SetModelWindows(nullptr); }
    Model& m = model();
    ScriptedHost host_;
    std::vector<ShownMessage>& shown() { return host_.messages.shown; }
};
