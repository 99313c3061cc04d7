// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Game states: the stack entries the frame loop drives. Gamestate_Base gets
// raw SDL events split by kind; Gamestate_II also turns inputs into numbered
// actions with a confidence.
#pragma once

#include <map>
#include <memory>

#include "SDL.h"
#include "engine/platform/keys.h"

namespace Varno {

class Gamestate_Base {
public:
    virtual ~Gamestate_Base();

    // Every SDL event for this state. The default hands it to the handler for
    // its kind below; an override that still wants those calls this one.
    virtual void on_event(const SDL_Event& event);
    virtual void perform_logic() {}
    virtual void prerender() {}
    virtual void render() {}
    // What a screen laid over this one shows of it: by default all of it; a
    // menu gives what lies under itself, a title only its background.
    virtual void render_backdrop() { render(); }
    // The state has a text field that takes typing (the engine then turns
    // text input on).
    virtual bool wants_text() const { return false; }

    // Stack notifications. Push: the old top is covered, then the new state
    // is pushed. Pop: the top is popped, then the new top is uncovered.
    virtual void on_push() {}
    virtual void on_cover() {}
    virtual void on_uncover() {}
    virtual void on_pop() {}

    virtual void on_key(const SDL_KeyboardEvent&) {}
    virtual void on_mouse_motion(const SDL_MouseMotionEvent&) {}
    virtual void on_mouse_button(const SDL_MouseButtonEvent&) {}
    virtual void on_joy_axis(const SDL_JoyAxisEvent&) {}
    virtual void on_joy_ball(const SDL_JoyBallEvent&) {}
    virtual void on_joy_hat(const SDL_JoyHatEvent&) {}
    virtual void on_joy_button(const SDL_JoyButtonEvent&) {}
    virtual void on_quit(const SDL_QuitEvent&) {}
    // The window shown, resized, focused or left.
    virtual void on_window(const SDL_WindowEvent&) {}
    // Typed text, UTF-8: a character, or what an input method composed.
    virtual void on_text(const SDL_TextInputEvent&) {}
    // A pad came or went (SDL_CONTROLLERDEVICEADDED / REMOVED, `which` 0).
    virtual void on_pad_device(const SDL_ControllerDeviceEvent&) {}
    virtual void on_user_event(const SDL_UserEvent&) {}

    // The engine's own step for an event: the raw on_event, then any input
    // mapping of the state. Not meant to be overridden by game states.
    virtual void deliver_event(const SDL_Event& event);
};

using Gamestate = std::shared_ptr<Gamestate_Base>;

// An input: SDL event type (the "down" type for keys and buttons), key symbol
// / button / axis number, and device index (0 for keyboard and mouse).
struct Varno_Input_ID {
    Uint32 type = 0;
    int subid = 0;
    int device = 0;

    Varno_Input_ID() = default;
    Varno_Input_ID(Uint32 type_, int subid_, int device_ = 0) : type(type_), subid(subid_), device(device_) {}
    friend bool operator==(const Varno_Input_ID&, const Varno_Input_ID&) = default;
    friend bool operator<(const Varno_Input_ID& a, const Varno_Input_ID& b) {
        if (a.type != b.type) return a.type < b.type;
        if (a.subid != b.subid) return a.subid < b.subid;
        return a.device < b.device;
    }
};

// The mapped input an SDL event stands for, if any: keys, mouse buttons and
// pad buttons report under their "down" type with confidence 1 (down) or 0
// (up); pad axes report value / 32767, clamped to -1..1, with |v| below
// dead_zone read as 0. Returns false for events that are no mapped input.
bool input_id_for_event(const SDL_Event& event, float dead_zone, Varno_Input_ID& id, float& confidence);

// The state base with input mapping ("II": the second kind of state, after
// Gamestate_Base): inputs bound to numbered actions arrive as on_event.
class Gamestate_II : public Gamestate_Base {
public:
    // Binding an input again replaces its action.
    void set_action(const Varno_Input_ID& id, int action);
    // The action bound to an input, or 0 when none.
    int get_action(const Varno_Input_ID& id) const;
    // Forgets every binding (before binding anew).
    void clear_actions() { actions.clear(); }

    using Gamestate_Base::on_event;
    // Called for every event of a bound input, after the raw on_event.
    virtual void on_event(const Varno_Input_ID& id, float confidence, int action);

    void deliver_event(const SDL_Event& event) override;

    // Settings of the mapping. The switch is kept for the game to set; the
    // dead zone applies to pad axes.
    bool joystick_mapping = false;
    float dead_zone = 0.2f;

protected:
    // The mapped half of deliver_event: the bound action of the event, if any.
    void deliver_action(const SDL_Event& event);

private:
    std::map<Varno_Input_ID, int> actions;
};

}  // namespace Varno
