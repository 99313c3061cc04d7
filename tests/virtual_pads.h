// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pads for tests: SDL's virtual joysticks, laid out as real pads report
// themselves to Linux, plugged into the headless engine. Their events are
// handed to the engine as the window's input would be.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "SDL.h"
#include "engine/core/headless.h"
#include "engine/platform/joysticks.h"

struct Virtual_Pad_Layout {
    const char* name;
    Uint16 vendor, product;
    int axes, buttons, hats;
    // SDL's automatic mapping in its own button order (as an Xbox pad has in
    // SDL's database); otherwise raw, mapped or not by `mapping`.
    bool standard = false;
    // The body of a mapping line (after GUID and name), or empty for none.
    const char* mapping = "";
    // Raw axes that rest at their low end (analog triggers), -1 for none.
    int low_axes[2] = {-1, -1};
};

class Virtual_Pad {
public:
    explicit Virtual_Pad(const Virtual_Pad_Layout& layout) {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = layout.standard ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = Uint16(layout.axes);
        d.nbuttons = Uint16(layout.buttons);
        d.nhats = Uint16(layout.hats);
        d.vendor_id = layout.vendor;
        d.product_id = layout.product;
        d.name = layout.name;
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<Virtual_Pad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return;
        id = SDL_JoystickGetDeviceInstanceID(index);
        char guid[64] = "";
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        mapping_line = std::string(guid) + "," + layout.name + "," + layout.mapping;
        joystick = SDL_JoystickOpen(index);
        // Triggers rest fully out, as a real pad's do (SDL's own layout has
        // them as axes 4 and 5).
        for (int axis = 0; axis < layout.axes; ++axis)
            if (layout.standard ? axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                : axis == layout.low_axes[0] || axis == layout.low_axes[1])
                set_axis(axis, -32768);
    }
    ~Virtual_Pad() {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    Virtual_Pad(const Virtual_Pad&) = delete;
    Virtual_Pad& operator=(const Virtual_Pad&) = delete;

    bool plugged() const { return joystick != nullptr; }
    const std::string& mapping() const { return mapping_line; }

    void set_button(int raw, bool down) { SDL_JoystickSetVirtualButton(joystick, raw, down ? 1 : 0); }
    void set_axis(int raw, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, raw, value); }
    void set_hat(int hat, Uint8 value) { SDL_JoystickSetVirtualHat(joystick, hat, value); }
    void unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device_index());
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    int device_index() const {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
    std::string mapping_line;
};

// What the pads did since last time, handed to the engine as the window's
// events would be (the headless input otherwise has no pads).
inline void pump_pads() {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Varno::Headless::inject_event(event);
}
