#include "engine/file_ops.h"

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace Varno::File_Ops {
namespace {

String& data_dir_override() {
    static String dir;
    return dir;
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
    const String source = PELMORA_SOURCE_DATA_DIR;
    const String build = PELMORA_BUILD_DIR;
    // A binary in the build tree plays the source tree's data, so an older
    // install never shadows work in progress; an installed binary finds its
    // data relative to itself first, whatever prefix it was installed under.
    const bool in_build_tree = exe == build || exe.rfind(build + "/", 0) == 0;
    std::vector<String> candidates = {exe, exe + "/../share/pelmora"};
    if (in_build_tree) candidates.push_back(source);
    candidates.push_back(PELMORA_INSTALL_DATA_DIR);
    candidates.push_back(source);
    for (const String& dir : candidates)
        if (directory_exists(dir + "/assets")) return dir;
    return String();
}

String rooms_dir() {
    if (directory_exists("rooms")) return "rooms";
    const String data = data_dir();
    return data.empty() ? String("rooms") : data + "/rooms";
}

void set_data_dir(const String& path) { data_dir_override() = path; }

void set_executable_path(const String& path) { executable_path() = path; }

}  // namespace Varno::File_Ops
