// Batch conversion of Debian's goban-original-games (596 records, 9 names both as .mgt and .sgf)
// into an empty folder, with GNU Go as the judge: every output must give the final position of the
// source that wrote it.
#include "viewer/model/batch_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/utf_convert.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"
#include "tests/support/temp_folder.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/valdrin_strings.h"

namespace {

namespace fs = std::filesystem;

// One log line's parts: the status text with its ": ", and both paths in UTF-8 with "/"
// separators.
struct Converted {
    std::wstring status;
    std::string source;
    std::string target;
};

// "status path -> target\r\n" taken apart; the paths as the file system takes them.
Converted Parse(const std::wstring& line)
{
    // The first ": " ends the status and " -> " separates the paths. For "Succeeded: /s/a.sgf ->
    // /d\a.sgf\r\n", the target is what lies between the arrow's four characters and the two
    // line-end characters.
    const std::size_t arrow = line.find(L" -> ");
    const std::size_t colon = line.find(L": ");
    auto native = [](std::wstring path) {
        for (wchar_t& c : path)
            if (c == L'\\')
                c = L'/';
        return platform::utf::WideToUtf8(path);
    };
    return {line.substr(0, colon + 2), native(line.substr(colon + 2, arrow - colon - 2)),
            native(line.substr(arrow + 4, line.size() - arrow - 6))};
}

// Each successful output is loaded by the GTP engine next to its source, and the stones on the
// board after loading must match.
TEST(BatchConversionGnuGo, PackagedRecordsConvertIntoTheSamePositions)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    const std::vector<std::string> records = test_support::PackagedRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed; scripts/deps installs it";
    // All 596 records are copied into one flat folder. Nine names come with two extensions, so in
    // the destination each of those pairs aims at one .sgf.
    ASSERT_EQ(records.size(), 596u);

    test_support::TempFolder temp{"batch_gnugo"};
    const std::string src = temp / "src";
    fs::create_directories(src);
    for (const std::string& path : records)
        fs::copy_file(path, src + "/" + fs::path(path).filename().string());

    platform::StringTable table;
    table.SetBuiltIn(ValdrinBuiltInStrings());
    MessageTexts texts;
    texts.Fill(table);

    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo, {"--quiet"}));
    // The engine's view of a file: whether it loaded, then the black and the white stone lists,
    // with "?" where an answer failed.
    auto position = [&engine](const std::string& path) {
        // GTP arguments are split at whitespace, so a path with a blank could not be passed whole.
        EXPECT_EQ(path.find_first_of(" \t\n"), std::string::npos) << "GTP cannot pass " << path;
        const auto answers = engine.AskAll({"loadsgf " + path, "list_stones black", "list_stones white"});
        return std::vector<std::string>{answers[0] ? "loaded" : "refused", answers[1].value_or("?"),
                                        answers[2].value_or("?")};
    };

    // Without overwrite, the second file of each shared name is refused; with it, both are
    // written.
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        const std::string dst = temp / (overwrite ? "dst2" : "dst1");
        fs::create_directories(dst);
        BatchConversion job(texts);
        job.settings.srcPath = platform::utf::Utf8ToWide(src);
        job.settings.dstPath = platform::utf::Utf8ToWide(dst);
        job.settings.overwrite = overwrite;
        job.targetExtension = L"sgf";
        int succeeded = 0, existing = 0, compared = 0;
        job.onLogLine = [&](const std::wstring& line) {
            const Converted converted = Parse(line);
            // Refused targets are only counted; they have no output of their own to compare.
            if (converted.status == L"Failed to save. File already exists: ") {
                ++existing;
                return;
            }
            ASSERT_EQ(converted.status, L"Succeeded: ") << platform::utf::WideToUtf8(line);
            ++succeeded;
            // Compared at once: with overwrite on, the other file of the same name replaces it later.
            {
                const std::vector<std::string> from = position(converted.source);
                EXPECT_EQ(from[0], "loaded") << converted.source;
                EXPECT_EQ(position(converted.target), from) << converted.source;
                ++compared;
            }
        };
        job.Begin();
        job.Run();
        // 587 is 596 less the 9 refused second files; with overwrite on, every record is written
        // and compared.
        EXPECT_EQ(succeeded, overwrite ? 596 : 587);
        EXPECT_EQ(existing, overwrite ? 0 : 9);
        EXPECT_EQ(compared, succeeded);
    }
}

} // namespace
