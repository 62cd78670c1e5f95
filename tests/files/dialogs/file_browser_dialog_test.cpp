// The file browser on a real directory tree: the drives (with their volume labels where they
// are shown), the indented directory list, the files of the pattern, moving into a directory
// and to the root, and typed paths as a table of cases, with the current directory after each.
#include "file_dialog_world.h"

#include "core/drive_helpers.h"
#include "core/string.h"
#include "files/dialogs/file_browser_dialog.h"
#include "files/directory_walker.h"
#include "platform/kernel/dos_drives.h"

#include <filesystem>

namespace {

using namespace filedialogtest;

constexpr FileBrowserControls kControls = {6214, 6217, 6218, 6219};
constexpr uint16_t kSaveFileList = 6216;

// A browser on the Open/Save dialog's resource with its single-selection file list.
class TestBrowser final : public FileBrowserDialog {
public:
    // The lists are filled here and not by a dialog procedure, so the current directory must be
    // set before a browser is constructed. The file list comes last because it is filled from the
    // search path, which joins the drive and the pattern, as in "C:*.kwp".
    explicit TestBrowser(::Window* owner)
        : FileBrowserDialog(owner, 6210, kControls, "*.kwp"), files_(this, kSaveFileList)
    {
        ComputePaths();
        FillDrives();
        RefreshDirectoryList();
        FillFileList(files_, FileSearchPath());
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i < files_.GetCount(); ++i)
            names.push_back(files_.GetString(i));
        return names;
    }
    std::vector<std::string> ListTexts()
    {
        std::vector<std::string> texts;
        for (int16_t i = 0; i < DirectoryList().GetCount(); ++i)
            texts.push_back(DirectoryList().GetString(i));
        return texts;
    }
    ListBox files_;
};

class FileBrowserTest : public FileDialogsTest {
protected:
    void SetUp() override
    {
        FileDialogsTest::SetUp();
        // The names mix upper and lower case, so a sort that puts capitals first would show:
        // "Beta" has to come after "archive" and "B.KWP" after "a.kwp". The dot entries and the
        // two files outside the pattern must stay out of the lists.
        for (const char* dir : {"PLANS/2024", "PLANS/archive", "PLANS/Beta", "PLANS/.secret"})
            std::filesystem::create_directories(temp.Path() / dir);
        for (const char* file : {"PLANS/a.kwp", "PLANS/B.KWP", "PLANS/c.txt", "PLANS/noext", "PLANS/.dot.kwp"})
            temp.Write(file, "x");
        plans = Dos(temp.Path() / "PLANS");
        ASSERT_TRUE(ChangeDirectory(String("C:"), String(plans.c_str())));
    }
    void TearDown() override
    {
        // Drives mapped by a test outlive its fixture, so D: and R: are dropped here before the
        // next test lists the drives.
        win::ResetDrives();
        FileDialogsTest::TearDown();
    }
    // The host root is seen as drive C:, so "/tmp/x/PLANS" becomes "C:\tmp\x\PLANS".
    static std::string Dos(const std::filesystem::path& host)
    {
        std::string path = "C:" + host.string();
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    // Runs the browser with the steps, then closes it.
    void Browse(const std::function<void(TestBrowser&)>& steps)
    {
        TestBrowser browser(frame.get());
        UserScript script;
        script.Then([&] {
            steps(browser);
            browser.EndDlg(0);
        });
        script.Start();
        browser.Show();
        EXPECT_TRUE(script.Finished());
    }

    std::string plans;
};

TEST_F(FileBrowserTest, ItOpensOnTheCurrentDirectoryWithItsFilesAndSubdirectories)
{
    ASSERT_TRUE(win::MapDrive('D', (temp.Path() / "PLANS").string(), false, false, false, "WORK"));
    ASSERT_TRUE(win::MapDrive('R', (temp.Path() / "PLANS").string(), true, false, false, "STICK"));
    Browse([&](TestBrowser& b) {
        EXPECT_EQ(b.CurrentDirectoryPath(), plans);
        EXPECT_EQ(b.CurrentDrive(), "C:");
        EXPECT_EQ(b.FileSearchPath(), "C:*.kwp");
        EXPECT_EQ(b.Files(), (std::vector<std::string>{"a.kwp", "B.KWP"})) << "dot-files are hidden";
        const std::vector<std::string> texts = b.ListTexts();
        // One backslash stands for one level below the drive. For "C:\tmp\x\PLANS" the depth is 3,
        // so the subdirectories of PLANS are indented by 2 * 3 + 2 = 8 spaces.
        const std::size_t depth = std::size_t(std::count(plans.begin(), plans.end(), '\\'));
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[0], "C:");
        // The subdirectories are the last three rows, after the drive and the chain of parents.
        // The size check above keeps this iterator arithmetic inside the vector.
        const std::vector<std::string> below(texts.end() - 3, texts.end());
        const std::string indent(2 * depth + 2, ' ');
        EXPECT_EQ(below, (std::vector<std::string>{indent + "2024", indent + "archive", indent + "Beta"}));
        EXPECT_EQ(TextOf(6217), DirectoryLabelText(plans));
        std::vector<std::string> drives;
        for (int16_t i = 0; i < b.Drives().GetCount(); ++i)
            drives.push_back(b.Drives().GetString(i));
        EXPECT_NE(std::find(drives.begin(), drives.end(), "D:[WORK]"), drives.end());
        EXPECT_NE(std::find(drives.begin(), drives.end(), "R:"), drives.end()) << "removable: no label";
        // Two characters are compared because a volume label may follow the drive.
        EXPECT_EQ(b.Drives().GetString(b.Drives().GetSelection()).substr(0, 2), "C:");
        SaveScreen("file_browser_dialog.png");
    });
}

TEST_F(FileBrowserTest, TheFirstDirectoryEntryLeadsToTheRoot)
{
    Browse([&](TestBrowser& b) {
        // Row 0 is the drive itself, "C:", as the test above shows.
        b.DirectoryList().ChangeSelection(0);
        b.EnterSelectedDirectory();
        EXPECT_EQ(b.CurrentDirectoryPath(), "C:\\");
    });
    // GetCurrentDirectory gives the path without its drive, hence a lone backslash for the root;
    // the typed-path test puts "C:" in front before it compares.
    String directory;
    ASSERT_TRUE(GetCurrentDirectory(String("C:"), directory));
    EXPECT_STREQ(directory.Text(), "\\") << "the move stays after the dialog closed";
}

TEST_F(FileBrowserTest, TypedPathsMoveAndFillTheNameAsTheirKindSays)
{
    const std::string parent = Dos(temp.Path());
    const struct {
        std::string typed;
        bool accepted;
        std::string directory;  // afterwards
        std::string name;       // in the name edit; "" when unchanged
        std::string message;
    } cases[] = {
        {"*.TXT", true, plans, "*.TXT", ""},
        {"2024", true, plans + "\\2024", "*.kwp", ""},
        {plans + "\\X.KWP", true, plans, "X.KWP", ""},
        {"NOWHERE\\A.KWP", false, plans, "", "Please verify. That directory does not exist!"},
        {"Q:\\A.KWP", false, plans, "", "Please verify. That drive does not exist!"},
        {"..", true, parent, "*.kwp", ""},
        {"beta", true, plans + "\\Beta", "*.kwp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A case may leave the current directory elsewhere, and the relative ones depend on it:
        // after "2024", a ".." would end in PLANS and not in its parent.
        ASSERT_TRUE(ChangeDirectory(String("C:"), String(plans.c_str())));
        boxes.clear();
        Browse([&](TestBrowser& b) {
            // A marker that no case types. It is still in the edit when the path was refused,
            // while an accepted path replaces it with the typed name or the pattern.
            b.SetNameText("before");
            EXPECT_EQ(b.ApplyTypedPath(c.typed, nullptr), c.accepted);
            String now;
            ASSERT_TRUE(GetCurrentDirectory(String("C:"), now));
            EXPECT_EQ("C:" + std::string(now.Text()), c.directory);
            EXPECT_EQ(b.NameEdit().GetText(), c.name.empty() ? "before" : c.name);
            if (c.accepted) {
                EXPECT_EQ(b.CurrentDirectoryPath(), c.directory);
            }
        });
        // With no message given, the comparison demands an empty list, so an accepted path must
        // not raise a box.
        EXPECT_EQ(boxes, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

}  // namespace
