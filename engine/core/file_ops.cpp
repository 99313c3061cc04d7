// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/file_ops.h"
#include "engine/core/identity.h"

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"

namespace Varno::File_Ops {
namespace {

String& data_dir_override() {
    static String dir;
    return dir;
}

String& rooms_dir_override() {
    static String dir;
    return dir;
}

struct Station_Folder {
    String path;
    bool writable = false;
};

Station_Folder& station_folder() {
    static Station_Folder folder;
    return folder;
}

String& executable_path() {
    static String path;
    return path;
}

String executable_dir() {
    String path;
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        path.assign(buffer, std::size_t(n));
    else
        path = executable_path();
    const auto slash = path.rfind('/');
    if (slash == String::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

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
    // Beside the binary first (a build tree links the source tree's data
    // there, so an older install never shadows work in progress), then the
    // data folder as placed relative to an installed binary, whatever prefix
    // it went to, then the folder the build was configured to install to.
    const String candidates[] = {exe, exe + "/" + PELMORA_DATA_FROM_BINARY, PELMORA_INSTALL_DATA_DIR};
    for (const String& dir : candidates)
        if (directory_exists(dir + "/assets")) return dir;
    return String();
}

String rooms_dir() {
    if (!rooms_dir_override().empty()) return rooms_dir_override();
    if (!station_folder().path.empty()) return station_folder().path;
    return shipped_rooms_dir();
}

String shipped_rooms_dir() {
    if (directory_exists("rooms")) return "rooms";
    const String data = data_dir();
    return data.empty() ? String("rooms") : data + "/rooms";
}

namespace {
int& folders_off_depth() {
    static int depth = 0;
    return depth;
}
}  // namespace

Player_Folders_Off::Player_Folders_Off() { ++folders_off_depth(); }
Player_Folders_Off::~Player_Folders_Off() { --folders_off_depth(); }
bool player_folders_off() { return folders_off_depth() > 0; }

String player_base_dir(Player_Folder which) {
    if (player_folders_off()) return String();
    const bool data = which == Player_Folder::data;
    const char* xdg = std::getenv(data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    if (!get_Engine().get_setup().home_folders) return String();
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return String(home) + (data ? "/.local/share" : "/.config");
    return String();
}

String player_dir(Player_Folder which) {
    const String base = player_base_dir(which);
    return base.empty() ? base : base + "/" + game_identity().folder;
}

String user_data_dir() { return player_dir(Player_Folder::data); }

namespace {

// The pictures folder as user-dirs.dirs names it: XDG_PICTURES_DIR="$HOME/Pictures"
// (a leading $HOME expanded, anything else taken as written); it must be an
// absolute path. Empty when the file does not say.
String pictures_from_user_dirs(const String& home) {
    const String config = player_base_dir(Player_Folder::config);
    if (config.empty()) return String();
    const File_Read::Result file = File_Read::read(config + "/user-dirs.dirs", File_Read::max_list_bytes);
    if (!file.ok()) return String();
    String found;
    std::size_t start = 0;
    while (start < file.text.size()) {
        std::size_t end = file.text.find('\n', start);
        if (end == String::npos) end = file.text.size();
        String line = file.text.substr(start, end - start);
        start = end + 1;
        const String key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        String value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') found = value;
    }
    return found;
}

}  // namespace

String screenshots_dir() {
    if (player_folders_off()) return String();
    const char* home_env = std::getenv("HOME");
    const String home = home_env && *home_env == '/' ? String(home_env) : String();
    const char* env = std::getenv("XDG_PICTURES_DIR");
    String pictures = env && *env == '/' ? String(env) : pictures_from_user_dirs(home);
    // A pictures folder named but never made (or the home itself, which
    // user-dirs.dirs says when the player turned the folder off) is no place
    // for them.
    if (!pictures.empty() && (pictures == home || pictures == home + "/" || !directory_exists(pictures)))
        pictures.clear();
    if (!pictures.empty()) return pictures + "/" + game_identity().name;
    const String data = user_data_dir();
    return data.empty() ? String() : data + "/screenshots";
}

bool project_rooms() { return directory_exists("rooms"); }

String rooms_write_dir() {
    // A station of one's own keeps its edits in its own folder; the shipped
    // one gets a user copy.
    if (!station_folder().path.empty()) return station_folder().writable ? station_folder().path : String();
    if (project_rooms()) return "rooms";
    const String user = user_data_dir();
    return user.empty() ? String() : user + "/rooms";
}

String room_read_path(const String& file_name) {
    if (!rooms_dir_override().empty()) return rooms_dir_override() + "/" + file_name;
    if (!station_folder().path.empty()) return station_folder().path + "/" + file_name;
    const String written = rooms_write_dir();
    // Anything under that name is the edited copy, a folder or a dangling link
    // included: the reader then says what is wrong with it.
    struct stat st {};
    if (!written.empty() && ::lstat((written + "/" + file_name).c_str(), &st) == 0) return written + "/" + file_name;
    return rooms_dir() + "/" + file_name;
}

bool make_directories(const String& path) {
    if (path.empty()) return false;
    if (directory_exists(path)) return true;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const String part = path.substr(0, slash);
        if (!directory_exists(part) && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == String::npos) break;
    }
    return directory_exists(path);
}

void set_data_dir(const String& path) { data_dir_override() = path; }

void set_rooms_dir(const String& path) { rooms_dir_override() = path; }

void set_station_dir(const String& path, bool writable) { station_folder() = {path, writable && !path.empty()}; }

const String& station_dir() { return station_folder().path; }

bool station_writable() { return station_folder().writable; }

void set_executable_path(const String& path) { executable_path() = path; }

namespace {

constexpr const char* temp_marker = ".tmp-";
constexpr int temp_name_tries = 64;

String folder_of(const String& path) {
    const auto slash = path.rfind('/');
    if (slash == String::npos) return ".";
    return slash == 0 ? String("/") : path.substr(0, slash);
}

String base_of(const String& path) {
    const auto slash = path.rfind('/');
    return slash == String::npos ? path : path.substr(slash + 1);
}

// "<folder>/.<name>.tmp-": every temporary file of a write to <name> starts so.
String temp_prefix(const String& path) { return "." + base_of(path) + temp_marker; }

// A fresh file that did not exist, never a link: "<prefix><pid>-<random>".
int create_temporary(const String& path, String& temp) {
    static std::random_device seed;
    static std::mt19937 random(seed());
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const String folder = folder_of(path);
    for (int i = 0; i < temp_name_tries; ++i) {
        String tail;
        for (int k = 0; k < 8; ++k) tail += letters[random() % 36];
        temp = folder + "/" + temp_prefix(path) + std::to_string(::getpid()) + "-" + tail;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, const String& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in the folder durable. A folder that cannot be synced (some
// file systems refuse) changes nothing of what was written.
void sync_folder(const String& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool process_alive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

bool is_symbolic_link(const String& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

File_Stamp file_stamp(const String& path) {
    struct stat st {};
    File_Stamp stamp;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    stamp.size = static_cast<long long>(st.st_size);
    stamp.modified_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

bool is_read_only_file(const String& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool write_file_atomically(const String& path, const String& text) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat old {};
    const bool replacing = ::lstat(path.c_str(), &old) == 0;
    // A link was put there by someone on purpose: the game cannot tell where
    // its bytes belong, so it writes neither through the link nor over it.
    if (replacing && S_ISLNK(old.st_mode)) {
        errno = ELOOP;
        return false;
    }
    if (replacing && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    remove_stale_temporaries(path);

    String temp;
    const int fd = create_temporary(path, temp);
    if (fd < 0) return false;
    // The new file keeps the permissions of the one it replaces.
    if (replacing && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // The clean-up must not hide the first failure from the caller.
        errno = error;
        return false;
    }
    sync_folder(folder_of(path));
    return true;
}

String write_problem(const String& path, int error) {
    if (error == ELOOP && is_symbolic_link(path))
        return path + " is a symbolic link, which the game neither writes through nor replaces";
    if (error == EISDIR) return path + " is a folder";
    return error ? String(std::strerror(error)) : String("the write failed");
}

int remove_stale_temporaries(const String& path) {
    if (path.empty()) return 0;
    const String folder = folder_of(path);
    const String prefix = temp_prefix(path);
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const String name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // Only what a write made: "<pid>-<8 letters>", a plain file of ours,
        // left by a process that is gone (or by this one, which is between
        // writes whenever this runs).
        const String rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == String::npos || dash == 0 || rest.size() != dash + 9 ||
            rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        const String full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (pid != ::getpid() && process_alive(pid)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

bool keep_backup(const String& from, const String& to, std::size_t limit, String& problem) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        problem = "it is gone";
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        problem = from + " is a symbolic link";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = from + " is not a regular file";
        return false;
    }
    if (is_symbolic_link(to)) {
        problem = to + " is a symbolic link";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        // Too large to copy: a second name for the same bytes, which the
        // save's rename then leaves in place.
        String temp;
        const int fd = create_temporary(to, temp);
        if (fd < 0) {
            problem = std::strerror(errno);
            return false;
        }
        ::close(fd);
        ::unlink(temp.c_str());
        if (::link(from.c_str(), temp.c_str()) != 0 || std::rename(temp.c_str(), to.c_str()) != 0) {
            problem = std::strerror(errno);
            ::unlink(temp.c_str());
            return false;
        }
        sync_folder(folder_of(to));
        struct stat kept {};
        if (::lstat(to.c_str(), &kept) != 0 || kept.st_ino != st.st_ino || kept.st_dev != st.st_dev) {
            problem = "the copy is not the file";
            return false;
        }
        return true;
    }
    const File_Read::Result original = File_Read::read(from, limit, "a backup");
    if (!original.ok()) {
        problem = from + " " + original.problem;
        return false;
    }
    if (!write_file_atomically(to, original.text)) {
        problem = std::strerror(errno);
        return false;
    }
    // Read back: the copy must be the whole file, byte for byte.
    const File_Read::Result copy = File_Read::read(to, limit, "a backup");
    if (!copy.ok() || copy.text != original.text) {
        problem = copy.ok() ? "the copy reads back " + std::to_string(copy.text.size()) + " bytes of " +
                                  std::to_string(original.text.size()) + ", not the same"
                            : to + " " + copy.problem;
        return false;
    }
    return true;
}

}  // namespace Varno::File_Ops
