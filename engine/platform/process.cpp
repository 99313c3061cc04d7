// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/process.h"
#include "engine/core/identity.h"

#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace Varno::Process {
namespace {

volatile sig_atomic_t received = 0;
// Written out before the handler is installed: a handler may not build text.
char interrupted_again[160] = "";
std::size_t interrupted_again_length = 0;

volatile sig_atomic_t stop_at_once_depth = 0;

extern "C" void on_stop_signal(int signal_number) {
    // A run with nothing to close ends here, with the signal's exit status.
    if (stop_at_once_depth > 0) ::_exit(128 + signal_number);
    if (received != 0 && signal_number == SIGINT) {
        // The second Ctrl+C: the player does not want to wait.
        const ssize_t ignored = ::write(STDERR_FILENO, interrupted_again, interrupted_again_length);
        (void)ignored;
        ::_exit(128 + SIGINT);
    }
    if (received == 0) received = signal_number;
}

}  // namespace

Stop_At_Once::Stop_At_Once() {
    stop_at_once_depth = stop_at_once_depth + 1;
    // A signal that came before is not lost.
    if (received != 0) ::_exit(128 + received);
}

Stop_At_Once::~Stop_At_Once() { stop_at_once_depth = stop_at_once_depth - 1; }

namespace {

// Standard error with its control bytes (a room name's newline, a terminal's
// escape sequences in a command line) shown as \xHH: a message is always
// the lines it seems to be. Line ends and tabs pass.
class Escaping_Buffer : public std::streambuf {
public:
    explicit Escaping_Buffer(std::streambuf* target_) : target(target_) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        const char byte = char(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::string out;
        out.reserve(std::size_t(n));
        for (std::streamsize i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
        const std::streamsize written = target->sputn(out.data(), std::streamsize(out.size()));
        return written == std::streamsize(out.size()) ? n : 0;
    }
    int sync() override { return target->pubsync(); }

private:
    std::streambuf* target;
};

}  // namespace

void escape_standard_error() {
    // Never destroyed: std::cerr is flushed after every static object is gone.
    static Escaping_Buffer* const buffer = new Escaping_Buffer(std::cerr.rdbuf());
    if (std::cerr.rdbuf() != buffer) std::cerr.rdbuf(buffer);
}

void install_stop_signals() {
    const int n = std::snprintf(interrupted_again, sizeof interrupted_again,
                                "\n%s: interrupted again; stopping at once\n", game_identity().name.c_str());
    interrupted_again_length = n < 0 ? 0 : std::min(std::size_t(n), sizeof interrupted_again - 1);
    // SDL would otherwise turn these into a quit event that a headless run
    // never reads.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read or an open waiting on something that never comes
    // is interrupted and fails instead of holding the stop up.
    action.sa_flags = 0;
    // A file past the size limit is a failed write the game reports, as on a
    // full disk, not a reason to stop.
    signal(SIGXFSZ, SIG_IGN);
    for (const int signal_number : {SIGINT, SIGTERM}) {
        // A signal the starter chose to ignore (nohup, a background job) stays ignored.
        struct sigaction old {};
        if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal_number, &action, nullptr);
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_ADDRESS_SANITIZER 1
#endif
#endif

void keep_libraries_loaded() {
#ifdef PELMORA_ADDRESS_SANITIZER
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The GL drivers only; RTLD_NOLOAD marks what is loaded already.
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

int stop_signal() { return received; }

bool stop_requested() { return received != 0; }

void clear_stop() { received = 0; }

int exit_code(int result) { return received ? 128 + received : result; }

int finish_standard_output(int result) {
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "%s: writing to standard output failed%s%s\n", game_identity().name.c_str(),
                     error ? ": " : "", error ? std::strerror(error) : "");
        if (result == 0) result = 1;
    }
    return result;
}

}  // namespace Varno::Process

#ifdef PELMORA_ADDRESS_SANITIZER
// The sanitizer runtime of our compiler takes some of the GL driver's
// thread-local blocks, allocated at an unlucky address, for ones with an old
// C library's header, reads past them, and the leak check at exit then dies
// after a test has passed. Its leak check does not need that interception.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
