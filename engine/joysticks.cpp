// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/joysticks.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/engine.h"

namespace Varno {
namespace {

constexpr Uint32 rescan_ms = 2000;
constexpr int max_event_devices = 32;
// Each rumble lasts this long unless renewed or stopped; the game always
// stops the motors itself, so this only bounds a forgotten rumble.
constexpr Uint16 rumble_length_ms = 10000;
constexpr int raw_left_trigger = 2, raw_right_trigger = 5;

bool test_bit(const unsigned long* bits, int bit) {
    // With 64-bit longs, bit 80 is bit 16 of word 1.
    constexpr int per = int(sizeof(unsigned long) * 8);
    return (bits[bit / per] >> (bit % per)) & 1UL;
}

// Owns the descriptor and at most one uploaded effect, which every rumble reuses; effect_id stays
// -1 until an upload has succeeded.
class Linux_Rumble : public Rumble_Device {
public:
    explicit Linux_Rumble(int fd_) : fd(fd_) {}
    ~Linux_Rumble() override {
        if (effect_id >= 0) ioctl(fd, EVIOCRMFF, effect_id);
        close(fd);
    }
    bool rumble(float strong, float weak) override {
        // Before the first upload there is nothing to stop, so that counts as success without
        // touching the device. Later a stop only halts the effect, which stays uploaded for the
        // next rumble.
        if (strong <= 0 && weak <= 0) return effect_id < 0 || play(0);
        ff_effect effect;
        std::memset(&effect, 0, sizeof effect);
        effect.type = FF_RUMBLE;
        // An id of -1 asks the kernel for a new effect; a known id changes that effect in place.
        // The kernel writes the id it chose back into the struct, from where it is kept below.
        effect.id = static_cast<__s16>(effect_id);
        // The clamp also matters for negatives, as one motor may be below 0 while the other runs.
        // A strength of 0.5 gives 32767.
        effect.u.rumble.strong_magnitude = static_cast<__u16>(std::clamp(strong, 0.0f, 1.0f) * 0xFFFF);
        effect.u.rumble.weak_magnitude = static_cast<__u16>(std::clamp(weak, 0.0f, 1.0f) * 0xFFFF);
        effect.replay.length = rumble_length_ms;
        if (ioctl(fd, EVIOCSFF, &effect) < 0) return false;
        effect_id = effect.id;
        return play(1);
    }

private:
    bool play(int value) {
        input_event ev;
        std::memset(&ev, 0, sizeof ev);
        ev.type = EV_FF;
        ev.code = static_cast<__u16>(effect_id);
        ev.value = value;
        return write(fd, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
    }
    int fd;
    int effect_id = -1;
};

}  // namespace

std::unique_ptr<Rumble_Device> open_linux_rumble(const String& pad_name) {
    if (pad_name.empty()) return nullptr;
    for (int i = 0; i < max_event_devices; ++i) {
        const String path = "/dev/input/event" + std::to_string(i);
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        char name[256] = "";
        // Enough longs for FF_MAX + 1 bits, rounded up, since the kernel fills the mask in whole
        // longs.
        unsigned long features[(FF_MAX + 1 + sizeof(unsigned long) * 8 - 1) / (sizeof(unsigned long) * 8)] = {};
        // One byte less than the buffer is offered, so the name stays zero-terminated even when it
        // is cut short. The match is exact.
        const bool named = ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0 && pad_name == name;
        if (named && ioctl(fd, EVIOCGBIT(EV_FF, sizeof features), features) >= 0 && test_bit(features, FF_RUMBLE))
            return std::make_unique<Linux_Rumble>(fd);
        // Only a descriptor that was not handed to a Linux_Rumble is closed here; the matching one
        // is closed by its new owner.
        close(fd);
    }
    return nullptr;
}

int standard_axis(int raw_axis) {
    // The common Linux layout reports the right stick as 3 (x) and 4 (y).
    if (raw_axis == 3) return 4;
    if (raw_axis == 4) return 3;
    return raw_axis;
}

// Widened to int first, as the sum would not fit in 16 bits: -32768 gives 0, 0 gives 16384 and
// 32767 gives 32767.
Sint16 trigger_value(Sint16 raw) { return static_cast<Sint16>((int(raw) + 32768) / 2); }

Joysticks::Joysticks() {
    if (!get_Engine().input_backend().uses_pads()) return;
    open_first_pad();
}

Joysticks::~Joysticks() { close_pad(); }

void Joysticks::open_first_pad() {
    // Noted before anything can fail, so a scan that finds no pad also starts the wait in poll().
    last_scan = SDL_GetTicks();
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
        subsystem_up = true;
    }
    if (SDL_NumJoysticks() < 1) return;
    joystick = SDL_JoystickOpen(0);
    if (!joystick) return;
    SDL_JoystickEventState(SDL_ENABLE);
    const char* name = SDL_JoystickName(0);
    // A pad without a name gets no rumble, because an empty name is refused.
    rumble = open_linux_rumble(name ? name : "");
}

void Joysticks::close_pad() {
    rumble.reset();
    // Once SDL's joystick part has shut down the handle is no longer valid, so it is only closed
    // while that part is running.
    if (joystick && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick);
    joystick = nullptr;
}

void Joysticks::poll() {
    if (fake || joystick || !get_Engine().input_backend().uses_pads()) return;
    // The unsigned difference stays right when the tick counter wraps: from 4294967000 to 1704 is
    // 2000 ms, enough to scan again. No joystick is open past the check above, so the restart
    // below takes no handle away.
    if (SDL_GetTicks() - last_scan < rescan_ms) return;
    // SDL 1.2 lists pads only when its joystick part starts: start it again.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    open_first_pad();
}

bool Joysticks::is_xinput_connected(int pad) {
    if (pad != 0) return false;
    // Asking may itself open a pad that was plugged in since the last scan.
    poll();
    return fake ? fake_connected : joystick != nullptr;
}

void Joysticks::set_xinput_vibration(int pad, float left, float right) {
    left = std::clamp(left, 0.0f, 1.0f) * rumble_strength;
    right = std::clamp(right, 0.0f, 1.0f) * rumble_strength;
    // Compared after clamping and scaling, so a request of 2 at strength 0.5 counts as 0.5. An
    // unchanged request is not sent to the device again.
    const bool same = last_vibration.pad == pad && last_vibration.left == left && last_vibration.right == right;
    // Stored before the early return, so get_last_vibration() reports the request even without a
    // motor or for another pad.
    last_vibration = {pad, left, right};
    if (pad != 0 || same || !rumble) return;
    // A device that refuses once (unplugged, permission) is let go.
    if (!rumble->rumble(left, right)) rumble.reset();
}

// These events already carry the game's numbers and must not go through filter_event(), which
// would swap the right stick's axes again. With the xpad layout, game axis 4 is read from raw axis
// 3.
std::vector<SDL_Event> Joysticks::stick_events() const {
    std::vector<SDL_Event> events;
    if (!joystick) return events;
    const int count = SDL_JoystickNumAxes(joystick);
    for (const int axis : {0, 1, 3, 4}) {  // left stick x, y; right stick y, x
        const int raw = xpad_layout ? standard_axis(axis) : axis;  // the swap is its own inverse
        if (raw >= count) continue;
        SDL_Event event{};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.which = 0;
        event.jaxis.axis = Uint8(axis);
        event.jaxis.value = SDL_JoystickGetAxis(joystick, raw);
        events.push_back(event);
    }
    return events;
}

void Joysticks::filter_event(SDL_Event& event) const {
    // Only a real pad speaks the raw numbering; scripted and headless input is
    // already in the game's.
    if (event.type != SDL_JOYAXISMOTION || !xpad_layout || !(joystick || (fake && fake_connected))) return;
    const int raw = event.jaxis.axis;
    // Triggers are picked by raw number; standard_axis() leaves 2 and 5 alone, so only their value
    // changes.
    if (raw == raw_left_trigger || raw == raw_right_trigger) event.jaxis.value = trigger_value(event.jaxis.value);
    event.jaxis.axis = static_cast<Uint8>(standard_axis(raw));
}

// The real pad is closed first, and from then on poll() no longer looks for one. Forgetting the
// last vibration makes the next request for pad 0 reach the new device even if it repeats the old
// one.
void Joysticks::use_fake_pad(bool connected, std::unique_ptr<Rumble_Device> device) {
    close_pad();
    fake = true;
    fake_connected = connected;
    rumble = std::move(device);
    last_vibration = Vibration();
}

Joysticks& get_Joysticks() {
    Engine& engine = get_Engine();
    if (!engine.joysticks) engine.joysticks = std::make_unique<Joysticks>();
    return *engine.joysticks;
}

}  // namespace Varno
