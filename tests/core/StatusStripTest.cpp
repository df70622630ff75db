/*
 * Checks that the shared status strip holds one modified flag and a set of named labels, and
 * reports each change to the attached view. ResetStatusStrip restores the default labels and a
 * cleared flag but keeps the view. A label set to its current text is not reported again, while
 * the flag is reported on every SetModified.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/StatusStrip.h"

namespace {
// Keeps every notification in call order, so the test can compare the exact sequence the strip
// sent.
struct RecordingView : IStatusStripView {
    std::vector<bool> modified;
    std::vector<std::pair<std::string, std::string>> labels;
    void ModifiedChanged(bool m) override { modified.push_back(m); }
    void LabelChanged(const std::string& l, const std::string& c) override { labels.push_back({l, c}); }
};
}  // namespace

TEST(StatusStrip, OneModifiedFlagShownByTheView) {
    RecordingView view;
    // The view is attached before the reset so that the reset's own notifications (false, then its
    // labels) are the first entries recorded.
    statusStrip().SetView(&view);
    ResetStatusStrip();
    EXPECT_FALSE(statusStrip().Modified());
    statusStrip().SetModified(true);
    statusStrip().SetModified(true);
    EXPECT_TRUE(statusStrip().Modified());
    statusStrip().SetREGLabel("Region: North");
    statusStrip().SetREGLabel("Region: North");  // unchanged: not shown again
    EXPECT_EQ(statusStrip().REGLabel(), "Region: North");
    // The reset reports false, then each SetModified(true) reports true even when the flag already
    // holds true.
    EXPECT_EQ(view.modified, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(view.labels.size(), 5u);  // the four of the reset, then one
    EXPECT_EQ(view.labels.back(), (std::pair<std::string, std::string>{"REGLabel", "Region: North"}));

    ResetStatusStrip();
    EXPECT_EQ(statusStrip().REGLabel(), "Region:");
    EXPECT_EQ(statusStrip().PRJLabel(), "Project:");
    EXPECT_FALSE(statusStrip().Modified());
    EXPECT_EQ(statusStrip().View(), &view);
    // The reset keeps the view and the strip is shared, so the view must be detached before this
    // local object is destroyed.
    statusStrip().SetView(nullptr);
}
