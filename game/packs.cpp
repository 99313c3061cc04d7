// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/packs.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/headless.h"
#include "game/check_rooms.h"
#include "game/command_line_table.h"
#include "game/stations.h"

using Varno::String;
namespace fs = std::filesystem;

namespace Packs {

namespace {

// The stamp every exported entry carries, so one folder always gives the same zip.
constexpr time_t entry_time = 315532800;  // 1980-01-01, the first a zip can say

bool is_room_file_name(const String& name) {
    if (name.size() < 5 || name.size() > 128 || name.compare(name.size() - 4, 4, ".xml") != 0) return false;
    if (name[0] == '.' || name[0] == '-') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return name.find("..") == String::npos;
}

// Whether a file of this name belongs in a station.
bool is_pack_member(const String& name) {
    return name == pack_file_name || name == preview_file_name || is_room_file_name(name);
}

struct Read_Archive {
    archive* a = archive_read_new();
    ~Read_Archive() { archive_read_free(a); }
};

struct Write_Archive {
    archive* a = archive_write_new();
    ~Write_Archive() { archive_write_free(a); }
};

// A temporary folder removed with all it holds unless kept.
struct Scratch_Folder {
    String path;
    bool keep = false;
    ~Scratch_Folder() {
        if (path.empty() || keep) return;
        std::error_code error;
        fs::remove_all(path, error);
    }
};

String archive_problem(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "cannot be read as a zip file";
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Unpacks every entry into `dir`, refusing what a station may not hold.
bool unpack(archive* a, const String& dir, const Import_Limits& limits, String& problem) {
    long entries = 0;
    std::size_t unpacked = 0;
    std::set<String> names;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(a, &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            problem = archive_problem(a);
            return false;
        }
        if (++entries > limits.entries) {
            problem = "holds more than " + std::to_string(limits.entries) + " entries";
            return false;
        }
        const char* raw = archive_entry_pathname(entry);
        const String name = raw ? raw : "";
        const String quoted = "entry \"" + name + "\"";
        if (name.empty()) {
            problem = "has an entry without a name";
            return false;
        }
        if (name[0] == '/') {
            problem = "has the " + quoted + ", an absolute path";
            return false;
        }
        if (name == ".." || name.rfind("../", 0) == 0 || name.find("/../") != String::npos ||
            (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0)) {
            problem = "has the " + quoted + ", which climbs out with \"..\"";
            return false;
        }
        if (archive_entry_hardlink(entry) || archive_entry_filetype(entry) == AE_IFLNK) {
            problem = "has the " + quoted + ", a link";
            return false;
        }
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFCHR || type == AE_IFBLK || type == AE_IFIFO || type == AE_IFSOCK) {
            problem = "has the " + quoted + ", a device or other special file";
            return false;
        }
        if (type == AE_IFDIR) {
            problem = "has the " + quoted + ", a folder: a station's files lie side by side";
            return false;
        }
        if (type != AE_IFREG || !is_pack_member(name)) {
            problem = "has the " + quoted + ": a station holds only pack.xml, room files (.xml) and preview.png";
            return false;
        }
        if (!names.insert(name).second) {
            problem = "has the " + quoted + " twice";
            return false;
        }
        const String path = dir + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            problem = "cannot unpack " + quoted + ": " + std::strerror(errno);
            return false;
        }
        // Counted as read: the sizes an archive states are not to be trusted.
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                problem = "has the " + quoted + ", which cannot be unpacked: " + archive_problem(a);
                ok = false;
                break;
            }
            unpacked += std::size_t(n);
            if (unpacked > limits.bytes) {
                problem =
                    "unpacks to more than " + (limits.bytes >= (1u << 20) ? std::to_string(limits.bytes >> 20) + " MB"
                                                                          : std::to_string(limits.bytes) + " bytes");
                ok = false;
                break;
            }
            if (!write_all(fd, buffer, std::size_t(n))) {
                problem = "cannot unpack " + quoted + ": " + std::strerror(errno);
                ok = false;
                break;
            }
        }
        if (ok && ::fsync(fd) != 0) {
            problem = "cannot unpack " + quoted + ": " + std::strerror(errno);
            ok = false;
        }
        ::close(fd);
        if (!ok) return false;
    }
    return true;
}

// What an import keeps in the packs folder while it runs, named after its
// process: ".import-<pid>-XXXXXX" (the folder it unpacks into) and
// ".old-<pid>-XXXXXX" (the station it replaces, moved aside until the new one
// is in place). An export writes ".<zip name>.tmp-<pid>-XXXXXX" beside its
// zip. A process killed half way leaves them behind.
constexpr const char* unpack_prefix = ".import-";
constexpr const char* aside_prefix = ".old-";
constexpr const char* export_mark = ".tmp-";

String own_name(const String& head) { return head + std::to_string(long(::getpid())) + "-XXXXXX"; }

String own_folder(const String& packs, const char* prefix) { return packs + "/" + own_name(prefix); }

// The pid in such a name; 0 when the name is not one of ours.
long leftover_pid(const String& name, const String& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const String rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == String::npos || dash == 0 || rest.size() != dash + 7 || rest.find_first_not_of("0123456789") != dash)
        return 0;
    return std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
}

// The pid in an export's temporary name, ".<zip>.tmp-<pid>-XXXXXX", where
// <zip> is `target` or ends in ".zip": the game's other writers (a room
// saved, settings) and other programs use the same form for their own
// files, which an export leaves alone.
long export_leftover_pid(const String& name, const String& target) {
    const auto mark = name.rfind(export_mark);
    if (name.size() < 2 || name[0] != '.' || mark == String::npos || mark < 2) return 0;
    const String zip = name.substr(1, mark - 1);
    if (zip != target && (zip.size() < 5 || zip.compare(zip.size() - 4, 4, ".zip") != 0)) return 0;
    return leftover_pid(name, name.substr(0, mark + std::strlen(export_mark)));
}

bool process_alive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// The names in `folder` that `pid_of` says a process left (0: none of ours)
// whose process is gone, with `type` (S_IFDIR, S_IFREG) and our owner: what
// a live process, another user or a link has there is never among them.
std::vector<String> dead_leftovers(const String& folder, const std::function<long(const String&)>& pid_of,
                                   mode_t type) {
    std::error_code error;
    std::vector<String> dead;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const String name = it->path().filename().string();
        const long pid = pid_of(name);
        if (pid == 0 || pid == long(::getpid()) || process_alive(pid)) continue;
        struct stat st {};
        if (::lstat((folder + "/" + name).c_str(), &st) != 0 || (st.st_mode & S_IFMT) != type ||
            st.st_uid != ::geteuid())
            continue;
        dead.push_back(name);
    }
    return dead;
}

// Clears what killed imports left: an unpacked folder goes; a station that
// was moved aside goes back to its place when nothing took it, else goes.
void clear_leftovers(const String& packs) {
    const auto pid_of = [](const String& name) {
        const long aside = leftover_pid(name, aside_prefix);
        return aside != 0 ? aside : leftover_pid(name, unpack_prefix);
    };
    for (const String& name : dead_leftovers(packs, pid_of, S_IFDIR)) {
        const bool aside = leftover_pid(name, aside_prefix) != 0;
        const String path = packs + "/" + name;
        bool keep = false;
        std::error_code inner;
        if (aside)
            for (fs::directory_iterator it(path, inner), end; !inner && it != end; it.increment(inner)) {
                const String id = it->path().filename().string();
                const String home = packs + "/" + id;
                std::error_code status_error;
                if (is_valid_pack_id(id) && it->symlink_status(status_error).type() == fs::file_type::directory &&
                    fs::symlink_status(home, status_error).type() == fs::file_type::not_found)
                    keep = ::rename(it->path().c_str(), home.c_str()) != 0;
                break;
            }
        if (!keep) fs::remove_all(path, inner);
    }
}

// Clears the half-written zips of killed exports from `folder` (`target`
// is the name of the one being written).
void clear_export_leftovers(const String& folder, const String& target) {
    const auto pid_of = [&](const String& name) { return export_leftover_pid(name, target); };
    for (const String& name : dead_leftovers(folder, pid_of, S_IFREG)) ::unlink((folder + "/" + name).c_str());
}

// Why `path` cannot be a folder the game installs into or replaces, or "".
String not_a_real_folder(const String& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return String();
    if (S_ISLNK(st.st_mode))
        return path +
               " is a symbolic link: the game installs stations only into a folder of its own, never "
               "through a link";
    if (!S_ISDIR(st.st_mode)) return path + " is not a folder";
    return String();
}

void sync_folder(const String& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool ready_packs_folder(const String& packs, String& problem) {
    if (packs.empty()) {
        problem = "there is no user data folder to install into (set XDG_DATA_HOME or HOME)";
        return false;
    }
    // A link where the packs folder should be would put the station, and
    // every later replace, wherever the link points.
    if (String why = not_a_real_folder(packs); !why.empty()) {
        problem = why;
        return false;
    }
    if (!Varno::File_Ops::make_directories(packs)) {
        problem = packs + ": cannot make the folder: " + std::strerror(errno);
        return false;
    }
    if (String why = not_a_real_folder(packs); !why.empty()) {
        problem = why;
        return false;
    }
    return true;
}

String packs_dir() {
    const String data = Varno::File_Ops::player_dir(Varno::File_Ops::Player_Folder::data);
    return data.empty() ? data : data + "/packs";
}

bool export_pack(const String& dir, const String& zip_path, String& problem) {
    Pack_Info pack;
    String pack_problem;
    if (!read_pack_file(dir + "/" + pack_file_name, pack, pack_problem)) {
        problem = dir + "/" + pack_file_name + " " + pack_problem;
        return false;
    }
    std::vector<String> files;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const String name = it->path().filename().string();
        std::error_code type_error;
        if (is_pack_member(name) && it->symlink_status(type_error).type() == fs::file_type::regular)
            files.push_back(name);
    }
    if (error) {
        problem = dir + ": cannot read the folder: " + error.message();
        return false;
    }
    std::sort(files.begin(), files.end());

    const fs::path target(zip_path);
    const String folder = target.parent_path().empty() ? String(".") : target.parent_path().string();
    clear_export_leftovers(folder, target.filename().string());
    String temporary = folder + "/" + own_name("." + target.filename().string() + export_mark);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        problem = zip_path + ": cannot write beside it: " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    {
        Write_Archive out;
        archive_write_set_format_zip(out.a);
        if (archive_write_open_fd(out.a, fd) != ARCHIVE_OK) {
            problem = zip_path + ": " + archive_problem(out.a);
            ok = false;
        }
        for (const String& name : files) {
            if (!ok) break;
            const Varno::File_Read::Result file =
                Varno::File_Read::read(dir + "/" + name, Varno::File_Read::max_asset_bytes, "a station's file");
            if (!file.ok()) {
                problem = dir + "/" + name + ": " + file.problem;
                ok = false;
                break;
            }
            std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
            archive_entry_set_pathname(entry.get(), name.c_str());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_size(entry.get(), la_int64_t(file.text.size()));
            archive_entry_set_mtime(entry.get(), entry_time, 0);
            if (archive_write_header(out.a, entry.get()) != ARCHIVE_OK ||
                archive_write_data(out.a, file.text.data(), file.text.size()) != la_ssize_t(file.text.size())) {
                problem = zip_path + ": " + archive_problem(out.a);
                ok = false;
            }
        }
        if (ok && archive_write_close(out.a) != ARCHIVE_OK) {
            problem = zip_path + ": " + archive_problem(out.a);
            ok = false;
        }
    }
    if (ok && ::fsync(fd) != 0) {
        problem = zip_path + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(fd);
    if (ok && ::rename(temporary.c_str(), zip_path.c_str()) != 0) {
        problem = zip_path + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

bool import_pack(const String& zip_path, const String& packs, bool replace, Pack_Info& installed, String& problem,
                 const Import_Limits& limits) {
    if (!ready_packs_folder(packs, problem)) return false;
    clear_leftovers(packs);
    const auto refuse = [&](const String& why) {
        problem = zip_path + " " + why;
        return false;
    };

    Scratch_Folder scratch;
    {
        String pattern = own_folder(packs, unpack_prefix);
        if (!::mkdtemp(pattern.data())) {
            problem = packs + ": cannot make a folder to unpack into: " + std::strerror(errno);
            return false;
        }
        scratch.path = pattern;
    }
    {
        Read_Archive in;
        archive_read_support_format_zip(in.a);
        if (archive_read_open_filename(in.a, zip_path.c_str(), 65536) != ARCHIVE_OK)
            return refuse(archive_problem(in.a));
        String why;
        if (!unpack(in.a, scratch.path, limits, why)) return refuse(why);
    }

    const String pack_path = scratch.path + "/" + pack_file_name;
    if (!Varno::File_Ops::file_exists(pack_path)) return refuse("holds no pack.xml");
    Pack_Info pack;
    String why;
    if (!read_pack_file(pack_path, pack, why)) return refuse("has a pack.xml that " + why);

    // The game's own room check, on the unpacked files: a shared station
    // must be one the game can play. (The caller runs the engine headless,
    // so the reader's warnings are collected, not shown.)
    {
        Station station;
        const std::vector<Room_Problem> found = check_rooms(scratch.path, station, pack.start_room, pack.start_door);
        if (!found.empty()) {
            const String prefix = scratch.path + "/";
            String list;
            for (std::size_t i = 0; i < found.size() && i < 5; ++i) {
                String file = found[i].file;
                if (file.rfind(prefix, 0) == 0) file = file.substr(prefix.size());
                list += "\n  " + file + ": " + found[i].text;
            }
            if (found.size() > 5) list += "\n  and " + std::to_string(found.size() - 5) + " more";
            return refuse("fails the room check:" + list);
        }
        if (station.rooms.empty()) return refuse("holds no room");
    }

    const String final_path = packs + "/" + pack.id;
    std::error_code error;
    const bool taken = fs::symlink_status(final_path, error).type() != fs::file_type::not_found;
    if (taken && Varno::File_Ops::is_symbolic_link(final_path))
        return refuse("would replace " + final_path +
                      ", a symbolic link: the game never replaces a station through a link");
    if (taken && !replace)
        return refuse("is the station \"" + pack.id + "\", already installed (--replace replaces it)");
    String old_path;
    if (taken) {
        if (fs::symlink_status(final_path, error).type() != fs::file_type::directory)
            return refuse("would replace " + final_path + ", which is not a station's folder");
        // Swapped in one step where the file system can: at no moment is
        // there no station of that id, or half of one. The old one is then
        // in the unpacking folder, which goes with this scope.
        ::chmod(scratch.path.c_str(), 0755);
        if (::renameat2(AT_FDCWD, scratch.path.c_str(), AT_FDCWD, final_path.c_str(), RENAME_EXCHANGE) == 0) {
            sync_folder(packs);
            installed = pack;
            return true;
        }
        // Elsewhere the old one is moved aside first.
        String pattern = own_folder(packs, aside_prefix);
        if (!::mkdtemp(pattern.data())) {
            problem = packs + ": " + std::strerror(errno);
            return false;
        }
        old_path = pattern + "/" + pack.id;
        if (::rename(final_path.c_str(), old_path.c_str()) != 0) {
            problem = final_path + ": cannot move the old station aside: " + std::strerror(errno);
            fs::remove(pattern, error);
            return false;
        }
    }
    ::chmod(scratch.path.c_str(), 0755);
    if (::rename(scratch.path.c_str(), final_path.c_str()) != 0) {
        problem = final_path + ": cannot install: " + std::strerror(errno);
        // The old station goes back; if even that fails it stays where it
        // was moved, whole, and the next import puts it back.
        if (!old_path.empty()) {
            if (::rename(old_path.c_str(), final_path.c_str()) == 0)
                fs::remove(fs::path(old_path).parent_path(), error);
            else
                problem += "; the station it replaces is kept in " + old_path;
        }
        return false;
    }
    scratch.keep = true;
    if (!old_path.empty()) fs::remove_all(fs::path(old_path).parent_path(), error);
    sync_folder(packs);
    installed = pack;
    return true;
}

}  // namespace Packs

int run_export_pack(int argc, char** argv) {
    String parse_error;
    const auto parsed = Varno::parse_mode_options(game_mode_options("--export-pack"), argc, argv, parse_error);
    if (!parsed || parsed->positionals.size() != 2) {
        std::cerr << "pelmora --export-pack: " << (parsed ? String("give a folder and a zip file") : parse_error)
                  << "\nusage: pelmora --export-pack DIR|ID FILE.zip\n";
        return 2;
    }
    Station_Entry station;
    String problem;
    if (!find_station(parsed->positionals[0], station, problem)) {
        std::cerr << "pelmora --export-pack: " << problem << "\n";
        return 1;
    }
    if (!Packs::export_pack(station.dir, parsed->positionals[1], problem)) {
        std::cerr << "pelmora --export-pack: " << problem << "\n";
        return 1;
    }
    std::cout << "Wrote " << parsed->positionals[1] << "\n";
    return 0;
}

int run_import_pack(int argc, char** argv) {
    String parse_error;
    const auto parsed = Varno::parse_mode_options(game_mode_options("--import-pack"), argc, argv, parse_error);
    if (!parsed || parsed->positionals.size() != 1) {
        std::cerr << "pelmora --import-pack: " << (parsed ? String("give one zip file") : parse_error)
                  << "\nusage: pelmora --import-pack FILE.zip [--replace]\n";
        return 2;
    }
    // Found before the check runs headless, which shuts the player's folders.
    const String packs = Packs::packs_dir();
    Varno::Headless::enable();
    Varno::set_console_echo(false);
    Pack_Info pack;
    String problem;
    const bool ok = Packs::import_pack(parsed->positionals[0], packs, parsed->has("--replace"), pack, problem);
    Varno::set_console_echo(true);
    if (!ok) {
        std::cerr << "pelmora --import-pack: " << problem << "\nNothing was installed.\n";
        return 1;
    }
    std::cout << "Installed the station \"" << pack.name << "\" (" << pack.id << ") in " << packs << "/" << pack.id
              << "\n";
    return 0;
}
