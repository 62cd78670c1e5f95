// Texts of the string table and the message boxes, answered through the message-box hook.
#include "core/res_message.h"

#include "frame/services/frame_services.h"
#include "platform/kernel/resources.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "undo_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Loads strings by id, formats insertions into them and shows them through the message functions,
// then checks what reached the message box. The fixtures build on each other: the base one
// supplies the test strings, one adds a scripted paste dialog and one adds real windows with a
// hook that moves the focus. The message functions depend on state that outlives a call, namely
// the suppression flag, the batch callback and the paste-error mode, so the order of calls within
// a test matters.
constexpr uint16_t kThreeArgs = 60001;
constexpr uint16_t kTwentyChars = 60002;
constexpr uint16_t kPercent = 60003;
constexpr uint16_t kLongFormat = 60004;
// Deliberately absent from kStrings, so lookups of it exercise the path for an id without text.
constexpr uint16_t kMissing = 60999;

// Must be defined before kStrings, which stores its c_str() pointer; objects in one source file
// are initialised in order of definition. The 490 leading characters put the insertion near the
// end of the text.
const std::string kLongText = std::string(490, 'x') + " %s";

const win::StringResource kStrings[] = {
    {kThreeArgs, 35, "Task \"%s\" of \"%s\" could not be %s."},
    {kTwentyChars, 20, "Twenty characters!!!"},
    {kPercent, 15, "%d%% done by %s"},
    {kLongFormat, uint16_t(kLongText.size()), kLongText.c_str()},
};
// The 4 is the number of entries in kStrings and has to follow when a string is added or removed.
const win::ResourceModule kModule = {"message_test.rc", kStrings, 4, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class ResMessageTest : public undotest::UndoFixture {
protected:
    win::ScopedResourceModule module_{kModule};
};

// The size counts the terminating null: size 5 leaves four characters, "Twen", and the
// 20-character text is whole only from size 21. Size 1 leaves room for the null alone.
TEST_F(ResMessageTest, LoadResStringCopiesWholeOrCuts)
{
    struct Case {
        uint16_t id;
        int16_t size;
        const char* expected;
    };
    const Case cases[] = {
        {kTwentyChars, 5, "Twen"},
        {kTwentyChars, 20, "Twenty characters!!"},
        {kTwentyChars, 21, "Twenty characters!!!"},
        {kTwentyChars, 1, ""},
        {kMissing, 40, ""},
        {kProductNameId, 80, "Corvelle 6"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filling with a visible character makes the empty-string cases meaningful: a call that
        // wrote nothing would leave '#' in the first byte and fail the comparison.
        std::memset(buffer, '#', sizeof buffer);
        LoadResString(c.id, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << "id " << c.id << " size " << c.size;
    }
    EXPECT_EQ(LoadResText(kTwentyChars), "Twenty characters!!!");
}

TEST_F(ResMessageTest, ErrorBoxWithThreeInsertions)
{
    ShowErrorArgs3(kThreeArgs, "Design", "Plan", "scheduled", 42);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Task \"Design\" of \"Plan\" could not be scheduled.");
    EXPECT_EQ(boxes()[0].caption, "Corvelle 6");
    EXPECT_EQ(boxes()[0].style, kBoxStop);
    EXPECT_EQ(boxes()[0].owner, 42);
}

TEST_F(ResMessageTest, InsertionsBeyondTheArgumentsAreEmptyAndOtherPercentsStay)
{
    // One argument for three insertions: the first %s takes it and the other two become empty,
    // which leaves "" and a bare full stop in the text.
    ShowErrorArg(kThreeArgs, "Design");
    // Only %s is replaced and %% shrinks to %, so %d comes through as typed and "%d%% done by %s"
    // becomes "%d% done by Ann".
    ShowWarningArg(kPercent, "Ann");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Task \"Design\" of \"\" could not be .");
    EXPECT_EQ(boxes()[1].text, "%d% done by Ann");
    EXPECT_EQ(boxes()[1].style, kBoxExclamation);
}

TEST_F(ResMessageTest, AWarningOfAComposedTextShowsItWholeAsAWarning)
{
    // The percent signs show that a composed text is not taken as a format, and the 2000 extra
    // characters show that the limit on formatted messages does not cut it.
    const std::string text = "First note, 100% as it stands %s\n" + std::string(2000, 'n');
    ShowWarningText(text.c_str(), 7);
    ShowWarningText(nullptr);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, text);
    EXPECT_EQ(boxes()[0].style, kBoxExclamation);
    EXPECT_EQ(boxes()[0].owner, 7);
    EXPECT_EQ(boxes()[1].text, "");
}

TEST_F(ResMessageTest, AMissingStringGivesAnEmptyErrorBox)
{
    ShowError(kMissing);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "");
}

TEST_F(ResMessageTest, FormattedTextNeverPassesItsBuffer)
{
    // The full result would be 490 + 1 + 1000 = 1491 characters, more than the buffer holds, so
    // the argument is cut and the last byte is kept for the null.
    const std::string argument(1000, 'a');
    ShowErrorArg(kLongFormat, argument.c_str());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text.size(), kFormattedMessageBytes - 1);
    EXPECT_EQ(boxes()[0].text.substr(0, 491), std::string(490, 'x') + " ");

    char small[8];
    // "abcdef-ghi" needs 11 bytes with its null; 8 bytes keep the first seven characters.
    FormatMessageText(small, sizeof small, "%s-%s", "abcdef", "ghi");
    EXPECT_STREQ(small, "abcdef-");
}

TEST_F(ResMessageTest, SuppressedMessagesHideErrorsWarningsAndQuestionsButNotInformation)
{
    SetMessagesSuppressed(true);
    EXPECT_TRUE(MessagesSuppressed());
    EXPECT_TRUE(MessageBoxesSilenced());
    ShowError(kTwentyChars);
    ShowWarning(kTwentyChars);
    ShowOutOfMemory();
    EXPECT_TRUE(boxes().empty());
    // A question is not shown and answers no button: callers go on only where no chosen
    // button stops them.
    AnswerWith(win::IDNO);
    // The hook is set to answer IDNO, so a result of 0 proves the question never reached it. The
    // same setting gives IDNO once suppression is lifted.
    EXPECT_EQ(AskQuestion(kTwentyChars, win::MB_YESNO), 0);
    EXPECT_EQ(AskQuestionArg(kPercent, "Bob", win::MB_YESNO), 0);
    EXPECT_EQ(AskQuestionText("Sure?", win::MB_OKCANCEL), 0);
    EXPECT_TRUE(boxes().empty());
    ShowInfo(kTwentyChars);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, win::MB_OK | win::MB_ICONINFORMATION);
    SetMessagesSuppressed(false);
    EXPECT_FALSE(MessageBoxesSilenced());
    ShowError(kTwentyChars);
    EXPECT_EQ(AskQuestion(kTwentyChars, win::MB_YESNO), win::IDNO);
    // The information box from before, plus the error and the question shown after suppression
    // ended.
    EXPECT_EQ(boxes().size(), 3u);
}

TEST_F(ResMessageTest, BatchRecordingWithoutPerformingShowsNoErrorsNorQuestions)
{
    GetFrameServices().batchShouldPerform = [] { return false; };
    EXPECT_TRUE(MessageBoxesSilenced());
    ShowError(kTwentyChars);
    ShowWarningArg(kPercent, "Ann");
    AnswerWith(win::IDYES);
    // The caller's stop icon is replaced by the question icon, as the later style check shows,
    // while the buttons and the default-button flag are kept.
    EXPECT_EQ(AskQuestionArg(kPercent, "Bob", win::MB_YESNO | win::MB_ICONSTOP), 0);
    EXPECT_TRUE(boxes().empty());
    GetFrameServices().batchShouldPerform = [] { return true; };
    EXPECT_EQ(AskQuestionArg(kPercent, "Bob", win::MB_YESNO | win::MB_ICONSTOP), win::IDYES);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "%d% done by Bob");
    EXPECT_EQ(boxes()[0].style, win::MB_YESNO | win::MB_ICONQUESTION);
    AskQuestionText("Sure?", win::MB_YESNOCANCEL | win::MB_DEFBUTTON2);
    EXPECT_EQ(boxes()[1].style, win::MB_YESNOCANCEL | win::MB_DEFBUTTON2 | win::MB_ICONQUESTION);
}

// Static because the dialog runner is a free function and cannot reach the fixture. The values
// outlive a test, so the fixture resets the counter and the scripted answers each time.
struct PasteDialogLog {
    static inline int shown = 0;
    static inline bool tick = false;
    static inline int16_t button = win::IDOK;
    static inline std::string text;
    static inline std::string caption;
    static inline win::HWND owner = 0;
};

// Stands in for the real dialog: it records its arguments, reports the tick through suppressLater
// and returns the scripted button.
int16_t FakePasteDialog(win::HWND owner, const char* caption, const char* text, bool& suppressLater)
{
    ++PasteDialogLog::shown;
    PasteDialogLog::owner = owner;
    PasteDialogLog::caption = caption;
    PasteDialogLog::text = text;
    suppressLater = PasteDialogLog::tick;
    return PasteDialogLog::button;
}

class PasteErrorsTest : public ResMessageTest {
protected:
    void SetUp() override
    {
        ResMessageTest::SetUp();
        PasteDialogLog::shown = 0;
        PasteDialogLog::tick = false;
        PasteDialogLog::button = win::IDOK;
        SetPasteErrorDialogRunner(&FakePasteDialog);
    }
};

TEST_F(PasteErrorsTest, ContinueWithSuppressHidesTheRestOfThePaste)
{
    GetFrameServices().mainWindow = 7;
    BeginPasteErrors();
    PasteDialogLog::tick = true;
    ShowError(kTwentyChars);
    EXPECT_EQ(PasteDialogLog::shown, 1);
    EXPECT_EQ(PasteDialogLog::text, "Twenty characters!!!");
    EXPECT_EQ(PasteDialogLog::caption, "Corvelle 6");
    EXPECT_EQ(PasteDialogLog::owner, 7);
    EXPECT_FALSE(PasteStopRequested());
    // The tick from the first dialog now holds: neither the dialog nor an ordinary box appears,
    // for warnings as well as errors.
    ShowError(kTwentyChars);
    ShowWarning(kTwentyChars);
    EXPECT_EQ(PasteDialogLog::shown, 1);
    EXPECT_TRUE(boxes().empty());
    EndPasteErrors();
    // Outside the paste the suppression is gone and errors use the ordinary box again, not the
    // dialog.
    ShowError(kTwentyChars);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(PasteDialogLog::shown, 1);
}

TEST_F(PasteErrorsTest, ContinueWithoutSuppressShowsEachError)
{
    BeginPasteErrors();
    ShowError(kTwentyChars);
    ShowError(kTwentyChars);
    EXPECT_EQ(PasteDialogLog::shown, 2);
    EXPECT_FALSE(PasteStopRequested());
}

TEST_F(PasteErrorsTest, StopIsRequestedUntilTheNextPasteBegins)
{
    BeginPasteErrors();
    PasteDialogLog::button = win::IDCANCEL;
    ShowError(kTwentyChars);
    EXPECT_TRUE(PasteStopRequested());
    // Beginning again without an end in between clears the stop request and stays in paste-error
    // mode.
    BeginPasteErrors();
    EXPECT_FALSE(PasteStopRequested());
    EXPECT_TRUE(InPasteErrorMode());
}

TEST_F(PasteErrorsTest, WithoutADialogAnOkCancelBoxStandsIn)
{
    // With no runner the error goes to an ordinary message box, where Cancel counts as the request
    // to stop.
    SetPasteErrorDialogRunner(nullptr);
    BeginPasteErrors();
    AnswerWith(win::IDCANCEL);
    ShowError(kTwentyChars);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].style, win::MB_OKCANCEL | win::MB_ICONSTOP);
    EXPECT_TRUE(PasteStopRequested());
}

TEST_F(ResMessageTest, OutOfMemoryWarningIsOwnedByTheMainFrame)
{
    // ShowOutOfMemory takes no owner, so the 9 seen on the box can only come from here.
    GetFrameServices().mainWindow = 9;
    ShowOutOfMemory();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].owner, 9);
    EXPECT_EQ(boxes()[0].text, "KW6 is out of memory.\nPlease exit the program.");
}

}  // namespace

namespace {

// Boxes given no owner hand the focus back to the window that had it.
class MessageFocusTest : public ResMessageTest {
protected:
    void SetUp() override
    {
        ResMessageTest::SetUp();
        // The window system must run before the class is registered and the windows are created.
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>());
        win::WNDCLASS windowClass;
        windowClass.lpfnWndProc = win::DefWindowProc;
        windowClass.lpszClassName = "FocusTest";
        ASSERT_NE(win::RegisterClass(&windowClass), 0);
        editor = win::CreateWindow("FocusTest", "Editor", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 10, 10, 200, 100,
                                   0, 0, 0, nullptr);
        other = win::CreateWindow("FocusTest", "Other", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 220, 10, 200, 100,
                                  0, 0, 0, nullptr);
        ASSERT_NE(editor, 0);
        ASSERT_NE(other, 0);
        // The focus starts on editor and the hook moves it to other, so the final focus tells
        // whether it was handed back.
        win::SetFocus(editor);
        // The box takes the focus away while it is shown.
        previous_ = win::SetMessageBoxHook([this](win::HWND, const char*, const char*, win::UINT) {
            win::SetFocus(other);
            return win::IDOK;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture and uses its windows, so it is taken out before the
        // window system stops.
        win::SetMessageBoxHook(previous_);
        win::user::StopWindowSystem();
        ResMessageTest::TearDown();
    }

    win::HWND editor = 0;
    win::HWND other = 0;
    win::MessageBoxHook previous_;
};

TEST_F(MessageFocusTest, OwnerlessBoxesGiveTheFocusBack)
{
    ShowError(kTwentyChars);
    EXPECT_EQ(win::GetFocus(), editor);
    AskQuestion(kTwentyChars, win::MB_YESNO);
    EXPECT_EQ(win::GetFocus(), editor);
    ShowInfo(kTwentyChars);
    EXPECT_EQ(win::GetFocus(), editor);
}

TEST_F(MessageFocusTest, ABoxWithAnOwnerLeavesTheFocusAlone)
{
    // The hook left the focus on other, and with an owner given nothing moves it back.
    ShowError(kTwentyChars, editor);
    EXPECT_EQ(win::GetFocus(), other);
}

}  // namespace
