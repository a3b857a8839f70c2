#include "viewer/model/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "viewer/model/record_tree.h"

extern char** environ;

namespace {

TEST(CNumbers, AtoiReadsTheLongestPrefix) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0}, {"x", 0}, {"19", 19}, {"  \t\n42abc", 42}, {"+7", 7}, {"-13:4", -13}, {"+-5", 0}, {"- 5", 0},
        {"0009", 9}, {"12.9", 12}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN}, {"000000000000000000000000001", 1}, {"\xD9\xA3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CAtoi(c.text), c.value) << c.text;
}

TEST(CNumbers, AtofReadsTheLongestDecimalPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0}, {"abc", 0.0}, {"6.5", 6.5}, {" -0.5x", -0.5}, {"+2", 2.0}, {".5", 0.5}, {"5.", 5.0},
        {"1e3", 1000.0}, {"1e", 1.0}, {"1e+", 1.0}, {"2.5E-1", 0.25}, {"6,5", 6.0}, {".", 0.0}, {"-", 0.0},
        {"inf", 0.0}, {"nan", 0.0}, {"0x10", 0.0}, {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
        {"1e-999", 0.0}, {"0.000000001e-400", 0.0}, {"123456789e400", DBL_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(CAtof(c.text), c.value) << c.text;
}

TEST(CNumbers, FormatLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatFixed(6.5, 1), "6.5");
    EXPECT_EQ(FormatFixed(5, 1), "5.0");
    EXPECT_EQ(FormatFixed(0.25, 1), "0.2"); // exact halves round to even, as printf does
    EXPECT_EQ(FormatFixed(0.35, 1), "0.3"); // 0.35 is slightly below in binary
    EXPECT_EQ(FormatFixed(-0.04, 1), "-0.0");
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    EXPECT_EQ(FormatFixed(DBL_MAX, 1).size(), 311u);
}

// Runs a program from an argument vector and waits; its exit code, or -1 when it cannot start.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Puts the process under a German locale (decimal comma) for one test, compiling it into a
// temporary folder when the system has not generated it.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            folder_ = std::filesystem::temp_directory_path() / ("model_locale_" + std::to_string(getpid()));
            std::filesystem::create_directories(folder_);
            for (const char* localedef : {"/usr/bin/localedef", "/usr/sbin/localedef"}) {
                if (access(localedef, X_OK) != 0) continue;
                // localedef exits 1 for warnings about the source data; the locale is still usable.
                RunProgram({localedef, "-i", "de_DE", "-f", "UTF-8", (folder_ / "de_DE.UTF-8").string()});
                break;
            }
            setenv("LOCPATH", folder_.c_str(), 1);
            if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
                GTEST_SKIP() << "no de_DE.UTF-8 locale and none could be compiled (localedef and the "
                                "locales package are needed)";
        }
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        if (!folder_.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

private:
    std::string saved_;
    std::filesystem::path folder_;
};

TEST_F(GermanLocale, RecordNumbersIgnoreTheLocale) {
    EXPECT_EQ(std::atof("6.5"), 6.0) << "the locale is in effect for the C library";
    EXPECT_EQ(CAtof("6.5"), 6.5);
    EXPECT_EQ(CAtof("6,5"), 6.0);
    EXPECT_EQ(FormatFixed(6.5, 1), "6.5");

    GameTree tree;
    ASSERT_TRUE(tree.ParseSgf("(;KM[6.5]KM[5]BL[1e2]MN[12])", false));
    const Node& root = *tree.nodes.at(0);
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(static_cast<RealValue*>(root[0]->value.get())->real, 6.5);
    EXPECT_EQ(root[0]->GetDisplayText(), L"6.5");
    EXPECT_EQ(root[1]->GetDisplayText(), L"5.0");
    EXPECT_EQ(root[2]->GetDisplayText(), L"100.0");
    EXPECT_EQ(root[3]->GetDisplayText(), L"12");
}

} // namespace
