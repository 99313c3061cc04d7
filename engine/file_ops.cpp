/*
 * Finds the folders the game reads from and writes to, and saves text files so that readers see
 * either the old or the new content. Three strings kept for the life of the process steer the
 * search: two overrides and a fallback path for the executable. Lookups cache nothing, so a
 * changed override, working directory or environment shows at the next call. Reading a room tries
 * the override, then the written copy, then the shipped folder; writing goes only to the project
 * or the user's folder.
 */
#include "engine/file_ops.h"

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/backend.h"
#include "engine/engine.h"

namespace Varno::File_Ops {
namespace {

// Handed out by reference so that the setter and the lookup share one string; empty means no
// override.
String& data_dir_override() {
    static String dir;
    return dir;
}

String& rooms_dir_override() {
    static String dir;
    return dir;
}

String& executable_path() {
    static String path;
    return path;
}

// The kernel's link is tried first and the stored path only when that fails. "/usr/bin/x" gives
// "/usr/bin", "/x" gives "/", and a bare "x" gives ".".
String executable_dir() {
    String path;
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the length must come from n.
    if (n > 0)
        path.assign(buffer, std::size_t(n));
    else
        path = executable_path();
    const auto slash = path.rfind('/');
    if (slash == String::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// stat follows symbolic links, so a link to a regular file counts too.
bool file_exists(const String& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directory_exists(const String& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

String data_dir() {
    if (!data_dir_override().empty()) return data_dir_override();
    const String exe = executable_dir();
    const String source = PELMORA_SOURCE_DATA_DIR;
    const String build = PELMORA_BUILD_DIR;
    // A binary in the build tree plays the source tree's data, so an older
    // install never shadows work in progress; an installed binary finds its
    // data relative to itself first, whatever prefix it was installed under.
    const bool in_build_tree = exe == build || exe.rfind(build + "/", 0) == 0;
    // The first candidate with an assets/ folder wins, so the order is the priority. In the build
    // tree the source folder stands ahead of the installed one; otherwise it is the last resort.
    std::vector<String> candidates = {exe, exe + "/../share/pelmora"};
    if (in_build_tree) candidates.push_back(source);
    candidates.push_back(PELMORA_INSTALL_DATA_DIR);
    candidates.push_back(source);
    for (const String& dir : candidates)
        if (directory_exists(dir + "/assets")) return dir;
    return String();
}

String rooms_dir() {
    if (!rooms_dir_override().empty()) return rooms_dir_override();
    if (directory_exists("rooms")) return "rooms";
    const String data = data_dir();
    return data.empty() ? String("rooms") : data + "/rooms";
}

String user_data_dir() {
    constexpr const char* game_folder = "pelmora";
    // Relative values are ignored, as the XDG rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return String(xdg) + "/" + game_folder;
    // Checked after XDG_DATA_HOME, so an explicit folder still works when home folders are off.
    if (!get_Engine().get_setup().home_folders) return String();
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return String(home) + "/.local/share/" + game_folder;
    return String();
}

bool project_rooms() { return directory_exists("rooms"); }

String rooms_write_dir() {
    if (project_rooms()) return "rooms";
    const String user = user_data_dir();
    return user.empty() ? String() : user + "/rooms";
}

String room_read_path(const String& file_name) {
    // Returns before the written copy is looked at, so an override hides it even when the file is
    // absent from the override folder.
    if (!rooms_dir_override().empty()) return rooms_dir_override() + "/" + file_name;
    const String written = rooms_write_dir();
    if (!written.empty() && file_exists(written + "/" + file_name)) return written + "/" + file_name;
    return rooms_dir() + "/" + file_name;
}

bool make_directories(const String& path) {
    if (path.empty()) return false;
    if (directory_exists(path)) return true;
    // Starts at 1 to skip a leading slash: "/a/b" tries "/a", then "/a/b", where find returns npos
    // and substr takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const String part = path.substr(0, slash);
        // EEXIST is let through because another process may make the folder between the check and
        // mkdir; the final check catches a plain file of that name.
        if (!directory_exists(part) && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == String::npos) break;
    }
    return directory_exists(path);
}

void set_data_dir(const String& path) { data_dir_override() = path; }

void set_rooms_dir(const String& path) { rooms_dir_override() = path; }

void set_executable_path(const String& path) { executable_path() = path; }

bool write_file_atomically(const String& path, const String& text) {
    if (path.empty()) {
        // No system call has failed yet, so errno is set by hand.
        errno = ENOENT;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The result in ec is not examined: if the folder is still missing, open fails and sets errno.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A fixed name beside the file: an old one left by a crash is simply
    // written over.
    const String temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    int error = 0;
    // write may take only part of the text, so done advances by what was accepted; an interrupted
    // call is retried from the same place.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            // A return of 0 sets no errno, so EIO stands in.
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a crash could leave the new name on data that never reached
    // the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    // Closes even after a failure, so the descriptor is not leaked, but keeps the earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The temporary file lies in the same folder, so rename replaces the old file in one step.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        // The clean-up must not hide the first failure from the caller.
        errno = error;
    }
    return ok;
}

}  // namespace Varno::File_Ops
