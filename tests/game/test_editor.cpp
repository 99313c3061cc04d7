// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor inside the play state, driven through its real input path
// on the headless engine, in a scratch rooms folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/core/resources.h"
#include "engine/core/file_ops.h"
#include "engine/platform/window.h"
#include "entities/laserdisk.h"
#include "entities/player.h"
#include "entities/spark.h"
#include "game/editor_overlay.h"
#include "game/input_script.h"
#include "game/play_state.h"
#include "game/prompt_state.h"
#include "presentation/room_view.h"
#include "tests/file_size_limit.h"
#include "tests/world/world_fixture.h"
#include "world/room_file.h"

using namespace Varno;

namespace {

// At 1366 x 768 cells are 64 pixels and the view starts 11 pixels in; a room
// smaller than the view shows from its upper-left corner.
constexpr int cell_pixels = 64;
constexpr int view_left = 11;

// A 10 x 6 room of space with a block floor, a block at (1, 2) and a door
// "in" on the left edge, plus the given entities.
String editor_room(const String& entities = "") {
    auto rows = grid(10, 6, '.');
    rows[2][1] = '_';
    rows[5] = String(10, '_');
    const String door = entity_xml("door", 0, 3, {{"door_name", "in"}, {"height", "2"}});
    return room_xml(rows, door + entities, "<name>room_start</name>");
}

class Editor_Test : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
    }
    void TearDown() override {
        Headless::reset();
        Scratch_Rooms::TearDown();
    }

    // Starts a game in a room_start of the given text, with editor mode on or off.
    void start(const String& room_text, bool editor_on = true) {
        write_room("room_start.xml", room_text);
        state = std::make_shared<Play_State>();
        state->set_next_room("room_start", "in");
        get_Game().push_state(state);
        // One logic step builds the room's cell index, which clicks look up.
        run_steps(1, true);
        if (editor_on) tap(SDLK_F2);
        ASSERT_EQ(state->is_editor_mode(), editor_on);
    }
    // One frame; the clock moves only when asked, so no logic step runs.
    void frame(float seconds = 0) {
        Headless::advance_clock(seconds);
        Headless::run_frame();
    }
    Room& room() { return *state->get_room(); }
    char code(int x, int y) { return room().get_cell(x, y)->code; }

    void key(Uint32 type, Varno::Key sym, int mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<SDL_Keymod>(mod);
        state->deliver_event(e);
    }
    void tap(Varno::Key sym, int mod = 0) {
        key(SDL_KEYDOWN, sym, mod);
        key(SDL_KEYUP, sym, mod);
    }
    void undo() { tap(SDLK_z, KMOD_LCTRL); }
    void redo() { tap(SDLK_y, KMOD_LCTRL); }

    // Mouse events at the middle of a cell (plus a pixel offset).
    void mouse(Script_Event::Kind kind, int button, int cx, int cy, int dx = 0) {
        Script_Event e;
        e.kind = kind;
        e.code = button;
        e.x = view_left + cell_pixels * cx + cell_pixels / 2 + dx;
        e.y = cell_pixels * cy + cell_pixels / 2;
        state->deliver_event(builder.build(e));
    }
    void press(int button, int cx, int cy) { mouse(Script_Event::Kind::mouse_down, button, cx, cy); }
    void release(int button, int cx, int cy) { mouse(Script_Event::Kind::mouse_up, button, cx, cy); }
    void move_to(int cx, int cy, int dx = 0) { mouse(Script_Event::Kind::mouse_move, 0, cx, cy, dx); }
    void click(int button, int cx, int cy) {
        press(button, cx, cy);
        release(button, cx, cy);
    }

    std::shared_ptr<Entity_Base> entity(std::size_t i) { return room().get_entities().at(i); }
    bool drew_text_with(const String& part) {
        for (const auto& d : Headless::draws())
            if (d.text.find(part) != String::npos) return true;
        return false;
    }

    std::shared_ptr<Play_State> state;
    Script_Event_Builder builder;
};

}  // namespace

TEST_F(Editor_Test, EditorKeysAreFreeInPlayAndF2SwitchesOnThePressOnly) {
    start(editor_room(), false);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_F2)), Action::editor_toggle);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_F3)), Action::prompt);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_z)), 0);
    EXPECT_EQ(state->get_action(Varno_Input_ID(SDL_KEYDOWN, SDLK_y)), 0);
    key(SDL_KEYDOWN, SDLK_F2);
    EXPECT_TRUE(state->is_editor_mode());
    key(SDL_KEYUP, SDLK_F2);
    EXPECT_TRUE(state->is_editor_mode());
    tap(SDLK_F2);
    EXPECT_FALSE(state->is_editor_mode());
}

TEST_F(Editor_Test, DragPaintsOneCellPerMotionShowsAtOnceAndUndoesAsOneStep) {
    start(editor_room());
    const int quads = state->get_view()->cell_quad_count();

    press(SDL_BUTTON_LEFT, 1, 2);
    move_to(1, 2, 20);  // within the cell: nothing
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 0u);
    move_to(2, 2);
    move_to(4, 2);  // skips (3, 2)
    release(SDL_BUTTON_LEFT, 4, 2);
    EXPECT_EQ(code(2, 2), '_');
    EXPECT_EQ(code(3, 2), '.');
    EXPECT_EQ(code(4, 2), '_');
    EXPECT_EQ(state->get_view()->cell_quad_count(), quads + 2);

    // A drag started on empty space spreads space.
    press(SDL_BUTTON_LEFT, 3, 2);
    move_to(4, 2);
    release(SDL_BUTTON_LEFT, 4, 2);
    EXPECT_EQ(code(4, 2), '.');
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 2u);

    tap(SDLK_z);  // without Ctrl: no undo
    EXPECT_EQ(code(4, 2), '.');
    undo();
    EXPECT_EQ(code(4, 2), '_');
    undo();
    EXPECT_EQ(code(2, 2), '.');
    EXPECT_EQ(code(4, 2), '.');
    EXPECT_EQ(state->get_view()->cell_quad_count(), quads);
    tap(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_EQ(code(2, 2), '_');
    EXPECT_EQ(code(4, 2), '_');
    EXPECT_EQ(state->get_view()->cell_quad_count(), quads + 2);
}

TEST_F(Editor_Test, DragInFromLeftOfTheViewCountsAsStartingInTheFirstColumn) {
    start(editor_room());
    // Pressed in the border, 6 pixels left of the view: the press itself is ignored.
    mouse(Script_Event::Kind::mouse_down, SDL_BUTTON_LEFT, 0, 2, -(cell_pixels / 2 + 6));
    // The point came from (-6, .) cuts to column 0 as well: same cell, so
    // nothing is painted with the "block" that lies outside the grid.
    move_to(0, 2);
    EXPECT_EQ(code(0, 2), '.');
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 0u);
}

TEST_F(Editor_Test, WheelStepsTheKindInsideTheGridOnly) {
    start(editor_room());
    struct Case {
        int button;
        char expected;
    } cases[] = {{Varno::mouse_wheel_down, '-'},
                 {Varno::mouse_wheel_down, '-'},
                 {Varno::mouse_wheel_up, '.'},
                 {Varno::mouse_wheel_up, '_'},
                 {Varno::mouse_wheel_up, '_'}};
    for (const auto& c : cases) {
        click(c.button, 3, 1);
        EXPECT_EQ(code(3, 1), c.expected);
    }
    // Only real changes are steps: down, up, up.
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 3u);
    EXPECT_EQ(state->get_view()->cell_quad_count(), 10 + 1 + 1);

    // Column 12 lies beyond this 10-cell room but inside the view.
    click(Varno::mouse_wheel_down, 12, 1);
    EXPECT_EQ(code(12, 1), '_');
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 3u);

    undo();
    EXPECT_EQ(code(3, 1), '.');
    undo();
    undo();
    EXPECT_EQ(code(3, 1), '.');
    EXPECT_EQ(state->get_view()->cell_quad_count(), 10 + 1);
    redo();
    EXPECT_EQ(code(3, 1), '-');
}

TEST_F(Editor_Test, SelectThenDragMovesInWholeCellsAndTheSaveKeepsTheMove) {
    start(editor_room(entity_xml("ladder", 3, 1)));
    const auto ladder = entity(1);
    press(SDL_BUTTON_LEFT, 3, 1);
    ASSERT_EQ(room().get_selected(), ladder);
    move_to(4, 1);
    move_to(4, 2);
    release(SDL_BUTTON_LEFT, 4, 2);
    EXPECT_EQ(ladder->get_position(), Point2f(4, 2));
    EXPECT_EQ(ladder->get_start_position(), Point2f(4, 2));

    // The middle button pans the view instead: the selection stays as it
    // is where it is, and nothing is painted.
    const auto camera = state->get_view()->get_camera();
    press(SDL_BUTTON_MIDDLE, 6, 3);
    move_to(7, 3);
    release(SDL_BUTTON_MIDDLE, 7, 3);
    EXPECT_EQ(ladder->get_position(), Point2f(4, 2));
    EXPECT_EQ(room().get_selected(), ladder);
    EXPECT_EQ(code(7, 3), '.');
    frame();
    EXPECT_EQ(state->get_view()->get_camera().upper_left().x, camera.upper_left().x - cell_pixels);

    tap(SDLK_F5);
    const String saved = read_room("room_start.xml");
    EXPECT_NE(saved.find("<name>ladder</name>\n            <x>4</x>\n            <y>2</y>"), String::npos) << saved;

    // Each drag is one step, however many motions it took.
    undo();
    EXPECT_EQ(ladder->get_position(), Point2f(3, 1));
    EXPECT_EQ(ladder->get_start_position(), Point2f(3, 1));
    redo();
    EXPECT_EQ(ladder->get_start_position(), Point2f(4, 2));

    // A click on an empty cell drops the selection.
    click(SDL_BUTTON_LEFT, 8, 1);
    EXPECT_FALSE(room().get_selected());
}

TEST_F(Editor_Test, DuplicatePutsTheCopyOneWidthToTheRightAndSelectsIt) {
    start(editor_room(entity_xml("ladder", 2, 1, {{"width", "2"}, {"tag", "a&b"}})));
    const auto source = entity(1);
    // The second cell of the two-cell ladder finds it too.
    click(SDL_BUTTON_RIGHT, 3, 1);
    ASSERT_EQ(room().get_entities().size(), 3u);
    const auto copy = entity(2);
    EXPECT_NE(copy, source);
    EXPECT_EQ(room().get_selected(), copy);
    EXPECT_EQ(copy->get_position(), Point2f(4, 1));
    EXPECT_EQ(copy->get_start_position(), Point2f(4, 1));
    EXPECT_EQ(copy->get_size(), Vector2f(2, 1));
    EXPECT_EQ(copy->get_properties(), source->get_properties());
    EXPECT_NE(copy->get_animation(), source->get_animation());
    EXPECT_EQ(source->get_position(), Point2f(2, 1));

    undo();
    EXPECT_EQ(room().get_entities().size(), 2u);
    EXPECT_FALSE(room().get_selected());
    redo();
    ASSERT_EQ(room().get_entities().size(), 3u);
    EXPECT_EQ(entity(2), copy);
    EXPECT_EQ(room().get_selected(), copy);

    click(SDL_BUTTON_RIGHT, 8, 1);
    EXPECT_FALSE(room().get_selected());
    EXPECT_EQ(room().get_entities().size(), 3u);
}

TEST_F(Editor_Test, NudgeFloorsToWholeCellsAndLeavesTheStartPosition) {
    start(editor_room(entity_xml("ladder", 3, 1)));
    const auto ladder = entity(1);
    room().set_selected(ladder);
    struct Case {
        Varno::Key key;
        Point2f expected;
    } cases[] = {{SDLK_LEFT, {2, 1.5f}}, {SDLK_RIGHT, {4, 1.5f}}, {SDLK_UP, {3, 0}}, {SDLK_DOWN, {3, 2}}};
    for (const auto& c : cases) {
        ladder->set_position(Point2f(3.7f, 1.5f));
        tap(c.key);
        EXPECT_EQ(ladder->get_position().x, std::floor(c.expected.x)) << c.key;
        EXPECT_EQ(ladder->get_position().y, std::floor(c.expected.y)) << c.key;
        EXPECT_EQ(ladder->get_start_position(), Point2f(3, 1)) << c.key;
        undo();
        EXPECT_EQ(ladder->get_position(), Point2f(3.7f, 1.5f)) << c.key;
        redo();
        EXPECT_EQ(ladder->get_position().x, std::floor(c.expected.x)) << c.key;
    }
    // Outside editor mode the arrow keys walk: a leftover selection stays.
    tap(SDLK_F2);
    ladder->set_position(Point2f(3, 1));
    tap(SDLK_RIGHT);
    EXPECT_EQ(ladder->get_position(), Point2f(3, 1));
}

TEST_F(Editor_Test, DeleteTakesOutTheSelectionAndUndoPutsItBackInItsPlace) {
    start(editor_room(entity_xml("ladder", 3, 1) + entity_xml("barrel", 5, 1) + entity_xml("spike", 7, 1)));
    const auto barrel = entity(2);
    tap(SDLK_BACKSPACE);  // nothing selected: nothing happens
    EXPECT_EQ(room().get_entities().size(), 4u);

    click(SDL_BUTTON_LEFT, 5, 1);
    ASSERT_EQ(room().get_selected(), barrel);
    tap(SDLK_BACKSPACE);
    EXPECT_EQ(room().get_entities().size(), 3u);
    EXPECT_FALSE(room().get_selected());
    tap(SDLK_F5);
    EXPECT_EQ(read_room("room_start.xml").find("barrel"), String::npos);

    undo();
    ASSERT_EQ(room().get_entities().size(), 4u);
    EXPECT_EQ(entity(2), barrel);
    EXPECT_EQ(room().get_selected(), barrel);
    redo();
    EXPECT_EQ(room().get_entities().size(), 3u);
}

TEST_F(Editor_Test, DeletingALaserdiskKeepsTheRoomsCountsTrue) {
    start(editor_room(entity_xml("laserdisk", 3, 1) + entity_xml("laserdisk", 6, 1)));
    ASSERT_EQ(room().get_laserdisk_total(), 2);
    click(SDL_BUTTON_LEFT, 6, 1);
    tap(SDLK_BACKSPACE);
    EXPECT_EQ(room().get_laserdisk_total(), 1);  // the one left now opens the gates
    undo();
    EXPECT_EQ(room().get_laserdisk_total(), 2);
    redo();
    EXPECT_EQ(room().get_laserdisk_total(), 1);
}

TEST_F(Editor_Test, DeletingWhatTheGameHadTakenOutLeavesNothingToUndo) {
    start(editor_room(entity_xml("ladder", 3, 1)));
    tap(SDLK_g);  // the room runs under the editor
    const auto spark = std::make_shared<Spark>(state->get_room(), Point2f(5, 1), "sparks", 0);
    room().add_entity(spark);
    room().set_selected(spark);
    // The spark fades out while it is selected.
    for (int i = 0; i < 100 && std::find(room().get_entities().begin(), room().get_entities().end(), spark) !=
                                   room().get_entities().end();
         ++i)
        state->logic_step();
    ASSERT_EQ(room().get_entities().size(), 2u);
    tap(SDLK_BACKSPACE);
    EXPECT_FALSE(room().get_selected());
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 0u);
    undo();
    EXPECT_EQ(room().get_entities().size(), 2u);
}

TEST_F(Editor_Test, DuplicatingATakenLaserdiskGivesOneThatCanBeTaken) {
    // The player arrives at (1, 3) and takes the first laserdisk at once.
    start(editor_room(entity_xml("laserdisk", 1, 3)));
    auto disk = std::dynamic_pointer_cast<Laserdisk>(entity(1));
    ASSERT_TRUE(disk->is_collected());
    ASSERT_EQ(room().get_laserdisks(), 1);
    tap(SDLK_g);  // the room runs under the editor
    // Its sparks fade first, so the click finds the laserdisk.
    for (int i = 0; i < 100; ++i) state->logic_step();
    ASSERT_EQ(room().get_entities().size(), 2u);
    click(SDL_BUTTON_RIGHT, 1, 3);
    ASSERT_EQ(room().get_entities().size(), 3u);
    auto copy = std::dynamic_pointer_cast<Laserdisk>(entity(2));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->is_collected());
    EXPECT_EQ(room().get_laserdisk_total(), 2);
    // The player walks onto the copy: every laserdisk of the room is taken.
    state->get_player()->set_position(Point2f(2, 3));
    state->logic_step();
    EXPECT_TRUE(copy->is_collected());
    EXPECT_EQ(room().get_laserdisks(), room().get_laserdisk_total());
    // Undone, the copy takes its count with it.
    undo();
    EXPECT_EQ(room().get_laserdisk_total(), 1);
    EXPECT_EQ(room().get_laserdisks(), 1);
}

TEST_F(Editor_Test, F5InPlaySavesStartPositionsAndShowsANoticeForAMoment) {
    start(editor_room(entity_xml("ladder", 3, 1)), false);
    entity(1)->set_position(Point2f(6.5f, 2));  // moved in play, not placed
    Headless::clear_console();
    tap(SDLK_F5);
    ASSERT_EQ(Headless::console_lines().size(), 1u);
    EXPECT_EQ(Headless::console_lines()[0], "Room saved to rooms/room_start");
    const String saved = read_room("room_start.xml");
    EXPECT_NE(saved.find("<x>3</x>\n            <y>1</y>"), String::npos) << saved;
    EXPECT_EQ(saved.find("6.5"), String::npos);

    frame(0.5f);
    EXPECT_TRUE(drew_text_with("Room saved to rooms/room_start"));
    frame(2.0f);
    EXPECT_FALSE(drew_text_with("Room saved"));
}

TEST_F(Editor_Test, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    start(editor_room(entity_xml("ladder", 3, 1)));
    const String before = read_room("room_start.xml");
    click(Varno::mouse_wheel_up, 3, 3);
    Headless::clear_console();
    {
        // A disk that fills up stops the save, whoever runs the test.
        const File_Size_Limit full_disk(16);
        tap(SDLK_F5);
    }

    EXPECT_EQ(read_room("room_start.xml"), before);
    EXPECT_FALSE(console_mentions("Room saved"));
    EXPECT_TRUE(console_mentions("Could not save rooms/room_start.xml"));
    frame(0.1f);
    EXPECT_TRUE(drew_text_with("Could not save rooms/room_start.xml"));

    // Once there is room again the same edit saves.
    tap(SDLK_F5);
    EXPECT_TRUE(console_mentions("Room saved to rooms/room_start"));
    EXPECT_NE(read_room("room_start.xml"), before);
}

// Keys to whatever is on top: the editor's questions take them there.
void tap_top(Varno::Key sym) {
    for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.sym = sym;
        get_Game().top()->deliver_event(e);
    }
}

// Someone else wrote the file since it was read: F5 asks. Overwrite replaces
// their file; Reload reads theirs in place of the edits (the undo history
// goes with them, the camera stays); Stay leaves both as they are.
TEST_F(Editor_Test, ASaveOverAFileChangedOnDiskAsksFirst) {
    // Wider than the view, so the camera has somewhere to pan to.
    const auto wide_room = [](const String& entities = "") {
        auto rows = grid(60, 6, '.');
        rows[5] = String(60, '_');
        const String door = entity_xml("door", 0, 3, {{"door_name", "in"}, {"height", "2"}});
        return room_xml(rows, door + entities, "<name>room_start</name>");
    };
    for (const Varno::Key answer : {SDLK_o, SDLK_r, SDLK_ESCAPE}) {
        SCOPED_TRACE(answer == SDLK_o ? "overwrite" : answer == SDLK_r ? "reload" : "stay");
        start(wide_room());
        click(Varno::mouse_wheel_up, 3, 3);
        for (int i = 0; i < 3; ++i) tap(Editor_Key::pan_right);
        frame();
        const Rect2f camera = state->get_view()->get_camera();
        const String theirs = wide_room(entity_xml("box", 5, 4));
        write_room("room_start.xml", theirs);
        tap(SDLK_F5);
        ASSERT_TRUE(state->get_editor().is_asking());
        const auto question = std::dynamic_pointer_cast<Editor_Question>(get_Game().top());
        ASSERT_TRUE(question);
        ASSERT_EQ(question->answer_count(), 3u);
        EXPECT_EQ(question->answer_label(1), "Reload");
        EXPECT_EQ(read_room("room_start.xml"), theirs);
        tap_top(answer);
        EXPECT_FALSE(state->get_editor().is_asking());
        if (answer == SDLK_o) {
            EXPECT_NE(read_room("room_start.xml"), theirs);
            // Our own save is no change by someone else: the next F5 just saves.
            tap(SDLK_F5);
            EXPECT_FALSE(state->get_editor().is_asking());
        } else if (answer == SDLK_r) {
            frame();  // the room is read again as the next frame begins
            EXPECT_EQ(read_room("room_start.xml"), theirs);
            EXPECT_FALSE(state->get_editor().has_unsaved());
            EXPECT_EQ(state->get_editor().get_history().undo_steps(), 0u);
            EXPECT_EQ(code(3, 3), '.');  // our edit is gone, their box is here
            bool box = false;
            for (const auto& e : room().get_entities()) box |= e->get_start_position() == Point2f(5, 4);
            EXPECT_TRUE(box);
            EXPECT_TRUE(state->is_editor_mode());
            EXPECT_EQ(state->get_view()->get_camera(), camera);
            EXPECT_GT(camera.upper_left().x, 0);  // and it had moved
            EXPECT_NE(state->get_editor().get_notice().text.find("read again from disk"), String::npos)
                << state->get_editor().get_notice().text;
            // Read again, the file is ours to save without asking.
            click(Varno::mouse_wheel_up, 3, 3);
            tap(SDLK_F5);
            EXPECT_FALSE(state->get_editor().is_asking());
            EXPECT_NE(read_room("room_start.xml"), theirs);
        } else {
            EXPECT_EQ(read_room("room_start.xml"), theirs);
            EXPECT_TRUE(state->get_editor().has_unsaved());
        }
        get_Game().clear_states();
    }
}

TEST_F(Editor_Test, AReadOnlyRoomFileIsReportedNotReplaced) {
    start(editor_room());
    const String before = read_room("room_start.xml");
    std::filesystem::permissions("rooms/room_start.xml", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
    click(Varno::mouse_wheel_up, 3, 3);
    Headless::clear_console();
    tap(SDLK_F5);
    EXPECT_EQ(read_room("room_start.xml"), before);
    EXPECT_TRUE(console_mentions("Could not save rooms/room_start.xml", "read-only"));
    frame(0.1f);
    EXPECT_TRUE(drew_text_with("read-only"));
    EXPECT_TRUE(state->get_editor().has_unsaved());
}

// Closing the window or Quit with edits not saved asks; Discard then quits,
// Stay keeps the game. Without edits the game quits at once.
TEST_F(Editor_Test, QuittingWithUnsavedEditsAsksFirst) {
    struct Case {
        bool edited;
        Varno::Key answer;
        bool quits;
    } cases[] = {{false, 0, true}, {true, SDLK_d, true}, {true, SDLK_ESCAPE, false}, {true, SDLK_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.edited) + " " + std::to_string(c.answer));
        start(editor_room());
        if (c.edited) click(Varno::mouse_wheel_up, 3, 3);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Headless::inject_event(quit);
        Headless::run_frame();
        EXPECT_EQ(state->get_editor().is_asking(), c.edited);
        if (c.edited) {
            EXPECT_FALSE(get_Game().is_quitting());
            tap_top(c.answer);
        }
        EXPECT_EQ(get_Game().is_quitting(), c.quits);
        EXPECT_EQ(read_room("room_start.xml") != editor_room(), c.answer == SDLK_s);
        get_Game().clear_states();
    }
}

// Editing holds the room still, so a foe just placed cannot hurt anyone;
// G lets it run and holds it again.
TEST_F(Editor_Test, TheRoomStandsStillWhileEditingUntilGLetsItRun) {
    start(editor_room(entity_xml("enemy", 5, 4)));
    const auto foe = entity(1);
    const Point2f at = foe->get_position();
    const Point2f player_at = state->get_player()->get_position();
    for (int i = 0; i < 20; ++i) frame(logic_step_seconds);
    EXPECT_EQ(foe->get_position(), at);
    EXPECT_EQ(state->get_player()->get_position(), player_at);
    // Moved while held, it is found at its new cell.
    click(SDL_BUTTON_LEFT, 5, 4);
    ASSERT_EQ(room().get_selected(), foe);
    tap(SDLK_RIGHT);
    frame(logic_step_seconds);
    click(SDL_BUTTON_LEFT, 1, 1);
    click(SDL_BUTTON_LEFT, 6, 4);
    EXPECT_EQ(room().get_selected(), foe);
    tap(SDLK_LEFT);
    room().set_selected(nullptr);
    tap(SDLK_g);
    for (int i = 0; i < 20; ++i) frame(logic_step_seconds);
    EXPECT_NE(foe->get_position(), at);
    tap(SDLK_g);
    const Point2f held = foe->get_position();
    for (int i = 0; i < 20; ++i) frame(logic_step_seconds);
    EXPECT_EQ(foe->get_position(), held);
    // Leaving editor mode lets the room go on.
    tap(SDLK_F2);
    for (int i = 0; i < 20; ++i) frame(logic_step_seconds);
    EXPECT_NE(foe->get_position(), held);
}

bool overlap(const Rect2f& a, const Rect2f& b) {
    return a.upper_left().x < b.lower_right().x && b.upper_left().x < a.lower_right().x &&
           a.upper_left().y < b.lower_right().y && b.upper_left().y < a.lower_right().y;
}

// A notice is drawn below the palette strip and after it; the help keeps
// clear of the overlay's panel; a ladder shows in every cell it covers.
TEST_F(Editor_Test, NoticesClearThePaletteAndHelpClearsTheOverlay) {
    start(editor_room(entity_xml("ladder", 6, 1, {{"height", "4"}})));
    move_to(8, 2);
    tap(SDLK_F5);
    tap(SDLK_F1);
    frame(0.1f);
    std::vector<Rect2f> strip, help, panel, notice;
    std::set<float> ladder_rows;
    bool notice_last = false;
    for (const auto& d : Headless::draws()) {
        notice_last = false;
        if (d.text.find("Room saved to rooms/room_start") != String::npos) {
            notice.push_back(d.window_box());
            notice_last = true;
        }
        if (d.text.rfind("EDITOR", 0) == 0) panel.push_back(d.window_box());
        if (d.text.find("this help, on or off") != String::npos) help.push_back(d.window_box());
        // The room's ladder, not the palette's picture of one.
        if (d.texture == "ladder" && d.camera.height() == 12 * cell_pixels)
            ladder_rows.insert(d.window_box().upper_left().y);
        if (d.texture == "outline" && d.camera.lower_right().y > 12 * cell_pixels) strip.push_back(d.window_box());
    }
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_TRUE(notice_last);
    ASSERT_FALSE(strip.empty());
    for (const auto& s : strip) EXPECT_GE(notice[0].upper_left().y, s.lower_right().y);
    ASSERT_EQ(panel.size(), 1u);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_FALSE(overlap(help[0], panel[0]));
    EXPECT_EQ(ladder_rows.size(), 4u);
}

// A room read short of its file's entities is saved over only at the second
// F5, after the notice said what the save would lose.
TEST_F(Editor_Test, F5AsksFirstWhenASaveWouldLoseEntitiesBeyondTheCap) {
    String unread;
    for (long i = 0; i < max_room_entities; ++i) unread += "<entity><name>q</name></entity>";
    start(editor_room(unread + entity_xml("box", 5, 4)));
    const String before = read_room("room_start.xml");
    Headless::clear_console();
    tap(SDLK_F5);
    EXPECT_EQ(read_room("room_start.xml"), before);
    EXPECT_TRUE(console_mentions("entities more than a room may hold", "save again"));
    frame(0.1f);
    EXPECT_TRUE(drew_text_with("save again to write it without them"));

    tap(SDLK_F5);
    EXPECT_TRUE(console_mentions("Room saved to rooms/room_start"));
    const String after = read_room("room_start.xml");
    EXPECT_NE(after, before);
    EXPECT_EQ(after.find("<name>box</name>"), String::npos);  // the entity past the cap went
}

TEST_F(Editor_Test, UndoKeepsTheLast200StepsAndARoomChangeClearsIt) {
    start(editor_room(entity_xml("ladder", 0, 1)));
    const auto ladder = entity(1);
    room().set_selected(ladder);
    // Down and up, 250 times: the ladder ends where it began.
    for (int i = 0; i < 125; ++i) {
        tap(SDLK_DOWN);
        tap(SDLK_UP);
    }
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), Editor_History::kept_steps);
    for (int i = 0; i < 300; ++i) undo();
    // 200 undone of 250: 25 down-and-up pairs are left done.
    EXPECT_EQ(state->get_editor().get_history().redo_steps(), Editor_History::kept_steps);
    EXPECT_EQ(ladder->get_position(), Point2f(0, 1));
    redo();
    EXPECT_EQ(ladder->get_position(), Point2f(0, 2));

    // A new edit drops what was undone.
    tap(SDLK_UP);
    EXPECT_EQ(state->get_editor().get_history().redo_steps(), 0u);

    // Leaving asks first; the edits let go, the new room starts afresh.
    write_room("room_b.xml", editor_room());
    state->set_next_room("room_b", "in");
    frame();
    ASSERT_TRUE(state->get_editor().is_asking());
    SDL_Event discard{};
    discard.type = SDL_KEYDOWN;
    discard.key.keysym.sym = SDLK_d;
    get_Game().top()->deliver_event(discard);
    frame();
    EXPECT_EQ(room().get_file_name(), "room_b.xml");
    EXPECT_EQ(state->get_editor().get_history().undo_steps(), 0u);
}

// Saved and left, a room keeps its undo history for when it is entered
// again; a file changed while away (or edits let go) starts afresh.
TEST_F(Editor_Test, UndoHistorySurvivesLeavingASavedRoomAndComingBack) {
    for (const bool changed_while_away : {false, true}) {
        SCOPED_TRACE(changed_while_away ? "changed while away" : "as saved");
        start(editor_room(entity_xml("ladder", 3, 1) + entity_xml("box", 6, 4)));
        room().set_selected(entity(1));
        tap(SDLK_RIGHT);  // a nudge: the ladder stands at 4 but is saved at 3
        press(SDL_BUTTON_LEFT, 6, 4);
        move_to(7, 4);
        release(SDL_BUTTON_LEFT, 7, 4);
        tap(SDLK_F5);
        write_room("room_b.xml", editor_room());
        state->set_next_room("room_b", "in");
        frame();
        ASSERT_EQ(room().get_file_name(), "room_b.xml");
        if (changed_while_away) write_room("room_start.xml", editor_room(entity_xml("box", 2, 4)));
        state->set_next_room("room_start", "in");
        frame();
        ASSERT_EQ(room().get_file_name(), "room_start.xml");
        EXPECT_EQ(state->get_editor().get_history().undo_steps(), changed_while_away ? 0u : 2u);
        // Nobody is left wondering where the history went.
        EXPECT_EQ(state->get_editor().get_notice().text.find("its undo history is gone") != String::npos,
                  changed_while_away)
            << state->get_editor().get_notice().text;
        if (!changed_while_away) {
            undo();  // the box's move, on the box read again from the file
            EXPECT_EQ(entity(2)->get_start_position(), Point2f(6, 4));
            EXPECT_TRUE(state->get_editor().has_unsaved());
            redo();
            EXPECT_EQ(entity(2)->get_start_position(), Point2f(7, 4));
        }
        get_Game().clear_states();
    }
}

TEST_F(Editor_Test, PromptTakesALineAndEscapeReleasedWritesItToTheConsole) {
    start(editor_room());
    tap(SDLK_F3);
    const auto prompt = std::dynamic_pointer_cast<Gamestate_Prompt_Text>(get_Game().top());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt, state->get_prompt());
    EXPECT_EQ(prompt->get_virtual_window(), (Rect2f{{0, 0}, {1366, 768}}));
    EXPECT_TRUE(prompt->get_keep_aspect());

    const float h = get_Fonts()["multitude"].get_text_height();
    struct Box {
        const Text_Box& box;
        Point2f upper_left, lower_right;
        String text;
        bool editable;
    } boxes[] = {{prompt->get_notice_box(),
                  {192, 192},
                  {1174, 192 + h},
                  "Enter string, then hit ESC to output to console.",
                  false},
                 {prompt->get_entry_box(), {192, 224 + h}, {1174, 576}, "", true}};
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box.get_upper_left(), b.upper_left);
        EXPECT_EQ(b.box.get_lower_right(), b.lower_right);
        EXPECT_EQ(b.box.get_text(), b.text);
        EXPECT_EQ(b.box.is_editable(), b.editable);
        EXPECT_EQ(b.box.get_font_name(), "multitude");
        EXPECT_EQ(b.box.get_color(), Color(1, 0, 0, 0));
        EXPECT_EQ(b.box.get_justification(), 0);
        EXPECT_EQ(b.box.get_tab_width(), 5);
    }

    // The game shows behind the prompt.
    frame();
    bool room_drawn = false;
    for (const auto& d : Headless::draws()) room_drawn |= d.texture == "block";
    EXPECT_TRUE(room_drawn);
    EXPECT_TRUE(drew_text_with("Enter string"));

    Headless::clear_console();
    for (const Varno::Key k : {SDLK_h, SDLK_i}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        Headless::inject_event(e);
    }
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Headless::inject_event(escape);
    frame();
    EXPECT_EQ(get_Game().top(), prompt) << "Escape pressed keeps the prompt";
    escape.type = SDL_KEYUP;
    Headless::inject_event(escape);
    frame();
    EXPECT_EQ(get_Game().top(), state);
    ASSERT_EQ(Headless::console_lines().size(), 1u);
    EXPECT_EQ(Headless::console_lines()[0], "hi");
}

TEST_F(Editor_Test, OverlayShowsTheCellUnderThePointerAndTheSelection) {
    start(editor_room(entity_xml("ladder", 3, 1, {{"tag", "b"}, {"direction", "left"}})), false);
    frame();
    EXPECT_FALSE(drew_text_with("EDITOR"));
    tap(SDLK_F2);
    click(SDL_BUTTON_LEFT, 3, 1);
    move_to(3, 1);
    frame();
    EXPECT_TRUE(drew_text_with("EDITOR"));
    EXPECT_TRUE(drew_text_with("cell 3, 1: space"));

    const Point2i block(1, 2), beyond(12, 0);
    const Overlay_Extras extras{"mode", "click", "palette", 0, {"door in: no target room, not an exit"}};
    const std::vector<String> lines = editor_overlay_lines(room(), &block, entity(1).get(), extras);
    // The kind's rows first, the keys every kind reads, then the rest.
    const std::vector<String> expected = {
        "mode",
        "click",
        "palette",
        "cell 1, 2: block",
        "selected: ladder at 3, 1 (saved at 3, 1)  PgUp/PgDn row, Enter types, , . steps",
        "> direction = left",
        "  width: (not set)",
        "  height: (not set)",
        "  tag = b",
        "doors of room_start:",
        "  door in: no target room, not an exit"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(editor_overlay_lines(room(), &beyond, nullptr, {})[3], "cell 12, 0: block (outside the grid)");
    EXPECT_EQ(editor_overlay_lines(room(), nullptr, nullptr, {})[4], "selected: none");
}

namespace {

// A game started outside any project folder: shipped rooms in a data folder,
// the player's data folder elsewhere, a working folder with no rooms/.
class Data_Folder_Test : public Editor_Test {
protected:
    void SetUp() override {
        Editor_Test::SetUp();
        std::filesystem::remove_all(dir / "rooms");
        std::filesystem::create_directories(dir / "data" / "assets");
        std::filesystem::create_directories(dir / "data" / "rooms");
        std::filesystem::create_directories(dir / "work");
        std::ofstream(dir / "data" / "rooms" / "room_start.xml") << editor_room(entity_xml("ladder", 3, 1));
        std::ofstream(dir / "data" / "rooms" / "template.xml") << room_xml(grid(4, 3, '.'));
        std::filesystem::current_path(dir / "work");
        File_Ops::set_data_dir((dir / "data").string());
        const char* old = std::getenv("XDG_DATA_HOME");
        had_xdg = old != nullptr;
        if (old) old_xdg = old;
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        shipped = listing(dir / "data");
    }
    void TearDown() override {
        File_Ops::set_data_dir("");
        if (had_xdg)
            setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Editor_Test::TearDown();
    }
    void begin() {
        state = std::make_shared<Play_State>();
        state->set_next_room("room_start", "in");
        get_Game().push_state(state);
        run_steps(1, true);
        tap(SDLK_F2);
    }
    // Every file under a folder with its bytes.
    static std::map<String, String> listing(const std::filesystem::path& root) {
        std::map<String, String> files;
        for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
            std::ifstream in(f.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[f.path().string()] = bytes.str();
        }
        return files;
    }

    std::map<String, String> shipped;
    bool had_xdg = false;
    String old_xdg;
};

}  // namespace

TEST_F(Data_Folder_Test, EditsGoToThePlayersDataFolderAndAreReadBackFromThere) {
    begin();
    click(Varno::mouse_wheel_up, 3, 3);
    Headless::clear_console();
    tap(SDLK_F5);
    const String saved = (dir / "xdg" / "pelmora" / "rooms" / "room_start.xml").string();
    EXPECT_EQ(Headless::console_lines(),
              (std::vector<String>{"Room saved to rooms/room_start", "Room saved to " + saved}));
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(listing(dir / "data"), shipped);
    frame(0.1f);
    EXPECT_TRUE(drew_text_with(saved));

    // A new game reads the edited room; the shipped one is still the template's source.
    state = std::make_shared<Play_State>();
    state->set_next_room("room_start", "in");
    get_Game().push_state(state);
    run_steps(1, true);
    EXPECT_EQ(code(3, 3), '_');
    EXPECT_EQ(listing(dir / "data"), shipped);
}

TEST_F(Data_Folder_Test, WithNoDataFolderToBeHadNothingIsWritten) {
    // A headless run with no XDG_DATA_HOME has no user folder (it never
    // writes into the home folder): the save is refused, nothing else changes.
    unsetenv("XDG_DATA_HOME");
    begin();
    click(Varno::mouse_wheel_up, 3, 3);
    Headless::clear_console();
    tap(SDLK_F5);
    EXPECT_FALSE(console_mentions("Room saved"));
    EXPECT_TRUE(console_mentions("Could not save"));
    EXPECT_EQ(listing(dir / "data"), shipped);
    EXPECT_FALSE(std::filesystem::exists(dir / "work" / "rooms"));
}
