/*
 * Checks message-box answers and the random number generator: how a style picks its default
 * answer, how the batch host writes messages and takes that default, how a scripted host queues
 * answers, records prompts and restores the previous host when it leaves scope, and that Rng draws
 * can be reached by position.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/batch_host.h"
#include "platform/rng.h"
#include "platform/scripted_host.h"

TEST(MessageStyle, DefaultAnswerFollowsButtonSetAndDefaultBit) {
    struct Case { int style; int answer; };
    const Case cases[] = {
        {mb::OKOnly, mb::OK},
        {mb::OKCancel, mb::OK},
        {mb::OKCancel | mb::DefaultButton2 | mb::Question, mb::Cancel},  // 289
        {mb::YesNo, mb::Yes},
        {mb::YesNo | mb::DefaultButton2, mb::No},
        {mb::YesNoCancel | mb::DefaultButton3, mb::Cancel},
        {mb::OKOnly | mb::DefaultButton2, mb::OK},  // no second button: first answers
    };
    for (const auto& c : cases) EXPECT_EQ(mb::DefaultAnswer(c.style), c.answer) << c.style;
}

TEST(BatchHost, WritesMessageAndTakesDefault) {
    std::ostringstream err;
    StderrMessages m(&err);
    // Batch mode cannot ask, so MsgBox returns the style's default, No because of DefaultButton2,
    // and writes the title, a colon and the prompt to the stream.
    EXPECT_EQ(m.MsgBox("Save changes?", mb::YesNo | mb::DefaultButton2, "Warning"), mb::No);
    EXPECT_EQ(err.str(), "Warning: Save changes?\n");
    EXPECT_FALSE(m.InputBox("Number?", "", "1").has_value());
}

TEST(ScriptedHost, RecordsAndRestoresPreviousHost) {
    IMessages* before = host().messages;
    {
        ScriptedHost h;
        h.messages.answers.push_back(mb::No);
        EXPECT_EQ(MsgBox("Question", mb::YesNo, "T"), mb::No);
        EXPECT_EQ(MsgBox("Again", mb::YesNo), mb::Yes);  // queue empty: default
        ASSERT_EQ(h.messages.shown.size(), 2u);
        EXPECT_EQ(h.messages.shown[0].title, "T");
        EXPECT_EQ(h.messages.lastPrompt(), "Again");
    }
    EXPECT_EQ(host().messages, before);
}

TEST(Rng, CounterAddressableAndInUnitInterval) {
    Rng a(1.5f);
    Rng b(1.5f);
    float first = a.Next();
    for (int i = 0; i < 999; ++i) a.Next();
    // a has drawn 1000 values, so b seeking to 1000 must give the same next value as a.
    b.Seek(999);
    EXPECT_EQ(a.position(), 1000u);
    float at1000 = a.Next();
    b.Seek(1000);
    EXPECT_EQ(b.Next(), at1000);
    // UniformAt counts from 1: position 1 is the first draw of a fresh Rng.
    EXPECT_EQ(Rng::UniformAt(Rng(1.5f).seedState(), 1), first);
    // A seed of negative zero must still give draws in the range 0 to just under 1.
    Rng c(-0.0f);
    for (int i = 0; i < 100000; ++i) {
        float v = c.Next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_NE(Rng(1.0f).Next(), Rng(2.0f).Next());
}
