// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/joysticks.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// Each rumble lasts this long unless renewed or stopped; the game always
// stops the motors itself, so this only bounds a forgotten rumble.
constexpr Uint32 rumble_length_ms = 10000;
// On a raw joystick the triggers have the same axis numbers as in the game. Only their range
// differs, so translate rescales the values of these two.
constexpr int raw_left_trigger = 2, raw_right_trigger = 5;
constexpr int game_left_trigger = 2, game_right_trigger = 5, game_right_x = 4, game_right_y = 3;
// These four must stay consecutive and in the order of Pad::dpad: translate turns a button into an
// index with number - dpad_up, and a hat direction into a button with dpad_up + i.
constexpr int dpad_up = 11, dpad_down = 12, dpad_left = 13, dpad_right = 14;
// The d-pad pushes a stick to 32767 or -32767, so both directions are equally strong.
constexpr Sint16 full = 32767;
constexpr const char* mapping_file = "gamecontrollerdb.txt";

// The game's numbering of SDL's controller buttons, by SDL's order.
constexpr int game_buttons[SDL_CONTROLLER_BUTTON_MAX] = {
    0,           // a (south)
    1,           // b (east)
    2,           // x (west)
    3,           // y (north)
    6,           // back
    10,          // guide
    7,           // start
    8,       9,  // left, right stick
    4,       5,  // left, right shoulder
    dpad_up, dpad_down, dpad_left, dpad_right,
    15,                                 // misc
    16,      17,        18,        19,  // paddles
    20,                                 // touchpad
};

// Borrows the joystick without owning it. The Pad that holds this object also holds the joystick,
// and close_pad closes the one and erases the other together.
class Sdl_Rumble : public Rumble_Device {
public:
    explicit Sdl_Rumble(SDL_Joystick* joystick_) : joystick(joystick_) {}
    bool rumble(float strong, float weak) override {
        // Scales 0 to 1 onto SDL's 16-bit motor range, so 0.5 gives 32767. The clamp comes first
        // because a float outside the range of Uint16 has no defined conversion.
        const auto level = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
        return SDL_JoystickRumble(joystick, level(strong), level(weak), rumble_length_ms) == 0;
    }

private:
    SDL_Joystick* joystick;
};

Pad_Kind kind_of_controller(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return Pad_Kind::xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return Pad_Kind::playstation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return Pad_Kind::nintendo;
    default: return Pad_Kind::other;
    }
}

// Builds an axis event already in the game's numbering. It carries pad 0 whichever pad moved,
// since the states know one pad only.
SDL_Event axis(int number, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = 0;
    e.jaxis.axis = Uint8(number);
    e.jaxis.value = value;
    return e;
}

SDL_Event button(int number, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = 0;
    e.jbutton.button = Uint8(number);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The player's mappings, before any pad is opened. SDL reads
// SDL_GAMECONTROLLERCONFIG itself when its controller part starts.
void add_user_mappings() {
    const String path = user_pad_mapping_path();
    if (path.empty()) return;
    // A missing file is the normal case and passes silently. Any other failure to read is warned
    // about, and the pads still start with the mappings SDL has.
    File_Read::Result file = File_Read::read(path, File_Read::max_list_bytes, "a pad mapping file");
    if (file.status == File_Read::Status::missing) return;
    if (!file.ok()) {
        warn("cannot read " + path + ": it " + file.problem + "; using SDL's own pad mappings");
        return;
    }
    // Lines as SDL's own list has them; one without a platform is taken as
    // meant for this one. A line SDL cannot read is told once and skipped.
    std::size_t start = 0;
    // Counts blank, comment and other platforms' lines too, so the number in a warning matches the
    // line in the player's file.
    int number = 0;
    while (start < file.text.size()) {
        std::size_t end = file.text.find('\n', start);
        // The last line may lack a newline; end then becomes the text's size, and start moves past
        // it, which ends the loop.
        if (end == String::npos) end = file.text.size();
        String line = file.text.substr(start, end - start);
        start = end + 1;
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == String::npos || line[first] == '#') continue;
        const std::size_t platform = line.find("platform:");
        // The 9 is the length of "platform:". The name must be followed by a comma or end the
        // line, so a longer name that merely starts with Linux does not match.
        if (platform != String::npos && line.compare(platform + 9, 6, "Linux,") != 0 &&
            line.compare(platform + 9, String::npos, "Linux") != 0)
            continue;
        // SDL gives 1 for a new mapping and 0 for one that replaces an existing mapping; only -1
        // is an error.
        if (SDL_GameControllerAddMapping(line.c_str() + first) < 0)
            warn_once(path + " line " + std::to_string(number) + " is no pad mapping (" + SDL_GetError() +
                      "); skipped");
    }
}

}  // namespace

// One opened device. With a controller set, joystick is the controller's own and is closed through
// it; without one, joystick was opened by itself. close_pad relies on this difference.
struct Joysticks::Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // null: a raw joystick
    SDL_JoystickID id = -1;
    Pad_Kind kind = Pad_Kind::other;
    String name;
    std::unique_ptr<Rumble_Device> rumble;
    // The d-pad held (up, down, left, right) and the left stick as it is.
    bool dpad[4] = {false, false, false, false};
    // The stick's last real position, kept up to date even while the d-pad overrides it, so that
    // letting go of the d-pad can restore it.
    Sint16 stick[2] = {0, 0};
};

int game_button(SDL_GameControllerButton b) { return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX ? game_buttons[b] : -1; }

// Searches the table backwards: 4 gives SDL's left shoulder. A number outside the table gives
// SDL_CONTROLLER_BUTTON_INVALID.
SDL_GameControllerButton controller_button(int number) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (game_buttons[b] == number) return SDL_GameControllerButton(b);
    return SDL_CONTROLLER_BUTTON_INVALID;
}

String pad_button_name(int number) {
    const SDL_GameControllerButton b = controller_button(number);
    // An unknown number must not reach SDL's lookup, and SDL may itself give null for a name; both
    // end as the empty string.
    const char* name = b == SDL_CONTROLLER_BUTTON_INVALID ? nullptr : SDL_GameControllerGetStringForButton(b);
    return name ? name : "";
}

std::optional<int> pad_button_from_name(const String& name) {
    if (name.empty()) return std::nullopt;
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return game_button(b);
}

String user_pad_mapping_path() {
    const String folder = File_Ops::player_dir(File_Ops::Player_Folder::config);
    return folder.empty() ? folder : folder + "/" + mapping_file;
}

// Swaps 3 and 4 and leaves the rest alone, because the game has right stick y on 3 and x on 4.
int standard_axis(int raw_axis) {
    // The common Linux layout reports the right stick as 3 (x) and 4 (y).
    if (raw_axis == 3) return 4;
    if (raw_axis == 4) return 3;
    return raw_axis;
}

// Widens to int before adding, since the sum goes up to 65535: -32768 gives 0, 0 gives 16384 and
// 32767 gives 32767.
Sint16 trigger_value(Sint16 raw) { return static_cast<Sint16>((int(raw) + 32768) / 2); }

Pad_Kind pad_kind_for_vendor(Uint16 vendor) {
    switch (vendor) {
    case 0x045e: return Pad_Kind::xbox;
    case 0x054c: return Pad_Kind::playstation;
    case 0x057e: return Pad_Kind::nintendo;
    default: return Pad_Kind::other;
    }
}

Joysticks::Joysticks() = default;

void Joysticks::frame_shown() {
    // tried is set by start_pads even when SDL fails, so a failed start is not repeated after each
    // frame.
    if (!tried && get_Engine().input_backend().uses_pads()) start_pads();
}

void Joysticks::start_pads() {
    if (subsystem_up) return;
    tried = true;
    fake = false;
    // Pads are named by position: the south button is "a" on every pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            warn_once(String("no game pads (") + SDL_GetError() + ")");
            return;
        }
        // Set only when this object started the subsystem, so the destructor shuts down only what
        // was started here.
        subsystem_up = true;
    }
    // The mappings must be in place before poll opens pads, because open_pad asks SDL whether a
    // mapping exists to choose between controller and raw joystick.
    add_user_mappings();
    poll();
}

Joysticks::~Joysticks() {
    while (!pads.empty()) close_pad(pads.back()->id);
    // The pads are closed before their subsystem is shut down. The check leaves out the shutdown
    // when SDL has already ended that part.
    if (subsystem_up && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Joysticks::Pad* Joysticks::find(SDL_JoystickID id) {
    for (auto& p : pads)
        if (p->id == id) return p.get();
    return nullptr;
}

// Takes SDL's device index, which can change as pads come and go; the pad is stored under its
// instance id, which stays the same while it is plugged in.
void Joysticks::open_pad(int index) {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // Makes opening repeatable: a pad may be found by poll and also be announced by an event, and
    // the second call changes nothing.
    if (id < 0 || find(id)) return;
    auto pad = std::make_unique<Pad>();
    if (SDL_IsGameController(index)) {
        pad->controller = SDL_GameControllerOpen(index);
        if (pad->controller) {
            pad->joystick = SDL_GameControllerGetJoystick(pad->controller);
            pad->kind = kind_of_controller(SDL_GameControllerGetType(pad->controller));
        }
    }
    // Reached without a mapping and also when opening the controller failed, so such a pad still
    // works as a raw joystick. Its kind then comes from the USB vendor.
    if (!pad->joystick) {
        pad->joystick = SDL_JoystickOpen(index);
        if (!pad->joystick) return;
        pad->kind = pad_kind_for_vendor(SDL_JoystickGetVendor(pad->joystick));
    }
    pad->id = SDL_JoystickInstanceID(pad->joystick);
    const char* name = SDL_JoystickName(pad->joystick);
    pad->name = name ? name : "";
    pad->rumble = std::make_unique<Sdl_Rumble>(pad->joystick);
    // The first pad opened becomes the active one; later pads take over only when they send input.
    if (active < 0) active = pad->id;
    pads.push_back(std::move(pad));
}

void Joysticks::close_pad(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if ((*it)->id != id) continue;
        // Closing a controller also closes the joystick under it, so exactly one of the two calls
        // is made.
        if ((*it)->controller)
            SDL_GameControllerClose((*it)->controller);
        else
            SDL_JoystickClose((*it)->joystick);
        pads.erase(it);
        break;
    }
    // When the active pad goes, the oldest one still open takes its place, or -1 when none is
    // left.
    if (active == id) active = pads.empty() ? -1 : pads.front()->id;
}

void Joysticks::poll() {
    if (fake || !subsystem_up) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) open_pad(i);
}

bool Joysticks::is_xinput_connected(int pad) {
    if (pad != 0) return false;
    return fake ? fake_connected : !pads.empty();
}

Pad_Kind Joysticks::active_kind() const {
    for (const auto& p : pads)
        if (p->id == active) return p->kind;
    // No open pad is active, so the kind set by set_scripted_kind is given.
    return scripted_kind;
}

String Joysticks::active_name() const {
    for (const auto& p : pads)
        if (p->id == active) return p->name;
    return {};
}

Rumble_Device* Joysticks::active_rumble() {
    if (fake) return fake_rumble.get();
    Pad* pad = find(active);
    return pad ? pad->rumble.get() : nullptr;
}

// Clamps the request, scales it by the player's strength and passes it on only if the result
// differs from the last one. A request of 1 at strength 0.5 reaches the motor as 0.5.
void Joysticks::set_xinput_vibration(int pad, float left, float right) {
    left = std::clamp(left, 0.0f, 1.0f) * rumble_strength;
    right = std::clamp(right, 0.0f, 1.0f) * rumble_strength;
    // Compares the scaled values, so the same request after a change of strength still reaches the
    // device.
    const bool same = last_vibration.pad == pad && last_vibration.left == left && last_vibration.right == right;
    // Recorded before the early return, so get_last_vibration tells what was asked even when no
    // device is there.
    last_vibration = {pad, left, right};
    Rumble_Device* device = active_rumble();
    if (pad != 0 || same || !device) return;
    // A device that refuses once (no motors, unplugged) is let go.
    if (!device->rumble(left, right)) {
        if (fake)
            fake_rumble.reset();
        else if (Pad* p = find(active))
            p->rumble.reset();
    }
}

// Sends one stick axis, 0 for x or 1 for y, after the d-pad or the stick has changed. The caller
// must store the new state in pad first.
void Joysticks::stick_or_dpad(Pad& pad, int number, std::vector<SDL_Event>& out) {
    // While the d-pad is held on an axis it stands for the left stick there.
    const bool low = pad.dpad[number == 0 ? 2 : 0], high = pad.dpad[number == 0 ? 3 : 1];
    // With the stick at 12000 on x, holding left sends -32767 and letting go sends 12000 again.
    // Opposite directions held together cancel out, and the stick counts.
    const Sint16 value = low != high ? (low ? Sint16(-full) : full) : pad.stick[number];
    out.push_back(axis(number, value));
}

// Reads the positions from SDL instead of the stored ones, and applies the d-pad rule of
// stick_or_dpad. The triggers are not included.
std::vector<SDL_Event> Joysticks::stick_events() const {
    std::vector<SDL_Event> events;
    const Pad* pad = nullptr;
    for (const auto& p : pads)
        if (p->id == active) pad = p.get();
    if (!pad) return events;
    const auto value = [&](SDL_GameControllerAxis a, int raw) {
        if (pad->controller) return SDL_GameControllerGetAxis(pad->controller, a);
        // A raw joystick may have fewer axes than the common layout; a missing one reads as
        // centred.
        return raw < SDL_JoystickNumAxes(pad->joystick) ? SDL_JoystickGetAxis(pad->joystick, raw) : Sint16(0);
    };
    // Works on a scratch Pad, as this method is const and leaves the stored stick positions alone.
    Pad copy_state;
    std::copy(std::begin(pad->dpad), std::end(pad->dpad), std::begin(copy_state.dpad));
    for (int i = 0; i < 2; ++i) {
        copy_state.stick[i] = value(i == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY, i);
        const bool low = copy_state.dpad[i == 0 ? 2 : 0], high = copy_state.dpad[i == 0 ? 3 : 1];
        events.push_back(axis(i, low != high ? (low ? Sint16(-full) : full) : copy_state.stick[i]));
    }
    // The raw numbers 4 and 3 are the right stick's y and x before standard_axis swaps them, so
    // both kinds of pad give the same game axes.
    events.push_back(axis(game_right_y, value(SDL_CONTROLLER_AXIS_RIGHTY, 4)));
    events.push_back(axis(game_right_x, value(SDL_CONTROLLER_AXIS_RIGHTX, 3)));
    return events;
}

// Cases that return have appended their own events or dropped this one; cases that break pass it
// on unchanged. One event can become several, such as a d-pad press that gives a button and a
// stick axis.
void Joysticks::translate(const SDL_Event& event, std::vector<SDL_Event>& out) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        // For an added device, which is a device index; for a removed one it is the instance id.
        // That is why one goes to open_pad and the other to find.
        if (!fake) open_pad(event.jdevice.which);
        return;
    case SDL_JOYDEVICEREMOVED: {
        // Only a pad that was open is reported as gone, so the states hear nothing of devices that
        // could not be opened.
        if (fake || !find(event.jdevice.which)) return;
        close_pad(event.jdevice.which);
        SDL_Event gone{};
        gone.type = SDL_CONTROLLERDEVICEREMOVED;
        gone.cdevice.which = 0;
        out.push_back(gone);
        return;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
        // Told once, through the joystick's own events above.
        if (fake) break;
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = find(event.cbutton.which);
        if (!pad) return;
        // Any input from a pad makes it the active one, which then decides the kind, the name, the
        // rumble and the sticks read.
        active = pad->id;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const int number = game_button(SDL_GameControllerButton(event.cbutton.button));
        if (number < 0) return;
        out.push_back(button(number, down));
        if (number >= dpad_up && number <= dpad_right) {
            // Button 13, left, sets dpad[2] and then resends axis 0; up and down resend axis 1.
            pad->dpad[number - dpad_up] = down;
            stick_or_dpad(*pad, number <= dpad_down ? 1 : 0, out);
        }
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = find(event.caxis.which);
        if (!pad) return;
        active = pad->id;
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY: {
            const int number = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
            pad->stick[number] = event.caxis.value;
            stick_or_dpad(*pad, number, out);
            return;
        }
        case SDL_CONTROLLER_AXIS_RIGHTX: out.push_back(axis(game_right_x, event.caxis.value)); return;
        case SDL_CONTROLLER_AXIS_RIGHTY: out.push_back(axis(game_right_y, event.caxis.value)); return;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out.push_back(axis(game_left_trigger, event.caxis.value)); return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out.push_back(axis(game_right_trigger, event.caxis.value)); return;
        default: return;
        }
    }
    case SDL_JOYAXISMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION: {
        // Scripted and test input is already in the game's numbering.
        if (fake || !subsystem_up) break;
        // The which field lies at the same place in all of SDL's joystick events, so reading it
        // through jdevice works for each type in this case.
        Pad* pad = find(event.jdevice.which);
        // A mapped pad speaks through its controller events.
        if (!pad || pad->controller) return;
        active = pad->id;
        if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) {
            out.push_back(button(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN));
        } else if (event.type == SDL_JOYAXISMOTION) {
            const int raw = event.jaxis.axis;
            const int number = standard_axis(raw);
            Sint16 value = event.jaxis.value;
            // Tested on the raw number; 2 and 5 are not changed by standard_axis, so the event
            // goes out on the same axis with its new range.
            if (raw == raw_left_trigger || raw == raw_right_trigger) value = trigger_value(value);
            if (number == 0 || number == 1) {
                pad->stick[number] = value;
                stick_or_dpad(*pad, number, out);
            } else {
                out.push_back(axis(number, value));
            }
        } else if (event.type == SDL_JOYHATMOTION && event.jhat.hat == 0) {
            const Uint8 v = event.jhat.value;
            // Listed in the order of Pad::dpad and of buttons 11 to 14, so one index serves all
            // three.
            const bool now[4] = {(v & SDL_HAT_UP) != 0, (v & SDL_HAT_DOWN) != 0, (v & SDL_HAT_LEFT) != 0,
                                 (v & SDL_HAT_RIGHT) != 0};
            for (int i = 0; i < 4; ++i) {
                // A hat event gives the whole position at once, so only the directions that
                // changed are sent. Going from up to up-right sends just button 14 down and x at
                // 32767.
                if (now[i] == pad->dpad[i]) continue;
                pad->dpad[i] = now[i];
                out.push_back(button(dpad_up + i, now[i]));
                stick_or_dpad(*pad, i < 2 ? 1 : 0, out);
            }
        }
        return;
    }
    default: break;
    }
    out.push_back(event);
}

// Closes the real pads first, so that active falls back to -1 and none of them answers for the
// pretend one. Clearing the last vibration lets the first request reach the new device even if it
// equals an earlier one.
void Joysticks::use_fake_pad(bool connected, std::unique_ptr<Rumble_Device> device) {
    while (!pads.empty()) close_pad(pads.back()->id);
    fake = true;
    fake_connected = connected;
    fake_rumble = std::move(device);
    last_vibration = Vibration();
}

// Created on first use and owned by the engine, so the reference lasts only as long as the engine
// keeps the object.
Joysticks& get_Joysticks() {
    Engine& engine = get_Engine();
    if (!engine.joysticks) engine.joysticks = std::make_unique<Joysticks>();
    return *engine.joysticks;
}

}  // namespace Varno
