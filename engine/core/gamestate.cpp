// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/gamestate.h"

#include <algorithm>
#include <cmath>

namespace Varno {

// Brings one SDL event to a state, first raw and then as a mapped action. deliver_event is the way
// in: the base class passes the event to on_event, which splits it by type into the handlers for
// each kind. Gamestate_II does the same and then looks the event up among its bindings, calling
// its second on_event with a confidence and an action number. input_id_for_event translates the
// event for that lookup and works from its arguments alone.
Gamestate_Base::~Gamestate_Base() = default;

void Gamestate_Base::on_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(event.key); break;
    case SDL_MOUSEMOTION: on_mouse_motion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: on_mouse_button(event.button); break;
    case SDL_JOYAXISMOTION: on_joy_axis(event.jaxis); break;
    case SDL_JOYBALLMOTION: on_joy_ball(event.jball); break;
    case SDL_JOYHATMOTION: on_joy_hat(event.jhat); break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: on_joy_button(event.jbutton); break;
    case SDL_QUIT: on_quit(event.quit); break;
    case SDL_WINDOWEVENT: on_window(event.window); break;
    case SDL_TEXTINPUT: on_text(event.text); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: on_pad_device(event.cdevice); break;
    default:
        // User events are numbered at run time within this range, so they can't be case labels. A
        // type handled nowhere here is dropped.
        if (event.type >= SDL_USEREVENT && event.type < SDL_LASTEVENT) on_user_event(event.user);
        break;
    }
}

void Gamestate_Base::deliver_event(const SDL_Event& event) { on_event(event); }

bool input_id_for_event(const SDL_Event& event, float dead_zone, Varno_Input_ID& id, float& confidence) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Press and release share one id, so a single binding covers both and only the confidence
        // tells them apart.
        id = Varno_Input_ID(SDL_KEYDOWN, event.key.keysym.sym, 0);
        confidence = event.type == SDL_KEYDOWN ? 1.0f : 0.0f;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = Varno_Input_ID(SDL_MOUSEBUTTONDOWN, event.button.button, 0);
        confidence = event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f;
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        id = Varno_Input_ID(SDL_JOYBUTTONDOWN, event.jbutton.button, event.jbutton.which);
        confidence = event.type == SDL_JOYBUTTONDOWN ? 1.0f : 0.0f;
        return true;
    case SDL_JOYAXISMOTION: {
        id = Varno_Input_ID(SDL_JOYAXISMOTION, event.jaxis.axis, event.jaxis.which);
        // The lowest raw value, -32768, divides to just under -1, hence the clamp. With a dead
        // zone of 0.2, a value of 6553 gives 0.19999 and reads as 0, while 16384 gives 0.5.
        const float v = std::clamp(float(event.jaxis.value) / 32767.0f, -1.0f, 1.0f);
        confidence = std::fabs(v) < dead_zone ? 0.0f : v;
        return true;
    }
    default: return false;
    }
}

void Gamestate_II::set_action(const Varno_Input_ID& id, int action) { actions[id] = action; }

int Gamestate_II::get_action(const Varno_Input_ID& id) const {
    const auto it = actions.find(id);
    return it == actions.end() ? 0 : it->second;
}

void Gamestate_II::on_event(const Varno_Input_ID&, float, int) {}

void Gamestate_II::deliver_event(const SDL_Event& event) {
    // The raw handler runs before the lookup, so a binding it changes already counts for this same
    // event.
    on_event(event);
    deliver_action(event);
}

void Gamestate_II::deliver_action(const SDL_Event& event) {
    Varno_Input_ID id;
    float confidence = 0;
    if (!input_id_for_event(event, dead_zone, id, confidence)) return;
    const auto it = actions.find(id);
    if (it != actions.end()) on_event(id, confidence, it->second);
}

}  // namespace Varno
