/*
 * Checks how settings text becomes game settings, where the settings file is looked for, and what
 * reading a missing or present file gives. Parsing and path lookup are tested on plain strings and
 * an invented environment; only the last test touches the disk. Rejected lines are counted through
 * the log, which takeErrors empties, so each count covers just the parsing since the previous one.
 */
#include "app/settings_file.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <unistd.h>

namespace drunvald {
namespace {

TEST(SettingsFile, ReadsNamesAndValuesAndSkipsWhatItCannotUse) {
    Log log;
    const GameSettings settings = parseSettings(
        "# where the server is\n"
        "  server_address =  https://127.0.0.1:8443/  \r\n"
        "\n"
        "trusted_certificate = certs/local.pem\n"
        "colour = blue\n"
        "no equals sign here\n",
        log, "/etc/game");
    // The spaces around the value, the carriage return and the closing slash are all dropped.
    EXPECT_EQ(settings.serverAddress, "https://127.0.0.1:8443");
    EXPECT_EQ(settings.trustedCertificate, "/etc/game/certs/local.pem");
    // The two errors are the unknown name "colour" and the line without an equals sign; the
    // comment and the blank line pass silently.
    ASSERT_EQ(log.takeErrors().size(), 2);

    // An absolute certificate path ignores the folder that a relative one is joined to.
    const GameSettings absolute = parseSettings("trusted_certificate=/keys/a.pem", log, "/etc/game");
    EXPECT_EQ(absolute.trustedCertificate, "/keys/a.pem");
    EXPECT_TRUE(log.takeErrors().empty());
}

TEST(SettingsFile, NamesTheOutsideLinksOnlyWhenTheFileGivesThem) {
    Log log;
    EXPECT_EQ(parseSettings("server_address = https://a.test\n", log).links.supportAddress, "");
    const GameSettings settings = parseSettings(
        "support_address = help@drunvald.test\n"
        "store_page = https://store.test/drunvald\n"
        "community_reddit = https://r.test/drunvald\n"
        "community_instagram_fallback = https://i.test/drunvald\n"
        "community_myspace = https://m.test\n"
        "community__fallback = https://x.test\n",
        log);
    EXPECT_EQ(settings.links.supportAddress, "help@drunvald.test");
    EXPECT_EQ(settings.links.storePage, "https://store.test/drunvald");
    // Entry 1 belongs to reddit and entry 4 to instagram, so reordering the community list breaks
    // these checks. The "_fallback" ending fills fallbackLink and leaves link empty.
    EXPECT_EQ(settings.links.community[1].link, "https://r.test/drunvald");
    EXPECT_EQ(settings.links.community[4].link, "");
    EXPECT_EQ(settings.links.community[4].fallbackLink, "https://i.test/drunvald");
    for (const std::size_t untouched : {0, 2, 3}) {
        EXPECT_EQ(settings.links.community[untouched].link, "") << untouched;
        EXPECT_EQ(settings.links.community[untouched].fallbackLink, "") << untouched;
    }
    // One error is for "myspace", the other for "community__fallback", which has no service name
    // between its underscores.
    EXPECT_EQ(log.takeErrors().size(), 2) << "unknown services are reported";
}

TEST(SettingsFile, RefusesAServerThatIsNotHttps) {
    Log log;
    // Another scheme, no scheme at all and a local file each leave the address empty and log one
    // error.
    for (const char* line : {"server_address = http://127.0.0.1:8080/", "server_address = 127.0.0.1",
                             "server_address = file:///etc/passwd"}) {
        EXPECT_EQ(parseSettings(line, log).serverAddress, "") << line;
        EXPECT_EQ(log.takeErrors().size(), 1) << line;
    }
}

TEST(SettingsFile, IsFoundByTheVariableElseInTheConfigurationFolder) {
    using Variables = std::map<std::string, std::string>;
    const auto pathFor = [](Variables variables) {
        return settingsFilePath([variables](const char* name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found == variables.end() ? std::nullopt : std::optional(found->second);
        });
    };
    // The file's own variable wins over the home folder. Next comes XDG_CONFIG_HOME, used as it
    // stands, then HOME with ".config" added; with none of them there is no path.
    EXPECT_EQ(pathFor({{"DRUNVALD_SETTINGS", "/srv/a.conf"}, {"HOME", "/home/p"}}), "/srv/a.conf");
    EXPECT_EQ(pathFor({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/p"}}), "/cfg/drunvald/settings.conf");
    EXPECT_EQ(pathFor({{"HOME", "/home/p"}}), "/home/p/.config/drunvald/settings.conf");
    EXPECT_EQ(pathFor({}), std::nullopt);
}

TEST(SettingsFile, AMissingFileKnowsNoServer) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("drunvald-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "settings.conf").string();
    std::filesystem::remove(file);
    const Environment environment = [&](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "DRUNVALD_SETTINGS") return file;
        return std::nullopt;
    };
    Log log;
    EXPECT_EQ(readSettings(environment, log).serverAddress, "");
    // A missing file is an ordinary case and logs nothing.
    EXPECT_TRUE(log.errors().empty());

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(file) << "server_address = https://play.example/\ntrusted_certificate = local.pem\n";
    const GameSettings settings = readSettings(environment, log);
    EXPECT_EQ(settings.serverAddress, "https://play.example");
    // The relative certificate is resolved against the folder of the settings file.
    EXPECT_EQ(settings.trustedCertificate, (folder / "local.pem").string());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace drunvald
