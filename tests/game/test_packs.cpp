// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stations shared as zip files: pack.xml read strictly, every refusal of an
// import leaving the packs folder as it was, and an export that imports back
// to the same files.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/video/screenshot.h"
#include "game/packs.h"
#include "tests/world/world_fixture.h"

using Varno::String;
namespace fs = std::filesystem;

namespace {

// Builds a two-room station in memory as a list of entries, lets a test bend one part of it,
// writes it as a real zip in the fixture's scratch folder and passes that to Packs::import_pack.
// Outcomes are judged three ways: the returned bool, a fragment of the problem text, and what is
// then on disk. Later tests first plant symbolic links or the leftovers of killed runs, then check
// what a normal import or export does with them. The id, start room and start door given here must
// match the rooms and paths used below.
String pack_xml(const String& id = "my-station", const String& start_room = "room_start") {
    return "<pack><id>" + id +
           "</id><name>My Station</name><author>A. Designer</author><version>1</version>"
           "<start_room>" +
           start_room + "</start_room><start_door>in</start_door></pack>";
}

// Leaves out the target flags when they are empty, so a door made with just a name, such as "in",
// leads nowhere.
String door(int x, int y, const String& name, const String& target_room = "", const String& target_door = "") {
    std::vector<std::pair<String, String>> flags = {{"door_name", name}, {"height", "1"}};
    if (!target_room.empty()) flags.push_back({"target_room", target_room});
    if (!target_door.empty()) flags.push_back({"target_door", target_door});
    return entity_xml("door", x, y, flags);
}

// The two rooms lead to each other by name: "east" here goes to "west" in room_a, and that door
// goes back to "east". Renaming a door or room on one side means changing the other side too. "in"
// is the start door that pack_xml names.
String start_room() { return room_xml(grid(8, 4), door(0, 2, "in") + door(7, 2, "east", "room_a", "west")); }
String room_a() { return room_xml(grid(8, 4), door(0, 2, "west", "room_start", "east")); }

// An aggregate whose last two fields have defaults, so an ordinary file needs just a name and its
// data.
struct Entry {
    String name;
    String data;
    unsigned type = AE_IFREG;
    String link = {};  // a symbolic link's target
};
using Entries = std::vector<Entry>;

// pack.xml has to stay first: the refusal test removes or rewrites it by position.
Entries good_pack() { return {{"pack.xml", pack_xml()}, {"room_start.xml", start_room()}, {"room_a.xml", room_a()}}; }

// Reads in binary so that zips and pictures arrive unchanged. A file that cannot be opened gives
// an empty string and no error, so comparing contents alone does not tell a missing file from an
// empty one.
String slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works under `dir`, the scratch folder from the base fixture. Zips and pictures are put beside
// the packs folder, not in it, so they do not show up in packs_listing.
class Packs_Test : public Scratch_Rooms {
protected:
    // Gives the path without creating the folder; in most tests it does not exist before the first
    // import.
    String packs() const { return (dir / "data" / "packs").string(); }

    // A zip written entry by entry with libarchive, whatever the entries say.
    String zip(const Entries& entries, const String& name = "station.zip") {
        // With the default name a second call overwrites the first zip, so a test that needs two
        // at once must name them.
        const String path = (dir / name).string();
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        EXPECT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
        for (const Entry& e : entries) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, e.name.c_str());
            archive_entry_set_perm(entry, 0644);
            // The zip writer takes no special files: such an entry is
            // written as a plain one and its type set in the file after.
            const bool special = e.type != AE_IFREG && e.type != AE_IFDIR && e.type != AE_IFLNK;
            archive_entry_set_filetype(entry, special ? AE_IFREG : e.type);
            if (!e.link.empty()) archive_entry_set_symlink(entry, e.link.c_str());
            // The size must be set before the header is written, because libarchive cuts off data
            // beyond it. Folders, links and special entries get 0 and carry no data in these
            // tests.
            archive_entry_set_size(entry, e.type == AE_IFREG ? la_int64_t(e.data.size()) : 0);
            archive_write_header(a, entry);
            if (!e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
            archive_entry_free(entry);
        }
        // Closing writes the central directory at the end of the zip, so it has to come before
        // set_type, which patches that directory in the finished file.
        archive_write_close(a);
        archive_write_free(a);
        for (const Entry& e : entries)
            if (e.type != AE_IFREG && e.type != AE_IFDIR && e.type != AE_IFLNK) set_type(path, e.name, e.type);
        return path;
    }

    // Sets the Unix file type a zip's central directory gives `name` (the
    // high half of its external attributes, which readers take as st_mode).
    static void set_type(const String& path, const String& name, unsigned type) {
        String bytes = slurp(path);
        // Walks the central directory records by their signature, going on 4 bytes past each
        // match.
        for (std::size_t at = bytes.find("PK\x01\x02"); at != String::npos; at = bytes.find("PK\x01\x02", at + 4)) {
            // Reads a little-endian 16-bit field at an offset from the record's start. The uint8_t
            // casts keep bytes above 127 from turning negative where char is signed.
            const auto u16 = [&](std::size_t o) {
                return unsigned(uint8_t(bytes[at + o])) | unsigned(uint8_t(bytes[at + o + 1])) << 8;
            };
            // A record has 46 fixed bytes followed by the name, whose length is stored at offset
            // 28.
            if (bytes.compare(at + 46, u16(28), name) != 0 || u16(28) != name.size()) continue;
            // The external attributes take up offsets 38 to 41, so the mode goes into 40 and 41,
            // low byte first. For a character device, octal 020000 | 0644 is 0x21A4, stored as A4
            // 21.
            const unsigned mode = type | 0644;
            bytes[at + 40] = char(mode & 0xff);
            bytes[at + 41] = char(mode >> 8);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The bytes of a small PNG picture.
    String picture() const {
        const fs::path path = dir / "picture.png";
        // Four by two pixels of four bytes each, all 200. The pixels are fixed, so a later call
        // can be compared with what an earlier one put in a zip.
        EXPECT_TRUE(Varno::write_png_file(path.string(), 4, 2, std::vector<unsigned char>(4 * 2 * 4, 200)));
        return slurp(path);
    }

    // What the packs folder holds, hidden leftovers included.
    std::vector<String> packs_listing() const {
        std::vector<String> names;
        std::error_code error;
        // The error_code forms make a missing packs folder an empty list instead of an exception,
        // so "nothing installed" holds whether or not the folder was made. The iterator does not
        // descend into linked folders: such a link is listed by its name alone.
        for (fs::recursive_directory_iterator it(packs(), error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().lexically_relative(packs()).string());
        // Directory order is unspecified, so the names are sorted to be comparable with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(Pack_File, IdsAndRequiredFields) {
    for (const char* id : {"a", "my-station", "0-9", "-"}) EXPECT_TRUE(is_valid_pack_id(id)) << id;
    // Together with the accepted ids these mark the rule: lower-case letters, digits and hyphens,
    // 1 to 64 bytes. Capitals, underscores, dots, slashes and non-ASCII letters are refused.
    for (const String& id : {String(), String("My-Station"), String("my_station"), String("a.b"), String("../x"),
                             String("caf\xc3\xa9"), String(65, 'a')})
        EXPECT_FALSE(is_valid_pack_id(id)) << id;
    EXPECT_TRUE(is_valid_pack_id(String(64, 'a')));

    Pack_Info pack;
    String problem;
    ASSERT_TRUE(read_pack_text(pack_xml(), pack, problem)) << problem;
    EXPECT_EQ(pack.id, "my-station");
    EXPECT_EQ(pack.start_room, "room_start");
    EXPECT_EQ(pack.start_door, "in");
    // The licence is optional: pack_xml has none, and it reads as an empty string instead of a
    // problem.
    EXPECT_EQ(pack.licence, "");

    // Each text breaks one thing, and `expected` is the fragment its message must contain. A start
    // room called "pack" is refused although it is a plain word, since a room's file is its name
    // plus .xml and that would be pack.xml.
    const struct {
        String text;
        const char* expected;
    } bad[] = {
        {"<pack><id>x</id>", "is not XML"},
        {"<room/>", "is not a <pack>"},
        {"<pack><id>x</id><name>N</name><author>A</author><version>1</version><start_room>r</start_room></pack>",
         "no <start_door>"},
        {pack_xml("Bad Id"), "has the id \"Bad Id\""},
        {pack_xml("x", "../room"), "start room"},
        {pack_xml("x", "pack"), "start room"},
    };
    for (const auto& c : bad) {
        // Cleared so that the message of the case before cannot satisfy this one.
        problem.clear();
        EXPECT_FALSE(read_pack_text(c.text, pack, problem)) << c.text;
        EXPECT_NE(problem.find(c.expected), String::npos) << c.text << " -> " << problem;
    }
}

TEST_F(Packs_Test, EveryRefusalNamesTheProblemAndInstallsNothing) {
    Entries too_many = good_pack();
    // With the three good entries this makes 1003, over the limit of 1000.
    for (int i = 0; i < 1000; ++i) too_many.push_back({"room_x" + std::to_string(i) + ".xml", ""});
    // Puts the extra entry last, so the import meets valid files before the one it has to refuse.
    const auto with = [](Entry extra) {
        Entries e = good_pack();
        e.push_back(extra);
        return e;
    };
    const auto without_pack = [] {
        Entries e = good_pack();
        e.erase(e.begin());
        return e;
    };
    const auto with_pack = [](const String& text) {
        Entries e = good_pack();
        e[0].data = text;
        return e;
    };
    // `what` labels a failure, `entries` is the zip's content, and `expected` is the part of the
    // message that tells this refusal from the others.
    const struct {
        const char* what;
        Entries entries;
        const char* expected;
    } cases[] = {
        {"an absolute path", with({"/tmp/room_b.xml", room_a()}), "an absolute path"},
        {"a climb out", with({"../room_b.xml", room_a()}), "climbs out"},
        {"a climb inside a path", with({"a/../../room_b.xml", room_a()}), "climbs out"},
        {"a symbolic link", with({"room_b.xml", "", AE_IFLNK, "/etc/passwd"}), "a link"},
        {"a device", with({"room_b.xml", "", AE_IFCHR}), "a device"},
        {"a socket", with({"room_b.xml", "", AE_IFSOCK}), "a device"},
        {"a folder", with({"rooms/", "", AE_IFDIR}), "a folder"},
        {"a file in a folder", with({"rooms/room_b.xml", room_a()}), "holds only"},
        {"another kind of file", with({"notes.txt", "hello"}), "holds only"},
        {"a hidden file", with({".room_b.xml", room_a()}), "holds only"},
        {"a picture under another name", with({"shot.png", "x"}), "holds only"},
        {"the same name twice", with({"room_a.xml", room_a()}), "twice"},
        {"too many entries", too_many, "more than 1000 entries"},
        {"no pack.xml", without_pack(), "holds no pack.xml"},
        {"a pack.xml that is no XML", with_pack("<pack"), "pack.xml that is not XML"},
        {"an invalid id", with_pack(pack_xml("My Station")), "has the id"},
        {"a start room not there", with_pack(pack_xml("my-station", "room_gone")), "room_gone.xml: missing"},
        {"a room that fails the check", with({"room_b.xml", room_xml(grid(8, 4), door(7, 2, "east", "room_nowhere"))}),
         "fails the room check"},
        {"a room that is no room", with({"room_b.xml", "<room><name>"}), "fails the room check"},
        {"a picture that cannot be shown", with({"preview.png", "not a picture"}), "preview.png: cannot be shown"},
    };
    // The cases share one packs folder, so each relies on the one before having left nothing
    // there.
    for (const auto& c : cases) {
        const String path = zip(c.entries);
        Pack_Info pack;
        String problem;
        EXPECT_FALSE(Packs::import_pack(path, packs(), false, pack, problem)) << c.what;
        EXPECT_NE(problem.find(c.expected), String::npos) << c.what << ": " << problem;
        // The message must also give the path of the zip, not just the fault inside it.
        EXPECT_NE(problem.find(path), String::npos) << c.what << ": " << problem;
        EXPECT_EQ(packs_listing(), std::vector<String>()) << c.what;
    }

    Pack_Info pack;
    String problem;
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the import opens the file.
    std::ofstream(dir / "garbage.zip") << "not a zip at all";
    EXPECT_FALSE(Packs::import_pack((dir / "garbage.zip").string(), packs(), false, pack, problem));
    EXPECT_FALSE(Packs::import_pack((dir / "missing.zip").string(), packs(), false, pack, problem));
    EXPECT_EQ(packs_listing(), std::vector<String>());
    // A download cut short: its first files unpack, then it fails, and they go.
    Entries big = good_pack();
    String noise;
    // Makes repeatable bytes that hardly compress: seed 1 becomes 1103527590, and shifted right by
    // 16 its low byte is 198. Text of one repeated character would shrink to almost nothing, and
    // half the zip would then not be sure to reach into this entry.
    for (unsigned seed = 1; noise.size() < 200000;) noise += char((seed = seed * 1103515245u + 12345u) >> 16);
    big.push_back({"room_b.xml", noise});
    const String whole = zip(big, "whole.zip");
    const String bytes = slurp(whole);
    // Half the bytes cover the small files at the front and part of the noise. The central
    // directory, at the end of a zip, is lost.
    std::ofstream(dir / "cut.zip", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(Packs::import_pack((dir / "cut.zip").string(), packs(), false, pack, problem));
    EXPECT_EQ(packs_listing(), std::vector<String>()) << problem;
}

TEST_F(Packs_Test, UnpackedBytesAreCountedAsRead) {
    EXPECT_EQ(Packs::max_unpacked_bytes, std::size_t(64) << 20);
    Entries entries = good_pack();
    // 5000 spaces compress to very little, so the size of the zip says nothing about this limit.
    // They are no room either, yet the message must be about bytes: the limit is met before the
    // room check gets a say.
    entries.push_back({"room_b.xml", String(5000, ' ')});
    const String path = zip(entries);
    Pack_Info pack;
    String problem;
    Packs::Import_Limits limits;
    limits.bytes = 4096;
    EXPECT_FALSE(Packs::import_pack(path, packs(), false, pack, problem, limits));
    EXPECT_NE(problem.find("more than 4096 bytes"), String::npos) << problem;
    EXPECT_EQ(packs_listing(), std::vector<String>());
    // The limit is on the whole station, not on each file.
    entries = good_pack();
    // Each file is below 4096 by itself; together they make 6000.
    entries.push_back({"room_b.xml", String(3000, ' ')});
    entries.push_back({"room_c.xml", String(3000, ' ')});
    EXPECT_FALSE(Packs::import_pack(zip(entries), packs(), false, pack, problem, limits));
    EXPECT_NE(problem.find("more than 4096 bytes"), String::npos) << problem;
    EXPECT_EQ(packs_listing(), std::vector<String>());
}

TEST_F(Packs_Test, ATakenIdIsReplacedOnlyWhenAsked) {
    Pack_Info pack;
    String problem;
    ASSERT_TRUE(Packs::import_pack(zip(good_pack()), packs(), false, pack, problem)) << problem;
    EXPECT_EQ(pack.id, "my-station");
    const std::vector<String> first = packs_listing();
    EXPECT_EQ(first, (std::vector<String>{"my-station", "my-station/pack.xml", "my-station/room_a.xml",
                                          "my-station/room_start.xml"}));

    Entries second = good_pack();
    // The picture is the one difference between the two versions, so its presence shows which of
    // them is installed.
    second.push_back({"preview.png", picture()});
    EXPECT_FALSE(Packs::import_pack(zip(second), packs(), false, pack, problem));
    EXPECT_NE(problem.find("already installed"), String::npos) << problem;
    EXPECT_EQ(packs_listing(), first);

    // The same zip that was just refused goes in once `replace` is true.
    ASSERT_TRUE(Packs::import_pack(zip(second), packs(), true, pack, problem)) << problem;
    EXPECT_EQ(slurp(fs::path(packs()) / "my-station" / "preview.png"), picture());
    EXPECT_EQ(packs_listing().size(), first.size() + 1);  // and nothing of the old one left beside it
}

TEST_F(Packs_Test, TheShippedStationExportsAndImportsByteForByte) {
    const fs::path shipped = fs::path(PELMORA_SOURCE_DIR) / "rooms";
    const String zip_path = (dir / "out.zip").string();
    String problem;
    ASSERT_TRUE(Packs::export_pack(shipped.string(), zip_path, problem)) << problem;
    // A finished export must have renamed or removed its temporary file, whose name contains
    // ".tmp-".
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), String::npos);

    Pack_Info pack;
    ASSERT_TRUE(Packs::import_pack(zip_path, packs(), false, pack, problem)) << problem;
    EXPECT_EQ(pack.id, "pelmora");
    const fs::path installed = fs::path(packs()) / pack.id;
    // Compares contents file by file and then the number of files: the first finds a file that
    // changed, the second one that was added or lost, which reading a missing file as empty could
    // hide.
    int files = 0;
    for (const auto& e : fs::directory_iterator(shipped)) {
        ++files;
        EXPECT_EQ(slurp(installed / e.path().filename()), slurp(e.path())) << e.path();
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(installed), fs::directory_iterator()), files);

    // Without a usable pack.xml there is nothing to export, and nothing is written.
    EXPECT_FALSE(Packs::export_pack((dir / "rooms").string(), (dir / "none.zip").string(), problem));
    EXPECT_NE(problem.find("pack.xml"), String::npos) << problem;
    EXPECT_FALSE(fs::exists(dir / "none.zip"));
}

}  // namespace

namespace {

TEST_F(Packs_Test, NothingIsInstalledOrReplacedThroughALink) {
    const fs::path elsewhere = dir / "elsewhere";
    const String station = packs() + "/my-station";
    const struct {
        const char* what;
        fs::path link;  // made to point at `elsewhere`, or at nothing
        bool dangling;
        bool replace;
        String named;
    } cases[] = {
        {"the packs folder a link", packs(), false, false, packs()},
        {"the packs folder a link to nothing", packs(), true, false, packs()},
        {"the station's folder a link", station, false, false, station},
        {"the station's folder a link, replaced", station, false, true, station},
    };
    for (const auto& c : cases) {
        // Each case starts afresh. remove_all deletes a link itself and not what it points to, so
        // the one left by the previous case goes without touching its target.
        fs::remove_all(dir / "data");
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        std::ofstream(elsewhere / "mine.txt") << "mine";
        // Only the parent is created, because the link has to take the place of the packs folder
        // or of the station's folder.
        fs::create_directories(c.link.parent_path());
        fs::create_symlink(c.dangling ? dir / "nowhere" : elsewhere, c.link);

        Pack_Info pack;
        String problem;
        EXPECT_FALSE(Packs::import_pack(zip(good_pack()), packs(), c.replace, pack, problem)) << c.what;
        EXPECT_NE(problem.find(c.named), String::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find("symbolic link"), String::npos) << c.what << ": " << problem;
        // The link must still be a link, even with `replace` set: it is neither followed nor
        // swapped for a real folder. A dangling one must not have its target created through it.
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.what;
        EXPECT_FALSE(fs::exists(dir / "nowhere")) << c.what;
        std::vector<String> there;
        for (const auto& e : fs::directory_iterator(elsewhere)) there.push_back(e.path().filename().string());
        EXPECT_EQ(there, std::vector<String>{"mine.txt"}) << c.what;
        // Listing a packs folder that is itself a link would show the target's files, so this
        // check is for the station cases.
        if (c.link != packs()) {
            EXPECT_EQ(packs_listing(), std::vector<String>{"my-station"}) << c.what;
        }
    }
}

TEST_F(Packs_Test, AKilledImportsLeftoversGoAndAStationItMovedAsideComesBack) {
    // 99999999 is beyond any pid a system hands out: that import is gone.
    // Pid 1 always runs: its import may still be going on.
    const fs::path p(packs());
    const auto write = [](const fs::path& path, const String& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    // Leftovers are named .import- or .old-, then the pid, then a suffix. This one holds a
    // half-unpacked station whose import is gone, so it is deleted.
    write(p / ".import-99999999-aaaaaa" / "room_a.xml", room_a());
    // An .old- folder holds a station that was moved aside during a replacement. Nothing called
    // "older" is installed, so it is moved back; "other" has been installed again since, so its
    // old copy is dropped and the newer one stays.
    write(p / ".old-99999999-bbbbbb" / "older" / "pack.xml", pack_xml("older"));
    write(p / ".old-99999999-cccccc" / "other" / "pack.xml", pack_xml("other"));
    write(p / "other" / "pack.xml", "the one installed since");
    write(p / ".import-1-dddddd" / "room_a.xml", room_a());
    write(p / ".import-99999999" / "notes.txt", "not a name an import makes");
    write(dir / "elsewhere" / "mine.txt", "mine");
    // Has the name of a dead import's leftover but is a link, so both it and the folder it points
    // to must stay.
    fs::create_symlink(dir / "elsewhere", p / ".import-99999999-eeeeee");

    Pack_Info pack;
    String problem;
    ASSERT_TRUE(Packs::import_pack(zip(good_pack()), packs(), false, pack, problem)) << problem;
    // The whole listing is compared, so a leftover wrongly kept or removed shows up. In byte order
    // '-' comes before '/', which puts the -eeeeee link ahead of .import-99999999/notes.txt.
    EXPECT_EQ(packs_listing(),
              (std::vector<String>{".import-1-dddddd", ".import-1-dddddd/room_a.xml", ".import-99999999",
                                   ".import-99999999-eeeeee", ".import-99999999/notes.txt", "my-station",
                                   "my-station/pack.xml", "my-station/room_a.xml", "my-station/room_start.xml", "older",
                                   "older/pack.xml", "other", "other/pack.xml"}));
    EXPECT_EQ(slurp(p / "older" / "pack.xml"), pack_xml("older"));
    EXPECT_EQ(slurp(p / "other" / "pack.xml"), "the one installed since");
    EXPECT_EQ(slurp(dir / "elsewhere" / "mine.txt"), "mine");
}

}  // namespace

namespace {

TEST_F(Packs_Test, AKilledExportsHalfWrittenZipGoesWithTheNextExportThere) {
    // As for imports: 99999999 is no pid a system hands out, pid 1 always runs.
    const fs::path out = dir / "out", station = dir / "station";
    // Export reads a folder, so the entries are written as loose files here and not through zip().
    for (const Entry& e : good_pack()) {
        fs::create_directories(station);
        std::ofstream(station / e.name) << e.data;
    }
    const auto write = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "PK half a zip";
    };
    // Of the files planted here, this one and the next are removed: a leading dot, a name ending
    // in .zip, and a dead pid. The second belongs to another zip, so the sweep covers the folder
    // and not just the name being exported.
    write(out / ".station.zip.tmp-99999999-aaaaaa");
    write(out / ".other.zip.tmp-99999999-bbbbbb");
    // Stays because pid 1 is running. The next two stay because one has no pid and the other no
    // leading dot.
    write(out / ".station.zip.tmp-1-cccccc");
    write(out / ".station.zip.tmp-dddddd");
    write(out / "station.zip.tmp-99999999-eeeeee");
    write(out / ".notes.txt.tmp-99999999-hhhhhh");  // another writer's
    // A folder and, further down, a link that bear a leftover's name; both must stay, as the sweep
    // takes plain files.
    write(out / ".deep.zip.tmp-99999999-ffffff" / "mine.txt");
    write(dir / "elsewhere" / "mine.txt");
    fs::create_symlink(dir / "elsewhere" / "mine.txt", out / ".link.zip.tmp-99999999-gggggg");

    String problem;
    ASSERT_TRUE(Packs::export_pack(station.string(), (out / "station.zip").string(), problem)) << problem;
    std::vector<String> names;
    for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<String>{".deep.zip.tmp-99999999-ffffff", ".link.zip.tmp-99999999-gggggg",
                                   ".notes.txt.tmp-99999999-hhhhhh", ".station.zip.tmp-1-cccccc",
                                   ".station.zip.tmp-dddddd", "station.zip", "station.zip.tmp-99999999-eeeeee"}));
    // The file behind the link must have survived as well.
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "mine.txt"));
    Pack_Info pack;
    EXPECT_TRUE(Packs::import_pack((out / "station.zip").string(), packs(), false, pack, problem)) << problem;
    // A zip named otherwise: its own leftovers go too.
    write(out / ".station.pack.tmp-99999999-iiiiii");
    ASSERT_TRUE(Packs::export_pack(station.string(), (out / "station.pack").string(), problem)) << problem;
    EXPECT_FALSE(fs::exists(out / ".station.pack.tmp-99999999-iiiiii"));
    EXPECT_TRUE(fs::exists(out / ".notes.txt.tmp-99999999-hhhhhh"));
}

}  // namespace
