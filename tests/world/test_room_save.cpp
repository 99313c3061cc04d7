// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a room over what may be in its place: broken files kept whole
// before they are replaced, links never written through, files that are no
// regular file, huge files, full disks, and temporaries that never stay.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/file_ops.h"
#include "tests/file_size_limit.h"
#include "tests/world/world_fixture.h"

using Varno::Point2i;
using Varno::String;
namespace fs = std::filesystem;

namespace {

// Each test starts in a scratch folder with a 4 by 3 template and, outside rooms/, a file that no
// save may change. The template's size serves as a mark: a room of width 4 where the file on disk
// gave none means that the template stood in.
struct Room_Save : Scratch_Rooms {
    void SetUp() override {
        // The base makes the folder and rooms/ inside it, so it has to run before the two writes.
        Scratch_Rooms::SetUp();
        write_room("template.xml", room_xml(grid(4, 3, '.')));
        std::ofstream(dir / "outside.txt") << "precious";
    }
    // Looks for ".tmp-" with the dash, so a plain "room.xml.tmp" is not counted as a leftover.
    int temporaries() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir / "rooms"))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
        return n;
    }
    String outside() {
        std::ifstream in(dir / "outside.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path room_path(const char* name) { return dir / "rooms" / name; }
};

}  // namespace

TEST_F(Room_Save, BrokenFilesAreKeptWholeBeforeTheyAreReplaced) {
    struct Case {
        const char* what;
        String text;
    };
    // The cut at 50 characters falls inside the height's opening tag, after a whole width of 3.
    // The binary text needs its length of 5 given, as its leading zero byte would otherwise end it
    // at once.
    const Case cases[] = {
        {"an empty file", ""},
        {"no room at all", "hello, world"},
        {"half a room", room_xml(grid(3, 2)).substr(0, 50)},
        {"binary", String("\0\xff\xfe<\x01", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a backup from the case before could be taken for this one's.
        fs::remove(room_path("broken.xml.broken"));
        write_room("broken.xml", c.text);
        Room room(nullptr, "broken.xml", "");
        ASSERT_TRUE(room.is_from_broken_file());
        ASSERT_TRUE(room.save());
        EXPECT_EQ(read_room("broken.xml.broken"), c.text);
        // Width 4 comes from the template; the half room had 3.
        EXPECT_EQ(read_room("broken.xml").find("<width>4</width>") != String::npos, true);
        EXPECT_EQ(temporaries(), 0);
    }
}

TEST_F(Room_Save, ABackupThatCannotBeMadeWholeStopsTheSave) {
    // 12 + 400 = 412 bytes, so the limit below falls at 206.
    const String broken = "not a room, " + String(400, 'x');
    write_room("broken.xml", broken);
    Room room(nullptr, "broken.xml", "");
    {
        // The disk fills up halfway through the copy.
        const File_Size_Limit full_disk(broken.size() / 2);
        // Drops what loading reported, so the message checked below comes from the save.
        Varno::Headless::clear_console();
        EXPECT_FALSE(room.save());
    }
    EXPECT_TRUE(console_mentions("broken.xml.broken", "not saved"));
    EXPECT_EQ(read_room("broken.xml"), broken);
    EXPECT_FALSE(fs::exists(room_path("broken.xml.broken")));
    EXPECT_EQ(temporaries(), 0);
    // With room on the disk again the backup is made whole, then the save.
    ASSERT_TRUE(room.save());
    // The same Room object saves here, so a refused save must leave it able to try again.
    EXPECT_EQ(read_room("broken.xml.broken"), broken);
    EXPECT_NE(read_room("broken.xml"), broken);
}

TEST_F(Room_Save, LinksAreNeverWrittenThrough) {
    struct Case {
        const char* what;
        const char* link;  // the name that is a link to outside.txt
        const char* room;  // what rooms/room.xml holds first (null: the link is the room)
        bool saves;
    };
    // The cut-off room text forces a backup, which is why a link at the backup's name stops that
    // save, while a link at the old temporary name is not in its way.
    const Case cases[] = {
        {"the room file is a link", "room.xml", nullptr, false},
        {"the fixed temporary name of old is a link", "room.xml.tmp", "<room><cells>", true},
        {"the backup's name is a link", "room.xml.broken", "<room><cells>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link takes away the link and not its target, so outside.txt lives on into the
        // next case.
        for (const char* name : {"room.xml", "room.xml.tmp", "room.xml.broken"}) fs::remove(room_path(name));
        if (c.room) write_room("room.xml", c.room);
        fs::create_symlink(dir / "outside.txt", room_path(c.link));
        Room room(nullptr, "room.xml", "");
        EXPECT_EQ(room.save(), c.saves);
        EXPECT_EQ(outside(), "precious");
        // Still a link: the save neither followed it nor put a regular file in its place.
        EXPECT_TRUE(fs::is_symlink(room_path(c.link)));
        if (c.room && !c.saves) {
            EXPECT_EQ(read_room("room.xml"), c.room);
        }
        EXPECT_EQ(temporaries(), 0);
    }
}

TEST_F(Room_Save, WhatIsNoRegularFileIsReportedAndNeverCopied) {
    struct Case {
        const char* what;
        // The second argument gets the scratch folder itself; only the dangling link uses it, to
        // point at a name that does not exist there.
        void (*make)(const fs::path& at, const fs::path& outside);
        const char* says;
        bool saves;  // false: the thing stays where it is
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, "FIFO", true},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, "folder", false},
        {"a dangling link", [](const fs::path& at, const fs::path& out) { fs::create_symlink(out / "gone", at); },
         "does not exist", false},
        {"a link to the process environment",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/proc/self/environ", at); }, "line", false},
        {"a device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }, "device", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears a folder as well as a file or link, never follows a link, and accepts a missing
        // name in the first round.
        fs::remove_all(room_path("odd.xml"));
        fs::remove(room_path("odd.xml.broken"));
        c.make(room_path("odd.xml"), dir);
        Varno::Headless::clear_console();
        // Never blocks, never reads a device: the template stands in, with a warning.
        Room room(nullptr, "odd.xml", "");
        EXPECT_EQ(room.get_size(), Point2i(4, 3));
        EXPECT_TRUE(console_mentions("odd.xml", c.says));
        EXPECT_EQ(room.save(), c.saves);
        EXPECT_FALSE(fs::exists(room_path("odd.xml.broken")));
        // Asks about the name itself. Following links could report the target's type instead of
        // the link that was left in place.
        EXPECT_EQ(fs::is_regular_file(fs::symlink_status(room_path("odd.xml"))), c.saves);
        EXPECT_EQ(temporaries(), 0);
    }
}

TEST_F(Room_Save, AHugeFileIsNeverReadAndIsKeptByASecondName) {
    // Sparse: 3 GB that take no disk. Read whole it would take 3 GB of memory.
    const int fd = ::open(room_path("huge.xml").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 3 << 30 is 3221225472, too large for a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);
    ::close(fd);
    Room room(nullptr, "huge.xml", "");
    EXPECT_EQ(room.get_size(), Point2i(4, 3));
    EXPECT_TRUE(console_mentions("huge.xml", "bytes, more than"));
    ASSERT_TRUE(room.save());
    struct stat kept {};
    ASSERT_EQ(::stat(room_path("huge.xml.broken").c_str(), &kept), 0);
    // The full size under the backup's name shows that nothing was cut off.
    EXPECT_EQ(kept.st_size, off_t(3) << 30);
    // The room's own name now holds a small new file, apart from the huge one.
    EXPECT_LT(fs::file_size(room_path("huge.xml")), 4096u);
}

TEST_F(Room_Save, StaleTemporariesGoWhenTheRoomLoadsOrSaves) {
    write_room("room.xml", room_xml(grid(2, 2)));
    const String stale = ".room.xml.tmp-4194999-abcdefgh";
    write_room(stale, "<room><cel");
    { Room room(nullptr, "room.xml", ""); }
    // Only a load has happened so far, so loading alone must clear the leftover.
    EXPECT_FALSE(fs::exists(room_path(stale.c_str())));
    Room room(nullptr, "room.xml", "");
    // Put back after the room was loaded, so that only the save can remove it.
    write_room(stale, "<room><cel");
    ASSERT_TRUE(room.save());
    EXPECT_EQ(temporaries(), 0);
}
