// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/core/gamestate.h"
#include "engine/core/headless.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

// Shared by all states of a test, so that the order of calls between different states can be
// compared, and global so that a destructor can still write to it after the test has let go of its
// own pointers.
std::vector<std::string> journal;

// Writes every notification it gets as "name:callback".
class Logging_State : public Gamestate_II {
public:
    explicit Logging_State(std::string name_) : name(std::move(name_)) {}
    // Shows when the last shared pointer to the state is released, which the tests on lifetime
    // compare with the end of the frame.
    ~Logging_State() override { journal.push_back(name + ":destroyed"); }

    void perform_logic() override { note("logic"); }
    void prerender() override { note("prerender"); }
    void render() override { note("render"); }
    void on_push() override {
        note("push");
        // The pop runs while push_state is still in progress. The note comes first, so the journal
        // has "push" before "pop".
        if (pop_self_on_push) get_Game().pop_state();
    }
    void on_cover() override { note("cover"); }
    void on_uncover() override { note("uncover"); }
    void on_pop() override { note("pop"); }
    void on_key(const SDL_KeyboardEvent& e) override { note(e.type == SDL_KEYDOWN ? "key_down" : "key_up"); }
    // Mapped input goes into its own list and not into the journal, so the expected journals hold
    // no entry for it. The record is made before the pop, while the state is still on the stack.
    void on_event(const Varno_Input_ID& id, float confidence, int action) override {
        mapped.push_back({id, confidence, action});
        if (pop_self_on_action) get_Game().pop_state();
    }
    using Gamestate_II::on_event;

    struct Mapped {
        Varno_Input_ID id;
        float confidence;
        int action;
    };
    std::vector<Mapped> mapped;
    bool pop_self_on_push = false;
    bool pop_self_on_action = false;

private:
    void note(const std::string& what) { journal.push_back(name + ":" + what); }
    std::string name;
};

// Journal and engine outlive a single test, so each test begins by resetting both.
class Gamestate_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable();
        Headless::reset();
        // Cleared after the reset, since a state released by the reset writes its "destroyed"
        // entry at that moment.
        journal.clear();
    }
    void TearDown() override { Headless::reset(); }
};

// The state below hears of the cover before the new one hears of its push, and of the uncover
// after the other's pop. No "destroyed" shows up because a and b still hold their states.
TEST_F(Gamestate_Test, PushAndPopNotifyInOrder) {
    auto a = std::make_shared<Logging_State>("a");
    auto b = std::make_shared<Logging_State>("b");
    get_Game().push_state(a);
    get_Game().push_state(b);
    EXPECT_EQ(get_Game().top(), b);
    get_Game().pop_state();
    EXPECT_EQ(get_Game().top(), a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:push", "a:cover", "b:push", "b:pop", "a:uncover"}));
}

TEST_F(Gamestate_Test, FrameRunsEventsLogicPrerenderRenderOnTopOnly) {
    get_Game().push_state(std::make_shared<Logging_State>("under"));
    get_Game().push_state(std::make_shared<Logging_State>("top"));
    // Drops the push and cover entries, leaving just what the frame itself causes; any call to
    // "under" would then show as an extra entry.
    journal.clear();
    Headless::inject_event(key_event(SDLK_a, true));
    Headless::run_frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"top:key_down", "top:logic", "top:prerender", "top:render"}));
}

TEST_F(Gamestate_Test, StatePoppingItselfInsideCallbacksStaysAliveUntilFrameEnds) {
    auto under = std::make_shared<Logging_State>("under");
    get_Game().push_state(under);
    {
        // The inner scope ends this pointer before the frame runs, so the stack is the only owner.
        // A pointer kept here would hold the state alive and "top:destroyed" would be missing from
        // the journal.
        auto top = std::make_shared<Logging_State>("top");
        // Escape leads to the mapped on_event, which pops the state. The raw on_key comes before
        // it, hence "key_down" ahead of "pop" in the expected journal.
        top->set_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_ESCAPE), 1);
        top->pop_self_on_action = true;
        get_Game().push_state(top);
    }
    journal.clear();
    Headless::inject_event(key_event(SDLK_ESCAPE, true));
    Headless::run_frame();
    // The rest of the frame goes to the uncovered state; the popped one is
    // freed only after the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"top:key_down", "top:pop", "under:uncover", "under:logic",
                                                 "under:prerender", "under:render", "top:destroyed"}));
}

TEST_F(Gamestate_Test, PopFromOnPushLeavesPreviousStateOnTop) {
    auto under = std::make_shared<Logging_State>("under");
    get_Game().push_state(under);
    auto transient = std::make_shared<Logging_State>("transient");
    transient->pop_self_on_push = true;
    get_Game().push_state(transient);
    // Even with the test's pointer gone, the expected journal has no "transient:destroyed": a
    // popped state is held on to, and no frame has run yet that would free it.
    transient.reset();
    EXPECT_EQ(get_Game().top(), under);
    EXPECT_EQ(get_Game().stack_size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"under:push", "under:cover", "transient:push", "transient:pop",
                                                 "under:uncover"}));
}

// Both ways out must empty the stack, and the game must be usable again after each. The stack owns
// "a" alone, so its destruction is the last entry once run returns.
TEST_F(Gamestate_Test, QuitEventAndQuitRequestEndTheLoop) {
    get_Game().push_state(std::make_shared<Logging_State>("a"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Headless::inject_event(quit);
    get_Game().run();
    EXPECT_EQ(get_Game().stack_size(), 0u);
    EXPECT_EQ(journal.back(), "a:destroyed");

    get_Game().push_state(std::make_shared<Logging_State>("b"));
    // Asked for before the loop starts, the request must still count, or run would not return.
    // Afterwards is_quitting is false again, so an old request can't end a later run.
    get_Game().quit();
    get_Game().run();
    EXPECT_EQ(get_Game().stack_size(), 0u);
    EXPECT_FALSE(get_Game().is_quitting());
}

TEST_F(Gamestate_Test, EventObserverSeesEveryEventFirst) {
    get_Game().push_state(std::make_shared<Logging_State>("a"));
    journal.clear();
    set_event_observer([](const SDL_Event& e) { journal.push_back("observer:" + std::to_string(e.type)); });
    Headless::inject_event(key_event(SDLK_b, false));
    Headless::run_frame();
    // Taken off before the ASSERT below, which leaves the test at once when it fails; an observer
    // left in place would go on writing to the journal in later tests.
    set_event_observer(nullptr);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "observer:" + std::to_string(SDL_KEYUP));
    EXPECT_EQ(journal[1], "a:key_up");
}

// Two bindings for one key must not add up: pressing w gives a single call with action 6, not one
// with 2 and another with 6.
TEST_F(Gamestate_Test, BindingAgainReplacesTheAction) {
    auto s = std::make_shared<Logging_State>("s");
    s->set_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_w), 2);
    s->set_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_w), 6);
    get_Game().push_state(s);
    Headless::inject_event(key_event(SDLK_w, true));
    Headless::inject_event(key_event(SDLK_q, true));  // unbound: no mapped call
    Headless::run_frame();
    ASSERT_EQ(s->mapped.size(), 1u);
    EXPECT_EQ(s->mapped[0].action, 6);
    EXPECT_EQ(s->mapped[0].confidence, 1.0f);
}

// Only the down events are bound, yet the releases arrive too, with the same action and confidence
// 0. Code that handles an action therefore has to look at the confidence to tell press from
// release.
TEST_F(Gamestate_Test, ReleasesReportZeroUnderTheDownBinding) {
    auto s = std::make_shared<Logging_State>("s");
    s->set_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_SPACE), 2);
    s->set_action(Varno_Input_ID(SDL_JOYBUTTONDOWN, 7), 1);
    get_Game().push_state(s);
    Headless::inject_event(key_event(SDLK_SPACE, true));
    Headless::inject_event(key_event(SDLK_SPACE, false));
    Headless::inject_event(pad_button_event(7, true));
    Headless::inject_event(pad_button_event(7, false));
    Headless::run_frame();
    ASSERT_EQ(s->mapped.size(), 4u);
    const float expected_confidence[] = {1, 0, 1, 0};
    const int expected_action[] = {2, 2, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->mapped[i].confidence, expected_confidence[i]) << i;
        EXPECT_EQ(s->mapped[i].action, expected_action[i]) << i;
    }
}

// Outside the dead zone the value is not rescaled: 8192 / 32767 is just over 0.25 and is passed on
// as it is, not as something near 0. -32768 / 32767 falls slightly below -1 and is clamped.
TEST(Input_Mapping, AxisDeflectionWithDeadZone) {
    struct Case {
        Sint16 value;
        float expected;
    };
    const float dead_zone = 0.25f;
    const Case cases[] = {
        {0, 0.0f},     {8000, 0.0f},  // 0.244: inside the dead zone
        {-8000, 0.0f}, {8192, 8192 / 32767.0f},
        {32767, 1.0f}, {-32768, -1.0f},  // just below -1 before clamping
    };
    for (const Case& c : cases) {
        Varno_Input_ID id;
        // A value that no case expects, so a call that leaves confidence unwritten fails even
        // where 0 is the right answer.
        float confidence = -7;
        // The call succeeds inside the dead zone as well, reporting 0, and the id is the same for
        // both directions of the axis; the sign is carried by the confidence alone.
        ASSERT_TRUE(input_id_for_event(axis_event(3, c.value), dead_zone, id, confidence));
        EXPECT_EQ(id, Varno_Input_ID(SDL_JOYAXISMOTION, 3, 0));
        EXPECT_FLOAT_EQ(confidence, c.expected) << c.value;
    }
}

}  // namespace
