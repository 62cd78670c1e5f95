// The exit walk, driven as the frame drives it (walk again after a Save As dialog) with
// scripted answers: the questions asked, what is saved, and that nothing unsaved is ever
// dropped without a Discard answer.
#include "files/exit_walk.h"
#include "files/services/files_services.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Plays the exit walk against a scripted set of open files and checks its questions, its saves and
// its result. FakeSubject holds the state that PrepareExit reads and changes, and both kinds of
// prompt take their answers from one queue. DriveExit calls PrepareExit again after naming and
// saving what it reports as nameless, so a test must fill in the state and the answers before that
// one call. A table of cases fixes the exact questions, and a sweep over many combinations checks
// the general rules.
struct FakeProject {
    bool saved = true;
    bool named = true;
};

// Open projects, a table and the setup libraries; the prompts answer from a script (an empty
// script answers 0, a prompt closed without a button).
class FakeSubject : public ExitWalkSubject {
public:
    std::vector<FakeProject> projects;
    bool tableSaved = true;
    bool tableNamed = true;
    bool librariesChanged = false;
    std::deque<int16_t> answers;
    std::vector<int16_t> asked;  // question numbers; 0 for the setup libraries' question
    // The default -2 matches neither the table's -1 nor a project index, so no save fails unless a
    // test asks for it.
    int32_t failingSave = -2;    // project index whose save fails, -1 the table
    int32_t active = -1;
    // Once set it stays set, which lets the sweep tell whether a Discard was answered at any point
    // of the drive.
    bool discarded = false;

    int32_t ProjectCount() const override { return int32_t(projects.size()); }
    bool ProjectSaved(int32_t i) const override { return projects[std::size_t(i)].saved; }
    bool ProjectNeedsName(int32_t i) const override { return !projects[std::size_t(i)].named; }
    bool TableSaved() const override { return tableSaved; }
    bool TableNeedsName() const override { return !tableNamed; }

    // Takes answers from the front, so what is left afterwards shows how many were used. An empty
    // queue is no error: it gives 0 and changes nothing, however often it is called.
    int16_t Next()
    {
        if (answers.empty())
            return 0;
        const int16_t answer = answers.front();
        answers.pop_front();
        if (answer == SavePromptAnswer::Discard)
            discarded = true;
        return answer;
    }
    int16_t AskUnsavedChanges(int16_t number) override
    {
        // The number is recorded before the answer is taken, so a prompt that finds the script
        // empty still appears in the list.
        asked.push_back(number);
        return Next();
    }
    bool SaveTable() override
    {
        // A failing save returns before the flag is touched, so the table still counts as unsaved.
        if (failingSave == -1)
            return false;
        tableSaved = true;
        return true;
    }
    bool SaveProject(int32_t i) override
    {
        // Requires the walk to call MakeActive(i) before it saves project i.
        EXPECT_EQ(active, i) << "a project is saved as the active one";
        if (failingSave == i)
            return false;
        projects[std::size_t(i)].saved = true;
        return true;
    }
    void MakeActive(int32_t i) override { active = i; }
    // Keeps the unnamed projects in their old order and moves them down: {saved, unnamed} becomes
    // {unnamed} at index 0. An index taken before the call is therefore stale after it.
    void CloseNamedProjects() override
    {
        std::vector<FakeProject> kept;
        for (const FakeProject& p : projects) {
            EXPECT_TRUE(p.saved || !p.named) << "only saved projects are closed on the way";
            if (!p.named)
                kept.push_back(p);
        }
        projects = kept;
        active = projects.empty() ? -1 : 0;
    }
    // Unlike AskUnsavedChanges this decides for itself whether to ask: unchanged libraries give
    // Done without using up an answer.
    int16_t AskSetupChanges() override
    {
        if (!librariesChanged)
            return ExitWalkResult::Done;
        asked.push_back(0);
        switch (Next()) {
        case SavePromptAnswer::Save:
            librariesChanged = false;
            return ExitWalkResult::Done;
        // Discard lets the exit go on but leaves librariesChanged set, so AllSaved stays false
        // afterwards.
        case SavePromptAnswer::Discard:
            return ExitWalkResult::Done;
        // Cancel and the 0 of an empty script both end here.
        default:
            return ExitWalkResult::Cancelled;
        }
    }

    bool AllSaved() const
    {
        for (const FakeProject& p : projects) {
            if (!p.saved)
                return false;
        }
        return tableSaved && !librariesChanged;
    }
};

// The frame's close handler: walk, run the Save As dialog the walk asks for (which names and
// saves the active project or the table), and walk again. True when the program may end.
bool DriveExit(FakeSubject& s)
{
    // Each Save As round turns one nameless item into a named and saved one. Three projects and a
    // table need at most four such rounds and a last one, so 20 is reached only by a walk that
    // goes in circles.
    for (int round = 0; round < 20; ++round) {
        switch (PrepareExit(s)) {
        case ExitWalkResult::Done:
            return true;
        case ExitWalkResult::Cancelled:
            return false;
        case ExitWalkResult::ProjectNeedsName: {
            EXPECT_GE(s.active, 0);
            FakeProject& p = s.projects[std::size_t(s.active)];
            EXPECT_FALSE(p.named) << "the project made active is one that needs a name";
            p.named = true;
            p.saved = true;
            break;
        }
        case ExitWalkResult::TableNeedsName:
            s.tableNamed = true;
            s.tableSaved = true;
            break;
        default:
            ADD_FAILURE() << "unexpected answer";
            return false;
        }
    }
    ADD_FAILURE() << "the walk does not settle";
    return false;
}

constexpr int16_t S = SavePromptAnswer::Save;
constexpr int16_t D = SavePromptAnswer::Discard;
constexpr int16_t C = SavePromptAnswer::Cancel;

TEST(ExitWalk, TheQuestionsAndSavesOfEachCase)
{
    const FakeProject saved{true, true};
    const FakeProject unsaved{false, true};
    // The fields are saved and named, in that order, so this project is also unsaved.
    const FakeProject unnamed{false, false};
    // In these rows question 5 is for a named table alone, 3 for a table that was never named, 6
    // for unsaved projects with or without a named unsaved table, and 0 for the setup libraries.
    const struct {
        const char* what;
        std::vector<FakeProject> projects;
        bool tableSaved, tableNamed, libraries;
        std::vector<int16_t> answers;
        bool exits;
        std::vector<int16_t> asked;
        // Tells closing from mere saving: Save on three named projects leaves 0, while a discarded
        // project stays open and leaves 1.
        int projectsLeft;
    } cases[] = {
        {"nothing unsaved asks nothing", {saved, saved}, true, true, false, {}, true, {}, 2},
        {"no project, table unsaved, Save", {}, false, true, false, {S}, true, {5}, 0},
        {"no project, table unsaved, Cancel", {}, false, true, false, {C}, false, {5}, 0},
        {"no project, table never saved, Save names it", {}, false, false, false, {S}, true, {3}, 0},
        {"two unsaved named projects, Save saves them",
         {unsaved, saved, unsaved},
         true,
         true,
         false,
         {S},
         true,
         {6},
         0},
        {"an unsaved project, Discard", {unsaved}, true, true, false, {D}, true, {6}, 1},
        {"an unnamed project, Save runs Save As", {saved, unnamed}, true, true, false, {S}, true, {6}, 2},
        {"table and projects unsaved, Save saves all", {unsaved, saved}, false, true, false, {S}, true, {6}, 0},
        {"table and projects unsaved, Discard asks for the table",
         {unsaved},
         false,
         true,
         false,
         {D, S},
         true,
         {6, 5},
         1},
        {"table unsaved, projects saved", {saved}, false, true, false, {S}, true, {5}, 1},
        {"unnamed table and project, Discard asks for projects",
         {unnamed},
         false,
         false,
         false,
         {D, C},
         false,
         {3, 6},
         1},
        {"unnamed table, named unsaved project", {unsaved}, false, false, false, {S, S}, true, {3, 6}, 0},
        {"only a changed library asks the setup question", {saved}, true, true, true, {C}, false, {0}, 1},
        {"a changed library saved", {}, true, true, true, {S}, true, {0}, 0},
        {"a prompt closed without a button cancels", {unsaved}, true, true, false, {}, false, {6}, 1},
    };
    for (const auto& c : cases) {
        FakeSubject s;
        s.projects = c.projects;
        s.tableSaved = c.tableSaved;
        s.tableNamed = c.tableNamed;
        s.librariesChanged = c.libraries;
        s.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(DriveExit(s), c.exits) << c.what;
        EXPECT_EQ(s.asked, c.asked) << c.what;
        EXPECT_EQ(int(s.projects.size()), c.projectsLeft) << c.what;
        // A leftover answer would mean that the walk asked fewer questions than the row expects.
        EXPECT_TRUE(s.answers.empty()) << c.what << ": every scripted answer was asked for";
    }
}

TEST(ExitWalk, AFailedSaveCancelsTheExitAndClosesNothing)
{
    for (const int32_t failing : {-1, 0, 1}) {
        FakeSubject s;
        // Both projects are named, so a call of CloseNamedProjects would remove them and the count
        // of 2 would not hold.
        s.projects = {{false, true}, {false, true}};
        s.tableSaved = false;
        s.failingSave = failing;
        s.answers = {S};
        EXPECT_FALSE(DriveExit(s)) << failing;
        EXPECT_EQ(s.projects.size(), 2u) << failing;
    }
}

// Every configuration of up to three projects, the table and the libraries, with every
// script of up to four answers: an exit that happens without any Discard answer leaves
// nothing unsaved, a Cancel answer always stops the exit, and the walk always settles.
TEST(ExitWalk, NothingIsDroppedWithoutDiscardAndCancelAlwaysStops)
{
    // The order matters: a base-3 digit of mix picks the entry, 0 for saved, 1 for unsaved, 2 for
    // unnamed.
    const FakeProject kinds[] = {{true, true}, {false, true}, {false, false}};
    std::vector<std::vector<int16_t>> scripts = {{}};
    for (int length = 1; length <= 4; ++length) {
        // The vector grows inside the loop, so its size is fixed first. Only scripts one shorter
        // are extended, which builds each script once: 1 + 3 + 9 + 27 + 81 = 121.
        const std::size_t before = scripts.size();
        for (std::size_t i = 0; i < before; ++i) {
            if (scripts[i].size() != std::size_t(length - 1))
                continue;
            for (const int16_t answer : {S, D, C}) {
                auto longer = scripts[i];
                longer.push_back(answer);
                scripts.push_back(longer);
            }
        }
    }
    int runs = 0;
    for (int count = 0; count <= 3; ++count) {
        for (int mix = 0; mix < 27; ++mix) {
            // Fewer projects need fewer digits, so higher values of mix would only repeat a setup.
            // That leaves 1 + 3 + 9 + 27 = 40 mixes.
            if (count < 3 && mix >= (count == 0 ? 1 : count == 1 ? 3 : 9))
                continue;
            for (int table = 0; table < 3; ++table) {
                for (const bool libraries : {false, true}) {
                    for (const auto& script : scripts) {
                        FakeSubject s;
                        // Reads mix from its lowest digit. With two projects, mix 5 gives 5 % 3 =
                        // 2, an unnamed one, then 5 / 3 = 1, an unsaved named one.
                        for (int p = 0, m = mix; p < count; ++p, m /= 3)
                            s.projects.push_back(kinds[m % 3]);
                        s.tableSaved = table == 0;
                        s.tableNamed = table != 2;
                        s.librariesChanged = libraries;
                        s.answers.assign(script.begin(), script.end());
                        const bool exits = DriveExit(s);
                        // Only answers that were taken count. A Cancel further back in the script
                        // was never given, so it must not be expected to stop the exit.
                        const std::size_t used = script.size() - s.answers.size();
                        bool cancelled = false;
                        for (std::size_t i = 0; i < used; ++i)
                            cancelled = cancelled || script[i] == C;
                        if (exits && !s.discarded) {
                            EXPECT_TRUE(s.AllSaved()) << count << "/" << mix << "/" << table;
                        }
                        if (cancelled) {
                            EXPECT_FALSE(exits) << count << "/" << mix << "/" << table;
                        }
                        ++runs;
                    }
                }
            }
        }
    }
    // Guards the loops themselves: 40 mixes, 3 tables, 2 library states and 121 scripts make 29040
    // runs, and a wrong skip condition could otherwise pass unnoticed.
    EXPECT_GT(runs, 10000);
}

}  // namespace
