#include <gtest/gtest.h>

#include "platform/ui/GuardedApplication.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    // An error escaping a window under test fails that test instead of
    // ending the whole test program.
    GuardedApplication::SetEscapeReport([](const std::exception& e, const std::string& window) {
        ADD_FAILURE() << "error escaped an event handler of " << window << ": " << e.what();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
