// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controls: rebinding with swaps, the clashes shown, the
// settings file they live in, and the screen that changes them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/joysticks.h"
#include "engine/ui/popup_menu_state.h"
#include "engine/core/settings.h"
#include "game/actions.h"
#include "game/controls.h"
#include "game/controls_screen.h"
#include "tests/sdl_events.h"

using namespace Varno;

namespace {

// The action must have a row, as the result of find is used unchecked. Returning a copy lets the
// tests pass the temporary that load_controls() gives. The lists are compared with their order,
// which the screen's texts follow too.
std::vector<int> keys_of(const Controls& c, int action) { return c.find(action)->keys; }
// The numbers are the game's own. As an Xbox pad prints them, 0 is A, 1 B, 2 X, 3 Y, 4 LB and 5
// RB; 7 is the button shown as Menu there and as Start on an unknown pad.
std::vector<int> buttons_of(const Controls& c, int action) { return c.find(action)->buttons; }

// Points the settings file into a scratch folder, so loading and saving leave the player's real
// settings alone. A test that touches the settings or opens the screen needs this fixture; the
// plain Controls tests do not load or save them.
class Controls_Test : public ::testing::Test {
protected:
    void SetUp() override {
        Headless::enable({800, 600});
        Headless::reset();
        // The process number keeps test programs that run at the same time out of each other's
        // folder. What an earlier run with the same number left is removed next.
        folder = std::filesystem::temp_directory_path() / ("pelmora-controls-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        // Has to be set before anything asks for the settings path. The 1 replaces a value that is
        // already there.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override {
        Headless::reset();
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
        // The strength belongs to the shared joysticks object, and the screen changes it, so it is
        // put back for the tests that follow.
        get_Joysticks().set_rumble_strength(1);
    }
    // SetUp names this folder but does not make it. A test that writes the settings by hand before
    // the first save must create the parent folder itself.
    std::filesystem::path folder;
};

}  // namespace

TEST(Controls, DefaultsAreTheFirstBindings) {
    const Controls c = default_controls();
    EXPECT_EQ(keys_of(c, Action::jump), std::vector<int>{SDLK_SPACE});
    EXPECT_EQ(buttons_of(c, Action::jump), (std::vector<int>{0, 5, 4}));
    EXPECT_EQ(keys_of(c, Action::use), (std::vector<int>{SDLK_x, SDLK_e}));
    EXPECT_EQ(buttons_of(c, Action::use), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(keys_of(c, Action::up), std::vector<int>{SDLK_w});
    EXPECT_EQ(buttons_of(c, Action::pause), std::vector<int>{7});
    EXPECT_FLOAT_EQ(c.dead_zone, 0.2500038f);
    // The rebinding test checks for clashes after each change, which tells something only if the
    // defaults start with none.
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_TRUE(conflicting_rows(c, i).empty()) << c.rows[i].label;
}

TEST(Controls, RebindingSwapsWithTheActionThatHadIt) {
    // `mine` is what the rebound action ends with, `theirs` what the `other` one ends with.
    // Rebinding replaces the whole list: Jump takes E and holds just E. Use had X and E, loses E
    // and gets Jump's old Space in front, hence Space, X. When Pause takes F, Shoot cannot have
    // Escape in return, so it is left without a key.
    struct Case {
        const char* what;
        int action;
        int key;
        bool changed;
        std::vector<int> mine;
        int other;
        std::vector<int> theirs;
    } cases[] = {
        {"jump takes use's E: use gets space", Action::jump, SDLK_e, true, {SDLK_e}, Action::use, {SDLK_SPACE, SDLK_x}},
        {"a free key", Action::shoot, SDLK_g, true, {SDLK_g}, Action::use, {SDLK_x, SDLK_e}},
        {"walk may share with a nudge", Action::left, SDLK_LEFT, true, {SDLK_LEFT}, Action::nudge_left, {SDLK_LEFT}},
        {"F12 stays the screenshot key", Action::jump, SDLK_F12, false, {SDLK_SPACE}, Action::use, {SDLK_x, SDLK_e}},
        {"Escape only for Pause", Action::jump, SDLK_ESCAPE, false, {SDLK_SPACE}, Action::pause, {SDLK_ESCAPE}},
        {"Pause takes F: Escape is for Pause only", Action::pause, SDLK_f, true, {SDLK_f}, Action::shoot, {}},
    };
    for (const Case& c : cases) {
        Controls controls = default_controls();
        const Rebind_Result r = rebind_key(controls, controls.index_of(c.action), c.key);
        EXPECT_EQ(r.changed, c.changed) << c.what;
        // A refused change needs a notice as well, so the player learns why nothing happened.
        EXPECT_FALSE(r.notice.empty()) << c.what;
        EXPECT_EQ(keys_of(controls, c.action), c.mine) << c.what;
        EXPECT_EQ(keys_of(controls, c.other), c.theirs) << c.what;
        // Looks at each row and not just the two named, since a swap could cause a clash
        // elsewhere. Walking left and nudging left both hold the left arrow in one case, and that
        // must not count as a clash.
        for (std::size_t i = 0; i < controls.rows.size(); ++i)
            EXPECT_TRUE(conflicting_rows(controls, i).empty()) << c.what << ": " << controls.rows[i].label;
    }
    // Pad buttons swap the same way; the walking rows have the stick only.
    Controls controls = default_controls();
    // Shoot has no pad button by default, so there is nothing to give back: Jump goes from 0, 5, 4
    // to 5, 4.
    EXPECT_TRUE(rebind_button(controls, controls.index_of(Action::shoot), 0).changed);
    EXPECT_EQ(buttons_of(controls, Action::shoot), std::vector<int>{0});
    EXPECT_EQ(buttons_of(controls, Action::jump), (std::vector<int>{5, 4}));
    EXPECT_FALSE(rebind_button(controls, controls.index_of(Action::left), 3).changed);
}

TEST_F(Controls_Test, SettingsKeepThemAndWhatTheyCannotGiveStaysDefault) {
    Controls c = default_controls();
    // Each value is set away from its default, so a load that merely returned the defaults would
    // fail.
    rebind_key(c, c.index_of(Action::jump), SDLK_j);
    c.dead_zone = 0.1f;
    c.rumble = 0.3f;
    ASSERT_TRUE(save_controls(c));
    const Controls back = load_controls();
    EXPECT_EQ(keys_of(back, Action::jump), std::vector<int>{SDLK_j});
    EXPECT_FLOAT_EQ(back.dead_zone, 0.1f);
    EXPECT_FLOAT_EQ(back.rumble, 0.3f);
    // Rebinding with the dead zone untouched keeps the game's own exactly.
    Controls untouched = default_controls();
    rebind_key(untouched, untouched.index_of(Action::use), SDLK_u);
    ASSERT_TRUE(save_controls(untouched));
    // Compared exactly, unlike the values above: writing the number to the file and reading it
    // back must not round it, to 0.25 for instance.
    EXPECT_EQ(load_controls().dead_zone, 0.2500038f);

    // A partial, partly broken file: each bad entry warns with the file's
    // name and leaves that control at its default.
    std::ofstream(settings_path()) << "key_jump 106\nkey_fly 3\npad_walk_left 2\nkey_use 2000000\nkey_shoot none\n"
                                      "dead_zone 99\n";
    // Cleared right before loading, so the count below belongs to this file alone.
    Headless::clear_warnings();
    const Controls partial = load_controls();
    EXPECT_EQ(keys_of(partial, Action::jump), std::vector<int>{SDLK_j});
    EXPECT_EQ(keys_of(partial, Action::use), (std::vector<int>{SDLK_x, SDLK_e}));
    // "none" is a valid entry and leaves the action without a key, while a bad entry would have
    // left the default F.
    EXPECT_TRUE(keys_of(partial, Action::shoot).empty());
    EXPECT_FLOAT_EQ(partial.dead_zone, 0.2500038f);
    // The four are the unknown control "fly", a button for walking, which takes the stick only,
    // the key number 2000000, and the dead zone 99. The entries for Jump and Shoot are good and
    // must not warn.
    ASSERT_EQ(Headless::warnings().size(), 4u);
    for (const auto& w : Headless::warnings()) EXPECT_NE(w.find(settings_path()), std::string::npos) << w;
}

TEST_F(Controls_Test, AFileOfTheNumberedFormKeepsItsReboundKeysAndIsWrittenBackByName) {
    // As the game wrote it before bindings had names: keys by their old
    // numbers (273 the up arrow, 282 F1), pad buttons by the game's.
    std::filesystem::create_directories(std::filesystem::path(settings_path()).parent_path());
    // The old number 276 is the left arrow and 304 the left Shift; 106 is J in both numberings.
    // One line may hold several bindings, and their order is kept.
    std::ofstream(settings_path()) << "key_jump 273 106\nkey_walk_left 276\nkey_save 282\nkey_use 304\n"
                                      "pad_jump 1 3\npad_pause 6\n";
    Headless::clear_warnings();
    const Controls old = load_controls();
    EXPECT_TRUE(Headless::warnings().empty());
    // What the file does not mention keeps its default: Use has its three pad buttons and Pause
    // its Escape, though each has an entry for the other device.
    struct Case {
        int action;
        std::vector<int> keys, buttons;
    } cases[] = {
        {Action::jump, {SDLK_UP, SDLK_j}, {1, 3}}, {Action::left, {SDLK_LEFT}, {}},     {Action::save, {SDLK_F1}, {}},
        {Action::use, {SDLK_LSHIFT}, {2, 3, 1}},   {Action::pause, {SDLK_ESCAPE}, {6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys_of(old, c.action), c.keys) << c.action;
        EXPECT_EQ(old.find(c.action)->buttons, c.buttons) << c.action;
    }
    // Saved again, by name; and read back the same.
    ASSERT_TRUE(save_controls(old));
    std::ifstream in(settings_path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line ends are part of the search, so an extra binding at the end of a line is noticed. A
    // space inside a key's name is written as an underscore, because spaces separate the bindings.
    // Use's pad buttons were not in the old file; the save writes defaults out too.
    for (const char* line : {"key_jump Up J\n", "key_walk_left Left\n", "key_use Left_Shift\n", "pad_jump b y\n",
                             "pad_pause back\n", "pad_use x y b\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_TRUE(same_bindings(load_controls(), old));

    // A name no key has: said once, that control keeps its default.
    std::ofstream(settings_path()) << "key_jump Spacebar\nkey_shoot Spacebar\npad_jump south\n";
    Headless::clear_warnings();
    const Controls unknown = load_controls();
    EXPECT_EQ(keys_of(unknown, Action::jump), std::vector<int>{SDLK_SPACE});
    EXPECT_EQ(keys_of(unknown, Action::shoot), std::vector<int>{SDLK_f});
    EXPECT_EQ(unknown.find(Action::jump)->buttons, (std::vector<int>{0, 5, 4}));
    // Three lines are wrong but two warnings are due: "Spacebar" stands on two lines and is
    // reported once, "south" is the other.
    EXPECT_EQ(Headless::warnings().size(), 2u);
}

// Up and down walk one column of the grid (keys or pad), left and right
// cross between them; past either end the column wraps round.
TEST_F(Controls_Test, UpAndDownKeepToTheKeyOrThePadColumn) {
    auto screen = std::make_shared<Controls_Screen>();
    get_Game().push_state(screen);
    // The left edges of the key cells and the pad cells; row_y gives the top of a row, so row 4 is
    // at 78 + 4 * 22 = 166. The test knows a widget by its upper left corner, so moving the grid
    // on the screen means changing these numbers.
    const float key_x = 340, pad_x = 550;
    const auto row_y = [](int row) { return 78.0f + 22.0f * float(row); };
    // Taken from the screen, so that adding a control does not break the moves at the bottom of
    // the grid.
    const std::size_t last_row = screen->get_controls().rows.size() - 1;
    // The moves build on each other: each starts where the one before it ended, and the first
    // starts from Back. Adding or reordering an entry shifts those after it.
    const struct {
        Key key;
        int presses;
        Point2f lands_on;
    } moves[] = {
        {SDLK_DOWN, 1, {key_x, row_y(0)}},  // from Back round to the top, in the key column
        {SDLK_DOWN, 4, {key_x, row_y(4)}},  // Jump's key: five presses from Back
        {SDLK_RIGHT, 1, {pad_x, row_y(4)}},
        {SDLK_DOWN, 1, {pad_x, row_y(5)}},
        {SDLK_UP, 5, {pad_x, row_y(0)}},
        {SDLK_UP, 1, {410, 538}},                     // round to the bottom: Back, the nearer of the two
        {SDLK_UP, 2, {pad_x, row_y(int(last_row))}},  // past Rumble into the pad column
        {SDLK_LEFT, 1, {key_x, row_y(int(last_row))}},
    };
    for (const auto& m : moves) {
        for (int i = 0; i < m.presses; ++i) screen->deliver_event(key_event(m.key));
        const Widget* chosen = screen->get_widgets().get_chosen();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->get_upper_left(), m.lands_on) << SDL_GetKeyName(m.key) << " x" << m.presses;
    }
    // The pad's d-pad walks the same way.
    SDL_Event hat{};
    // The event is zeroed first, and a type and a direction are enough for the screen. The move
    // goes on from the last row of the key column, so one step up lands on the row before it.
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.value = SDL_HAT_UP;
    screen->deliver_event(hat);
    EXPECT_EQ(screen->get_widgets().get_chosen()->get_upper_left(), Point2f(key_x, row_y(int(last_row) - 1)));
}

TEST_F(Controls_Test, TheScreenRebindsByChoosingAndPressingAndRestoresDefaults) {
    auto screen = std::make_shared<Controls_Screen>();
    get_Game().push_state(screen);
    const std::size_t jump = screen->get_controls().index_of(Action::jump);
    const std::size_t use = screen->get_controls().index_of(Action::use);

    // The second argument picks the column: false waits for a key, true for a pad button.
    screen->start_waiting(jump, false);
    EXPECT_EQ(screen->cell_text(jump, false), "press a key");
    screen->deliver_event(key_event(SDLK_e));
    EXPECT_FALSE(screen->get_waiting());
    EXPECT_EQ(screen->cell_text(jump, false), "E");
    EXPECT_EQ(screen->cell_text(use, false), "Space / X");
    EXPECT_NE(screen->get_notice().find("Use takes Space"), String::npos) << screen->get_notice();
    // Read back from the file, which shows that the screen saves a change at once, without a
    // separate step to confirm it.
    EXPECT_EQ(keys_of(load_controls(), Action::jump), std::vector<int>{SDLK_e});

    // Escape while waiting gives up; the pad cell takes a pad button.
    screen->start_waiting(jump, false);
    // Escape has two meanings here. While a cell waits it ends the waiting and the screen stays on
    // top; at the end of this test, with no cell waiting, it closes the screen.
    screen->deliver_event(key_event(SDLK_ESCAPE));
    EXPECT_EQ(screen->cell_text(jump, false), "E");
    EXPECT_EQ(get_Game().top(), screen);
    screen->start_waiting(use, true);
    screen->deliver_event(pad_button_event(0, true));
    EXPECT_EQ(screen->cell_text(use, true), "A");
    // Use takes 0 from Jump, and Jump gets the first of Use's old buttons, X, in its place. Y and
    // B are free afterwards. The triggers are still shown, as the swap leaves them alone.
    EXPECT_EQ(screen->cell_text(jump, true), "X / RB / LB / triggers");

    // Rumble and dead zone, then the defaults.
    screen->step_rumble(-1);
    // One step is a tenth, from 1 to 0.9, and reaches the joysticks at once.
    EXPECT_FLOAT_EQ(get_Joysticks().get_rumble_strength(), 0.9f);
    screen->step_dead_zone(+1);
    // A step goes to the next whole tenth: from 0.2500038 to 0.3, not to 0.35.
    EXPECT_FLOAT_EQ(load_controls().dead_zone, 0.3f);
    screen->restore_defaults();
    EXPECT_EQ(screen->cell_text(jump, false), "Space");
    EXPECT_EQ(keys_of(load_controls(), Action::jump), std::vector<int>{SDLK_SPACE});
    EXPECT_FLOAT_EQ(get_Joysticks().get_rumble_strength(), 1);

    screen->deliver_event(key_event(SDLK_ESCAPE));
    EXPECT_NE(get_Game().top(), screen);
}

TEST_F(Controls_Test, ThePadColumnNamesButtonsAsThePadInHandPrintsThem) {
    auto screen = std::make_shared<Controls_Screen>();
    get_Game().push_state(screen);
    const std::size_t jump = screen->get_controls().index_of(Action::jump);
    const std::size_t use = screen->get_controls().index_of(Action::use);
    const std::size_t pause = screen->get_controls().index_of(Action::pause);
    // The bindings are the same in each case; the names alone differ. Button 0 is A on an Xbox
    // pad, a cross on a PlayStation pad and B on a Nintendo pad, and the notice has to use the
    // same name as the cell.
    const struct {
        Pad_Kind kind;
        const char *jump, *use, *pause, *notice;
    } cases[] = {
        {Pad_Kind::other, "A / RB / LB / triggers", "X / Y / B", "Start", "A is now Use's"},
        {Pad_Kind::xbox, "A / RB / LB / triggers", "X / Y / B", "Menu", "A is now Use's"},
        {Pad_Kind::playstation, "\u00D7 / R1 / L1 / triggers", "\u25A1 / \u25B3 / \u25CB", "Options",
         "\u00D7 is now Use's"},
        {Pad_Kind::nintendo, "B / R / L / triggers", "Y / X / A", "+", "B is now Use's"},
    };
    // One screen throughout: a pad of another family picked up while it is open.
    for (const auto& c : cases) {
        get_Joysticks().set_scripted_kind(c.kind);
        // The screen notices the new kind of pad in its logic step, so that has to run before the
        // cells are read.
        screen->perform_logic();
        EXPECT_EQ(screen->cell_text(jump, true), c.jump);
        EXPECT_EQ(screen->cell_text(use, true), c.use);
        EXPECT_EQ(screen->cell_text(pause, true), c.pause);
        screen->start_waiting(use, true);
        screen->deliver_event(pad_button_event(0, true));
        EXPECT_NE(screen->get_notice().find(c.notice), String::npos) << screen->get_notice();
        // Gives button 0 back to Jump; otherwise the next case would begin with the swapped
        // bindings and show the wrong cells.
        screen->restore_defaults();
    }
}

// A pad cell chosen by mistake is left with the pad's pause button, as a key
// cell with Escape; on Pause's own row that button is bound.
TEST_F(Controls_Test, ThePadsPauseButtonGivesUpAPadCell) {
    auto screen = std::make_shared<Controls_Screen>();
    get_Game().push_state(screen);
    const std::size_t jump = screen->get_controls().index_of(Action::jump);
    const std::size_t pause = screen->get_controls().index_of(Action::pause);
    screen->start_waiting(jump, true);
    // The notice names the button that gives up: 7, which is called Start on a pad of unknown
    // make.
    EXPECT_NE(screen->get_notice().find("(Start gives up)"), String::npos) << screen->get_notice();
    screen->deliver_event(pad_button_event(7, true));
    EXPECT_FALSE(screen->get_waiting());
    EXPECT_EQ(screen->get_notice(), "Nothing changed");
    // Loaded from the settings, so giving up must not have saved a change either.
    EXPECT_EQ(buttons_of(load_controls(), Action::jump), (std::vector<int>{0, 5, 4}));

    screen->start_waiting(pause, true);
    // On Pause's own row no pad button gives up, so the notice must not promise one.
    EXPECT_EQ(screen->get_notice().find("gives up"), String::npos) << screen->get_notice();
    screen->deliver_event(pad_button_event(6, true));
    EXPECT_EQ(buttons_of(load_controls(), Action::pause), std::vector<int>{6});
    // Now the button that gives up is the new one.
    screen->start_waiting(jump, true);
    screen->deliver_event(pad_button_event(6, true));
    EXPECT_EQ(screen->get_notice(), "Nothing changed");
}

TEST_F(Controls_Test, TheMenusControlsButtonOpensTheScreen) {
    // Must come before on_accept: the button belongs to the engine's menu and the screen to the
    // game, and this call joins the two.
    register_controls_screen();
    Popup_Menu_State::Controls_Button button(Point2f(0, 0), Point2f(10, 10));
    button.on_accept();
    // The cast gives null if another state is on top or none is, so this checks both that a screen
    // opened and which one.
    EXPECT_NE(std::dynamic_pointer_cast<Controls_Screen>(get_Game().top()), nullptr);
}

TEST(Controls, RoomTextsNameThePlayersOwnControls) {
    Controls rebound = default_controls();
    rebind_key(rebound, rebound.index_of(Action::jump), SDLK_k);
    struct Case {
        const char* text;
        // A reference is enough although many entries pass a temporary: filling the struct with
        // braces keeps the temporary alive as long as the array. With a constructor in Case the
        // references would dangle.
        const Controls& controls;
        bool pad;
        const char* shown;
    } cases[] = {
        {"Walk with [walk_left] and [walk_right].", default_controls(), false, "Walk with A and D."},
        {"jump with [jump]", default_controls(), false, "jump with Space"},
        {"jump with [jump]", rebound, false, "jump with K"},
        {"[use] ([use])", default_controls(), false, "E (E)"},
        {"aim: [aim], jump: [jump]", default_controls(), true, "aim: right stick, jump: A"},
        {"walk: [walk_left]", default_controls(), true, "walk: left stick"},
        {"[walk], [climb]", default_controls(), false, "A and D, W and S"},
        {"[walk], [climb]", default_controls(), true, "left stick, left stick"},
        {"turn: [aim_turn]", default_controls(), false, "turn: W and S"},
        {"turn: [aim_turn]", default_controls(), true, "turn: right stick"},
        // Not ours, or not closed: as written.
        {"[nothing] [jump", default_controls(), false, "[nothing] [jump"},
        {"[[jump]]", default_controls(), false, "[Space]"},
        {"no placeholders", default_controls(), false, "no placeholders"},
    };
    // Use holds X and E, and a text names the last of them, so "[use]" becomes "E". In "[[jump]]"
    // the inner pair is the placeholder and the outer brackets stay, which gives "[Space]".
    for (const Case& c : cases) EXPECT_EQ(fill_in_controls(c.text, c.controls, c.pad), c.shown) << c.text;
    Controls none = default_controls();
    none.rows[none.index_of(Action::shoot)].keys.clear();
    // An action without a key keeps its placeholder, so the text does not end up with a gap.
    EXPECT_EQ(fill_in_controls("[shoot]", none), "[shoot]");
}

TEST(Controls, NoShippedRoomTextNamesAKeyButtonOrTheMouse) {
    // Every "message" and "alt" of the rooms the game ships.
    const std::regex text_flag("<key>(message|alt)</key>\\s*<value>([^<]*)</value>");
    // Finds controls written out in words, such as "A and D", "(E)" or "with W.". Case is ignored,
    // so the single letters match in lower case too: "(a)" in a room text would also fail.
    const std::regex literal(
        "\\b(Space|Shift|mouse|click|stick|button|[ADWSEXF] (and|or) [ADWSEXF])\\b|\\([A-Z]\\)|"
        "with [A-Z][.,]",
        std::regex::icase);
    const std::regex placeholder("\\[([a-z_]+)\\]");
    int texts = 0, naming = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PELMORA_TEST_DIR) + "/../rooms")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterator points into `file`, so that string must stay alive and unchanged through
        // the loop. The default-made `end` marks the end of the matches.
        for (std::sregex_iterator m(file.begin(), file.end(), text_flag), end; m != end; ++m) {
            const std::string text = (*m)[2];
            ++texts;
            EXPECT_FALSE(std::regex_search(text, literal)) << entry.path().filename() << ": " << text;
            naming += names_controls(text);
            // Every placeholder is a control's.
            const std::string shown = fill_in_controls(text, default_controls());
            // Names that are not controls stay in brackets after filling in, so a bracketed name
            // still found here is misspelled or has no key by default.
            EXPECT_FALSE(std::regex_search(shown, placeholder)) << entry.path().filename() << ": " << text;
        }
    }
    // Without these two counts the test would pass when the folder holds no rooms or the pattern
    // no longer fits the files.
    EXPECT_GT(texts, 0);
    EXPECT_GT(naming, 0);
}
