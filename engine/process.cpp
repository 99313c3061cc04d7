#include "engine/process.h"
#include "engine/identity.h"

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
        std::fprintf(stderr, "%s: writing to standard output failed%s%s\n", game_identity().name.c_str(), error ? ": " : "",
                     error ? std::strerror(error) : "");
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
