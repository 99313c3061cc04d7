// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The room editor's designer tools on the headless engine: the palette, the
// properties panel, new rooms, resizing, door links, try-it-here and help.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/window.h"
#include "entities/cannon.h"
#include "entities/disk_gate.h"
#include "entities/door.h"
#include "entities/gate.h"
#include "entities/player.h"
#include "entities/terminal.h"
#include "game/editor.h"
#include "game/editor_properties.h"
#include "game/input_script.h"
#include "game/editor_question.h"
#include "game/play_state.h"
#include "world/room_file.h"
#include "game/prompt_state.h"
#include "tests/world/world_fixture.h"
#include "world/entity_factory.h"
#include "world/room_doors.h"

using namespace Varno;

namespace {

// At the 1366 x 768 screen set in SetUp, 21 cells of 64 pixels take 1344 of the width and leave
// 22, so the grid starts 11 pixels in. 12 cells fill the height of 768 exactly, so there is no
// matching top margin. A change to the screen size there changes both values.
constexpr int cell_pixels = 64;
constexpr int view_left = 11;

// An empty room or target leaves its flag out of the XML altogether, so such a door lacks the
// property rather than holding an empty one. value() then reads "(none)" for it.
String door(int x, int y, const String& name, const String& room = "", const String& target = "") {
    std::vector<std::pair<String, String>> flags = {{"door_name", name}};
    if (!room.empty()) flags.push_back({"target_room", room});
    if (!target.empty()) flags.push_back({"target_door", target});
    return entity_xml("door", x, y, flags);
}

// 10 x 6 of space with a block floor; a door "in" on the left edge.
String tool_room(const String& entities = "", const String& name = "room_start") {
    // The door "in" is written first, so it is entity 0 and whatever a test passes in `entities`
    // starts at index 1. Tests index get_entities() on that footing.
    auto rows = grid(10, 6, '.');
    rows[5] = String(10, '_');
    return room_xml(rows, door(0, 3, "in") + entities, "<name>" + name + "</name>");
}

class Editor_Tools : public Scratch_Rooms {
protected:
    void SetUp() override {
        Scratch_Rooms::SetUp();
        Headless::reset();
        Window::g_screen_size = Point2i(1366, 768);
        write_room("template.xml", room_xml(grid(5, 4, '-'), door(0, 2, "west"), "<name>template</name>"));
    }
    void TearDown() override {
        Headless::reset();
        Scratch_Rooms::TearDown();
    }
    void start(const String& text) {
        write_room("room_start.xml", text);
        state = std::make_shared<Play_State>();
        state->set_next_room("room_start", "in");
        get_Game().push_state(state);
        run_steps(1, true);
        tap(SDLK_F2);
        ASSERT_TRUE(state->is_editor_mode());
    }
    void frame(float seconds = 0) {
        Headless::advance_clock(seconds);
        Headless::run_frame();
    }
    Room& room() { return *state->get_room(); }
    const Room_Editor& editor() { return state->get_editor(); }
    void key(Uint32 type, Varno::Key sym, int mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<SDL_Keymod>(mod);
        Headless::inject_event(e);
        frame();
    }
    void tap(Varno::Key sym, int mod = 0) {
        key(SDL_KEYDOWN, sym, mod);
        key(SDL_KEYUP, sym, mod);
    }
    // Types into whatever has the keyboard (the prompt), one key a character.
    void type(const String& text) {
        for (const char c : text) tap(static_cast<Varno::Key>(c));
    }
    void point_at(int cx, int cy) {
        Script_Event e;
        e.kind = Script_Event::Kind::mouse_move;
        e.x = view_left + cell_pixels * cx + cell_pixels / 2;
        e.y = cell_pixels * cy + cell_pixels / 2;
        state->deliver_event(builder.build(e));
    }
    void click(int cx, int cy) {
        for (const auto kind : {Script_Event::Kind::mouse_down, Script_Event::Kind::mouse_up}) {
            Script_Event e;
            e.kind = kind;
            e.code = SDL_BUTTON_LEFT;
            e.x = view_left + cell_pixels * cx + cell_pixels / 2;
            e.y = cell_pixels * cy + cell_pixels / 2;
            state->deliver_event(builder.build(e));
        }
    }
    // A left click at a window pixel.
    void click_window(float wx, float wy) {
        for (const auto kind : {Script_Event::Kind::mouse_down, Script_Event::Kind::mouse_up}) {
            Script_Event e;
            e.kind = kind;
            e.code = SDL_BUTTON_LEFT;
            e.x = int(wx);
            e.y = int(wy);
            state->deliver_event(builder.build(e));
        }
    }
    // The middle of the last draw of a texture (or a text) whose camera is
    // `camera_height` tall: where it shows in the window.
    Point2f shown_at(const String& texture, float camera_height, const String& text = "") {
        Point2f found(-1, -1);
        for (const auto& d : Headless::draws()) {
            if (d.camera.height() != camera_height) continue;
            if (!texture.empty() && d.texture != texture) continue;
            if (!text.empty() && d.text.find(text) == String::npos) continue;
            // The record keeps the corners where they land in the window.
            const Point2f a = d.corners[0], b = d.corners[2];
            found = Point2f((a.x + b.x) / 2, (a.y + b.y) / 2);
        }
        return found;
    }
    void undo() { tap(SDLK_z, KMOD_LCTRL); }
    void redo() { tap(SDLK_y, KMOD_LCTRL); }
    std::shared_ptr<Entity_Base> selected() { return room().get_selected(); }
    String value(const String& key) {
        const auto& p = selected()->get_properties();
        const auto it = p.find(key);
        return it == p.end() ? String("(none)") : it->second;
    }
    // Moves the properties panel to the row of `key`.
    void row(const String& key) {
        for (int i = 0; i < 20; ++i) {
            const auto rows = property_rows(*selected());
            if (rows[editor().get_property_row() % rows.size()] == key) return;
            tap(SDLK_PAGEDOWN);
        }
        FAIL() << "no row " << key;
    }
    void set_typed(const String& key, const String& text) {
        row(key);
        tap(SDLK_RETURN);
        ASSERT_TRUE(std::dynamic_pointer_cast<Gamestate_Prompt_Text>(get_Game().top()));
        // The prompt opens on the current value; clear it first.
        for (std::size_t i = 0; i < 64; ++i) tap(SDLK_BACKSPACE);
        type(text);
        tap(SDLK_RETURN);
        ASSERT_EQ(get_Game().top(), state);
    }
    bool drew_text_with(const String& part) {
        for (const auto& d : Headless::draws())
            if (d.text.find(part) != String::npos) return true;
        return false;
    }

    std::shared_ptr<Play_State> state;
    Script_Event_Builder builder;
};

}  // namespace

TEST_F(Editor_Tools, PalettePlacesEveryKindWithItsDefaultsSelectedAndUndoable) {
    start(tool_room());
    point_at(4, 2);
    const auto& kinds = prototype_names();
    ASSERT_EQ(kinds.size(), 19u);
    // The palette strip shows kinds the room does not hold.
    frame();
    for (const String texture : {"barrel", "cannon", "gate_lever_left", "laserdisk_gate_closed", "zone_crew"}) {
        bool drawn = false;
        for (const auto& d : Headless::draws()) drawn |= d.texture == texture;
        EXPECT_TRUE(drawn) << texture;
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(editor().palette_kind(), kinds[i]);
        frame();
        EXPECT_TRUE(drew_text_with("palette [ ]: " + kinds[i])) << kinds[i];
        const std::size_t before = room().get_entities().size();
        tap(SDLK_p);
        ASSERT_EQ(room().get_entities().size(), before + 1) << kinds[i];
        const auto placed = room().get_entities().back();
        EXPECT_EQ(placed->get_type_name(), kinds[i]);
        EXPECT_EQ(placed->get_start_position(), Point2f(4, 2));
        EXPECT_EQ(selected(), placed);
        EXPECT_TRUE(placed->get_properties().empty()) << kinds[i];
        EXPECT_EQ(placed->get_size(), prototypes().at(kinds[i])->get_size());
        tap(SDLK_RIGHTBRACKET);
    }
    EXPECT_EQ(editor().palette_kind(), kinds[0]);  // round again
    tap(SDLK_LEFTBRACKET);
    EXPECT_EQ(editor().palette_kind(), kinds.back());
    for (std::size_t i = 0; i < kinds.size(); ++i) undo();
    EXPECT_EQ(room().get_entities().size(), 1u);
    redo();
    EXPECT_EQ(room().get_entities().back()->get_type_name(), kinds[0]);

    // Off the grid nothing is placed.
    room().set_selected(nullptr);
    point_at(15, 2);
    tap(SDLK_p);
    EXPECT_EQ(room().get_entities().size(), 2u);
    EXPECT_FALSE(selected());

    // Saved and read back, the placed kinds are in the file.
    tap(SDLK_F5);
    Room again(nullptr, "room_start.xml", "");
    EXPECT_EQ(again.get_entities().back()->get_type_name(), kinds[0]);
}

TEST_F(Editor_Tools, TypedValuesAreTakenAsTheReaderTakesThem) {
    start(tool_room(entity_xml("terminal", 2, 1) + entity_xml("disk_gate", 4, 1) + entity_xml("cannon", 6, 1) +
                    entity_xml("gate", 8, 1)));
    struct Case {
        int x;
        String key, text;
        std::function<void(Entity_Base&)> check;
    } cases[] = {
        {2, "message", "Mind the gap & <go>",
         [](Entity_Base& e) { EXPECT_EQ(e.get_property("message"), "Mind the gap & <go>"); }},
        {2, "width", "2", [](Entity_Base& e) { EXPECT_EQ(e.get_size().x, 2); }},
        {2, "direction", "left", [](Entity_Base& e) { EXPECT_EQ(e.get_direction(), left); }},
        {4, "number", "3", [](Entity_Base& e) { EXPECT_EQ(dynamic_cast<Disk_Gate&>(e).get_number(), 3); }},
        {6, "interval", "0.75",
         [](Entity_Base& e) { EXPECT_FLOAT_EQ(dynamic_cast<Cannon&>(e).get_interval(), 0.75f); }},
        {8, "default", "open", [](Entity_Base& e) { EXPECT_TRUE(dynamic_cast<Gate&>(e).is_open()); }},
    };
    for (const auto& c : cases) {
        click(c.x, 1);
        ASSERT_TRUE(selected()) << c.key;
        const auto before = selected();
        const String old = value(c.key);
        set_typed(c.key, c.text);
        ASSERT_NE(selected(), before) << c.key;
        EXPECT_EQ(value(c.key), c.text) << c.key;
        EXPECT_EQ(selected()->get_start_position(), Point2f(float(c.x), 1)) << c.key;
        c.check(*selected());
        undo();
        EXPECT_EQ(selected(), before) << c.key;
        EXPECT_EQ(value(c.key), old) << c.key;
        redo();
        EXPECT_EQ(value(c.key), c.text) << c.key;
    }
    // Escape leaves the value as it was.
    click(2, 1);
    row("alt");
    tap(SDLK_RETURN);
    type("no");
    tap(SDLK_ESCAPE);
    EXPECT_EQ(value("alt"), "(none)");

    tap(SDLK_F5);
    Room again(nullptr, "room_start.xml", "");
    EXPECT_EQ(again.get_entities()[1]->get_property("message"), "Mind the gap & <go>");
}

// Each kind says what its values may be: the panel refuses the rest, names
// why, and Delete takes a value back to the kind's default.
TEST_F(Editor_Tools, ValuesOutsideTheKindsRulesAreRefusedAndDeleteRemovesOne) {
    start(tool_room(entity_xml("terminal", 2, 1) + entity_xml("disk_gate", 4, 1) + entity_xml("cannon", 6, 1) +
                    entity_xml("gate", 8, 1, {{"height", "2"}})));
    struct Case {
        int x;
        String key, text, said;
    } cases[] = {
        {2, "width", "2.9", "not a whole number"}, {2, "height", "lots", "not a whole number"},
        {8, "height", "-3", "-3 is below 1"},      {2, "direction", "Left", "not one of up, down, left, right"},
        {2, "direction", "4", "not one of"},       {4, "number", "3 disks", "not a whole number"},
        {4, "number", "0", "0 is below 1"},        {6, "interval", "0.1", "0.1 is below 0.25"},
        {6, "delay", "-1", "-1 is below 0"},       {8, "default", "ajar", "not one of closed, open"},
    };
    for (const auto& c : cases) {
        click(c.x, 1);
        const auto before = selected();
        ASSERT_TRUE(before) << c.key;
        const String old = value(c.key);
        Headless::clear_console();
        set_typed(c.key, c.text);
        EXPECT_EQ(selected(), before) << c.key << " " << c.text;
        EXPECT_EQ(value(c.key), old) << c.key << " " << c.text;
        EXPECT_TRUE(console_mentions("Not set: ", c.said)) << c.key << " " << c.text;
    }
    // The gate's height back to the kind's own, as one undo step.
    click(8, 1);
    const float own_height = prototypes().at("gate")->get_size().y;
    ASSERT_EQ(selected()->get_size().y, 2);
    row("height");
    tap(SDLK_DELETE);
    EXPECT_EQ(value("height"), "(none)");
    EXPECT_EQ(selected()->get_size().y, own_height);
    undo();
    EXPECT_EQ(value("height"), "2");
}

TEST_F(Editor_Tools, DoorsLinkToRoomsAndDoorsThatExistCheckedBothWays) {
    write_room("room_b.xml", tool_room(door(9, 3, "east", "room_start", "out") + door(9, 1, "north"), "room_b"));
    start(tool_room(door(9, 3, "out")));
    click(9, 3);
    ASSERT_TRUE(std::dynamic_pointer_cast<Door>(selected()));
    frame();
    EXPECT_TRUE(drew_text_with("door out: no target room"));

    // Rooms to choose from: those with files, the template left out.
    row("target_room");
    tap(SDLK_PERIOD);
    EXPECT_EQ(value("target_room"), "room_b");
    tap(SDLK_PERIOD);
    EXPECT_EQ(value("target_room"), "room_start");
    tap(SDLK_COMMA);
    EXPECT_EQ(value("target_room"), "room_b");
    // Doors to choose from: the named doors of that room.
    row("target_door");
    tap(SDLK_PERIOD);
    EXPECT_EQ(value("target_door"), "in");
    tap(SDLK_PERIOD);
    EXPECT_EQ(value("target_door"), "east");
    frame(1.1f);
    EXPECT_TRUE(drew_text_with("door out -> room_b/east: linked both ways"));
    tap(SDLK_PERIOD);
    EXPECT_EQ(value("target_door"), "north");
    frame(1.1f);
    EXPECT_TRUE(drew_text_with("door out -> room_b/north: ONE-WAY, it leads to nowhere"));
    // The far room's file changes on disk: the next frame's overlay says so,
    // with no waiting for a timer.
    write_room("room_b.xml",
               tool_room(door(9, 3, "east", "room_start", "out") + door(9, 1, "north", "room_start", "out"), "room_b"));
    frame();
    EXPECT_TRUE(drew_text_with("door out -> room_b/north: linked both ways"));
    write_room("room_b.xml", tool_room(door(9, 3, "east", "room_start", "out") + door(9, 1, "north"), "room_b"));

    struct Case {
        Door_Names door;
        Link_State expected;
    } cases[] = {
        {{"out", "", ""}, Link_State::no_target},
        {{"out", "room_nowhere", "x"}, Link_State::no_room},
        {{"out", "room_b", "south"}, Link_State::no_door},
        {{"out", "room_b", "north"}, Link_State::one_way},
        {{"out", "room_b", "east"}, Link_State::both_ways},
        {{"out", "room_b", ""}, Link_State::one_way},        // the first door of room_b, "in", leads nowhere
        {{"other", "room_b", "east"}, Link_State::one_way},  // east leads to "out", not here
    };
    const Doors_Of_Room own = {"room_start", {{"in", "", ""}, {"out", "", ""}, {"other", "", ""}}, ""};
    for (const auto& c : cases)
        EXPECT_EQ(check_door_link(own, c.door, {"room_start", "in"}).state, c.expected)
            << c.door.target_room << "/" << c.door.target_door;
}

TEST_F(Editor_Tools, WalkingOutWithUnsavedEditsAsksSaveDiscardOrStay) {
    struct Case {
        Varno::Key answer;
        const char* room_after;
        bool file_has_edit;
    } cases[] = {{SDLK_s, "room_b", true}, {SDLK_d, "room_b", false}, {SDLK_ESCAPE, "room_start", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room_after + String(c.file_has_edit ? " saved" : ""));
        write_room("room_b.xml", tool_room(door(9, 3, "east", "room_start", "out"), "room_b"));
        start(tool_room(door(9, 3, "out", "room_b", "east")));
        tap(SDLK_g);  // the room runs under the editor
        point_at(4, 2);
        tap(SDLK_p);
        const std::size_t placed = room().get_entities().size();
        // Try it here: the player straight onto the door's cell.
        point_at(9, 3);
        tap(SDLK_t);
        for (int i = 0; i < 3 && !editor().is_asking(); ++i) frame(logic_step_seconds);
        ASSERT_TRUE(editor().is_asking());
        const auto question = std::dynamic_pointer_cast<Editor_Question>(get_Game().top());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->answer_count(), 3u);
        tap(c.answer);
        frame(logic_step_seconds);
        EXPECT_EQ(room().get_name(), c.room_after);
        EXPECT_TRUE(state->is_editor_mode());
        if (String(c.room_after) == "room_b") {
            // Arrived one door width inside the far door.
            EXPECT_NEAR(state->get_player()->get_position().x, 8, 0.01);
        } else {
            // Stayed: the edit is still there, and the player stands a step
            // back in, so the door does not ask again at once.
            EXPECT_EQ(room().get_entities().size(), placed);
            EXPECT_TRUE(editor().has_unsaved());
            for (int i = 0; i < 5; ++i) frame(logic_step_seconds);
            EXPECT_FALSE(editor().is_asking());
        }
        Room_File_Data saved;
        String problem;
        ASSERT_TRUE(read_room_file_at("rooms/room_start.xml", saved, problem, false)) << problem;
        EXPECT_EQ(saved.entries.size(), c.file_has_edit ? 3u : 2u);
        get_Game().clear_states();
    }
}

TEST_F(Editor_Tools, NewRoomsComeFromTheTemplateUnderANameNoRoomHas) {
    start(tool_room());
    struct Case {
        String name;
        bool made;
    } cases[] = {{"room_start", false}, {"../escape", false}, {"a/b", false},    {" ", false},
                 {" padded", false},    {"template", false},  {"room_new", true}};
    for (const auto& c : cases) {
        Headless::clear_console();
        tap(SDLK_n);
        ASSERT_TRUE(std::dynamic_pointer_cast<Gamestate_Prompt_Text>(get_Game().top())) << c.name;
        type(c.name);
        tap(SDLK_RETURN);
        frame(logic_step_seconds);
        EXPECT_EQ(std::filesystem::exists(dir / "rooms" / (c.name + ".xml")),
                  c.made || c.name == "room_start" || c.name == "template")
            << c.name;
        EXPECT_EQ(room().get_name(), c.made ? c.name : String("room_start")) << c.name;
        if (!c.made) {
            EXPECT_FALSE(Headless::console_lines().empty()) << c.name;
        }
    }
    // The new room is the template's grid, under its own name, and is saved.
    EXPECT_EQ(room().get_size(), Point2i(5, 4));
    EXPECT_NE(read_room("room_new.xml").find("<name>room_new</name>"), String::npos);
    EXPECT_NE(read_room("template.xml").find("<name>template</name>"), String::npos);
}

TEST_F(Editor_Tools, ResizingAtAnyEdgeKeepsEntitiesInTheirCells) {
    start(tool_room(entity_xml("ladder", 3, 1)));
    const auto ladder = room().get_entities()[1];
    const String original_row = String(10, '_');
    tap(SDLK_r);
    frame();
    EXPECT_TRUE(drew_text_with("RESIZE"));
    struct Case {
        Varno::Key key;
        int mod;
        Point2i size;
        Point2f ladder;
    } cases[] = {
        {SDLK_LEFT, 0, {11, 6}, {4, 1}},           {SDLK_UP, 0, {11, 7}, {4, 2}},
        {SDLK_RIGHT, 0, {12, 7}, {4, 2}},          {SDLK_DOWN, 0, {12, 8}, {4, 2}},
        {SDLK_LEFT, KMOD_LSHIFT, {11, 8}, {3, 2}}, {SDLK_UP, KMOD_LSHIFT, {11, 7}, {3, 1}},
        {SDLK_DOWN, KMOD_LSHIFT, {11, 6}, {3, 1}}, {SDLK_RIGHT, KMOD_LSHIFT, {10, 6}, {3, 1}},
    };
    for (const auto& c : cases) {
        tap(c.key, c.mod);
        EXPECT_EQ(room().get_size(), c.size) << c.key << " " << c.mod;
        EXPECT_EQ(ladder->get_start_position(), c.ladder) << c.key << " " << c.mod;
    }
    // Each resize undoes on its own, the cells with it.
    undo();
    EXPECT_EQ(room().get_size(), Point2i(11, 6));
    EXPECT_EQ(room().get_cell(10, 5)->code, '-');  // the added column was wall
    for (int i = 0; i < 7; ++i) undo();
    EXPECT_EQ(room().get_size(), Point2i(10, 6));
    EXPECT_EQ(ladder->get_start_position(), Point2f(3, 1));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(room().get_cell(x, 5)->code, '_');
    // Arrows nudge again once resize mode ends; the grid never shrinks to nothing.
    tap(SDLK_r);
    EXPECT_FALSE(editor().is_resizing());
    tap(SDLK_r);
    for (int i = 0; i < 12; ++i) tap(SDLK_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(room().get_size(), Point2i(1, 6));
}

TEST_F(Editor_Tools, F1ShowsEveryEditorKeyOverTheGame) {
    start(tool_room());
    frame();
    EXPECT_FALSE(drew_text_with("this help"));
    tap(SDLK_F1);
    frame();
    // The rows come from the editor's own help table, so a key added there is checked here without
    // touching the test. Each string has to appear unbroken within a single text draw.
    for (const auto& [keys, effect] : editor_help_rows()) {
        EXPECT_TRUE(drew_text_with(keys)) << keys;
        EXPECT_TRUE(drew_text_with(effect)) << effect;
    }
    // The overlay names what a click does where the pointer is.
    point_at(0, 3);
    // The pointer moved without a frame, so one is run to redraw the overlay for the new cell:
    // first the door "in" at (0, 3), then bare space at (5, 1).
    frame();
    EXPECT_TRUE(drew_text_with("click: select the door"));
    point_at(5, 1);
    frame();
    EXPECT_TRUE(drew_text_with("click: clear the selection; drag: paint space"));
    tap(SDLK_F1);
    frame();
    EXPECT_FALSE(drew_text_with("this help"));
}

// The palette and the panel answer the mouse: a click on a kind's picture
// chooses it, a click on a cell kind paints with it (click and drag, one undo
// step), a click on a property row makes it current and a second one types it.
TEST_F(Editor_Tools, PaletteCellPaletteAndPanelRowsWorkWithTheMouse) {
    start(tool_room(entity_xml("terminal", 2, 1, {{"message", "hi"}})));
    point_at(6, 3);
    frame();
    const float strip_camera = 16 * float(cell_pixels);  // the strip's own camera, 12 / 0.75 cells
    const Point2f barrel = shown_at("barrel", strip_camera);
    ASSERT_GE(barrel.x, 0);
    click_window(barrel.x, barrel.y);
    EXPECT_EQ(editor().palette_kind(), "barrel");
    EXPECT_FALSE(selected());  // the click was the palette's, not the room's

    const Point2f block = shown_at("block", strip_camera);
    ASSERT_GE(block.x, 0);
    click_window(block.x, block.y);
    ASSERT_TRUE(editor().painting_kind());
    EXPECT_EQ(editor().painting_kind()->code, '_');
    const char before = room().get_cell(4, 2)->code;
    ASSERT_EQ(before, '.');
    // Press on an empty cell, drag two cells on: three blocks, one step.
    Script_Event e;
    e.kind = Script_Event::Kind::mouse_down;
    e.code = SDL_BUTTON_LEFT;
    e.x = view_left + cell_pixels * 4 + cell_pixels / 2;
    e.y = cell_pixels * 2 + cell_pixels / 2;
    state->deliver_event(builder.build(e));
    for (const int cx : {5, 6}) {
        e.kind = Script_Event::Kind::mouse_move;
        e.x = view_left + cell_pixels * cx + cell_pixels / 2;
        state->deliver_event(builder.build(e));
    }
    e.kind = Script_Event::Kind::mouse_up;
    state->deliver_event(builder.build(e));
    for (const int x : {4, 5, 6}) EXPECT_EQ(room().get_cell(x, 2)->code, '_') << x;
    undo();
    for (const int x : {4, 5, 6}) EXPECT_EQ(room().get_cell(x, 2)->code, '.') << x;
    // The same cell kind again: back to spreading the kind dragged from.
    frame();
    click_window(block.x, block.y);
    EXPECT_FALSE(editor().painting_kind());

    click(2, 1);
    ASSERT_TRUE(selected());
    point_at(8, 1);
    frame();
    // The panel's first line, then one line a row after five of its own.
    Rect2f first_line{{-1, -1}, {-1, -1}};
    for (const auto& d : Headless::draws())
        if (d.text.rfind("EDITOR", 0) == 0) first_line = d.window_box();
    const float line = first_line.height();
    ASSERT_GT(line, 0);
    const Rect2f panel = first_line;
    const auto rows = property_rows(*selected());
    const std::size_t alt = std::size_t(std::find(rows.begin(), rows.end(), "alt") - rows.begin());
    ASSERT_LT(alt, rows.size());
    const float row_y = panel.upper_left().y + line * (5.5f + float(alt));
    click_window(panel.upper_left().x + 20, row_y);
    EXPECT_EQ(editor().get_property_row(), alt);
    EXPECT_EQ(get_Game().top(), state);
    click_window(panel.upper_left().x + 20, row_y);
    EXPECT_TRUE(std::dynamic_pointer_cast<Gamestate_Prompt_Text>(get_Game().top()));
}

// A region marked with Shift and a drag: copied and pasted, cut, and moved
// by a drag from inside it, each one undo step that gives everything back.
TEST_F(Editor_Tools, ARegionIsCopiedCutPastedAndMovedAsOneStepEach) {
    auto rows = grid(10, 6, '.');
    rows[5] = String(10, '_');
    rows[2][2] = '_';
    rows[2][3] = '-';
    start(room_xml(rows, door(0, 3, "in") + entity_xml("box", 3, 1) + entity_xml("ladder", 8, 1),
                   "<name>room_start</name>"));
    const auto mouse = [&](Script_Event::Kind kind, int cx, int cy) {
        Script_Event e;
        e.kind = kind;
        e.code = SDL_BUTTON_LEFT;
        e.x = view_left + cell_pixels * cx + cell_pixels / 2;
        e.y = cell_pixels * cy + cell_pixels / 2;
        state->deliver_event(builder.build(e));
    };
    const auto drag = [&](int x0, int y0, int x1, int y1) {
        mouse(Script_Event::Kind::mouse_down, x0, y0);
        mouse(Script_Event::Kind::mouse_move, x1, y1);
        mouse(Script_Event::Kind::mouse_up, x1, y1);
    };
    const auto count = [&](const String& kind) {
        return std::count_if(room().get_entities().begin(), room().get_entities().end(),
                             [&](const auto& e) { return e->get_type_name() == kind; });
    };
    // Columns 2 and 3 of rows 1 and 2: a block, a wall and the box.
    Headless::set_key_held(SDLK_LSHIFT, true);
    drag(2, 1, 3, 2);
    Headless::set_key_held(SDLK_LSHIFT, false);
    ASSERT_TRUE(editor().has_region());
    EXPECT_EQ(editor().get_region(), (std::pair<Point2i, Point2i>{{2, 1}, {3, 2}}));

    tap(SDLK_c, KMOD_LCTRL);
    point_at(5, 1);
    tap(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(room().get_cell(5, 2)->code, '_');
    EXPECT_EQ(room().get_cell(6, 2)->code, '-');
    EXPECT_EQ(count("box"), 2);
    EXPECT_EQ(room().get_entities().back()->get_start_position(), Point2f(6, 1));
    undo();
    EXPECT_EQ(room().get_cell(5, 2)->code, '.');
    EXPECT_EQ(room().get_cell(6, 2)->code, '.');
    EXPECT_EQ(count("box"), 1);

    // Cut: the cells become space and the box goes, all back with one undo.
    Headless::set_key_held(SDLK_LSHIFT, true);
    drag(2, 1, 3, 2);
    Headless::set_key_held(SDLK_LSHIFT, false);
    tap(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(room().get_cell(2, 2)->code, '.');
    EXPECT_EQ(count("box"), 0);
    undo();
    EXPECT_EQ(room().get_cell(2, 2)->code, '_');
    EXPECT_EQ(room().get_cell(3, 2)->code, '-');
    EXPECT_EQ(count("box"), 1);

    // Moved by a drag from inside it: three columns right, the ladder
    // outside it left alone.
    Headless::set_key_held(SDLK_LSHIFT, true);
    drag(2, 1, 3, 2);
    Headless::set_key_held(SDLK_LSHIFT, false);
    const std::size_t steps = editor().get_history().undo_steps();
    drag(2, 2, 5, 2);
    EXPECT_EQ(editor().get_history().undo_steps(), steps + 1);
    EXPECT_EQ(room().get_cell(2, 2)->code, '.');
    EXPECT_EQ(room().get_cell(5, 2)->code, '_');
    EXPECT_EQ(room().get_cell(6, 2)->code, '-');
    ASSERT_EQ(count("box"), 1);
    EXPECT_EQ(editor().get_region(), (std::pair<Point2i, Point2i>{{5, 1}, {6, 2}}));
    for (const auto& e : room().get_entities()) {
        if (e->get_type_name() == "box") {
            EXPECT_EQ(e->get_start_position(), Point2f(6, 1));
        }
        if (e->get_type_name() == "ladder") {
            EXPECT_EQ(e->get_start_position(), Point2f(8, 1));
        }
    }
    undo();
    EXPECT_EQ(room().get_cell(2, 2)->code, '_');
    EXPECT_EQ(room().get_cell(5, 2)->code, '.');
    for (const auto& e : room().get_entities()) {
        if (e->get_type_name() == "box") {
            EXPECT_EQ(e->get_start_position(), Point2f(3, 1));
        }
    }
}
