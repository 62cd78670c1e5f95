// The commands over the tasks the views marked, each run on one project with an outline, a
// baseline, a started task and a delay: what each does to the marked tasks, that every field
// of every task comes back with Undo and goes forward again with Redo (each followed by the
// views' run, which must agree with a schedule from nothing), and which commands clear the
// marks.
#include "task_commands_fixture.h"

#include "core/change_codes.h"

#include <functional>

namespace commandtest {
namespace {

class CommandsUndo : public TaskCommandsFixture {
protected:
    void SetUp() override
    {
        TaskCommandsFixture::SetUp();
        BuildProject();
    }

    // A command run in its own group (the option, indent and summarize entry points open theirs).
    void InGroup(const std::function<void()>& command)
    {
        ASSERT_TRUE(manager().OpenGroup("Command", change_codes::kTaskDataChanged));
        command();
    }

    void RunAndCompare(const char* stage)
    {
        SCOPED_TRACE(stage);
        Recalc();
        EXPECT_TRUE(MatchesScheduleFromNothing());
    }
};

struct CommandCase {
    const char* name;
    std::function<void()> prepare;  // without undo, before the command
    std::function<std::vector<Task*>()> marked;
    std::function<void()> command;
    std::function<bool()> done;  // what the command changed, read after it
    bool marksStay;
};

TEST_F(CommandsUndo, EveryCommandIsUndoneAndRedoneFieldByField)
{
    using enum TaskOptionCommand;
    const auto nothing = [] {};
    const auto option = [this](TaskOptionCommand id) { return [this, id] { RunTaskOptionCommand(Projects(), id); }; };
    const CommandCase cases[] = {
        {"Remove Delays", nothing,
         [this] {
             return std::vector<Task*>{g, f};
         },
         option(RemoveDelays), [this] { return g->delay == 0; }, false},
        {"Set ALAP", nothing,
         [this] {
             return std::vector<Task*>{a, f};
         },
         option(SetAlap), [this] { return f->Is(TaskOption::Alap) && a->Is(TaskOption::Alap); }, false},
        {"Set ASAP", nothing, [this] { return std::vector<Task*>{c}; }, option(SetAsap),
         [this] { return !c->Is(TaskOption::Alap); }, false},
        {"Override Resource Cal", nothing,
         [this] {
             return std::vector<Task*>{b, d};
         },
         option(OverrideResourceCal), [this] { return (b->displayOptions & TaskDisplay::OverrideResCal) != 0; }, false},
        {"Do Not Override Resource Cal", [this] { b->displayOptions |= TaskDisplay::OverrideResCal; },
         [this] { return std::vector<Task*>{b}; }, option(DoNotOverrideResourceCal),
         [this] { return (b->displayOptions & TaskDisplay::OverrideResCal) == 0; }, false},
        {"Use Overtime", nothing, [this] { return std::vector<Task*>{a}; }, option(UseOvertime),
         [this] { return a->overtime == 1; }, false},
        {"Do Not Use Overtime", [this] { a->overtime = 1; }, [this] { return std::vector<Task*>{a}; },
         option(DoNotUseOvertime), [this] { return a->overtime == 0; }, false},
        {"Cannot Split a started task", nothing, [this] { return std::vector<Task*>{d}; }, option(CannotSplit),
         [this] { return (d->displayOptions & TaskDisplay::CanSplit) == 0; }, false},
        {"Can Split", [this] { f->displayOptions &= uint8_t(~TaskDisplay::CanSplit); },
         [this] { return std::vector<Task*>{f}; }, option(CanSplit),
         [this] { return (f->displayOptions & TaskDisplay::CanSplit) != 0; }, false},
        {"Indent", nothing,
         [this] {
             return std::vector<Task*>{d, e};
         },
         [this] { RunIndentCommand(Projects(), true); },
         [this] { return d->wbsNode.level == 2 && e->wbsNode.level == 3; }, false},
        {"Undent", nothing, [this] { return std::vector<Task*>{b}; }, [this] { RunIndentCommand(Projects(), false); },
         [this] { return b->wbsNode.level == 1; }, false},
        {"Summarize", nothing,
         [this] {
             return std::vector<Task*>{a, d};
         },
         [this] { RunSummarizeCommand(Projects(), true); },
         [this] { return a->wbsNode.collapsed == 1 && d->wbsNode.collapsed == 1; }, false},
        {"Unsummarize", [this] { a->wbsNode.collapsed = 1; }, [this] { return std::vector<Task*>{a}; },
         [this] { RunSummarizeCommand(Projects(), false); }, [this] { return a->wbsNode.collapsed == 0; }, false},
        {"Change Time Scale", nothing,
         [this] {
             return std::vector<Task*>{a, b};
         },
         [this] { InGroup([&] { EXPECT_TRUE(Projects().SetDurationTimeScale(3)); }); },
         [this] { return a->durationUnit == 3 && b->durationUnit == 3; }, true},
        {"Save Baseline, selected tasks", nothing,
         [this] {
             return std::vector<Task*>{b, g};
         },
         [this] { InGroup([&] { EXPECT_TRUE(Projects().SetBaselines(true, true, 0)); }); },
         [this] { return b->baseStart >= 0 && g->baseStart >= 0 && c->baseStart < 0; }, false},
        {"Save Baseline, all tasks", nothing, [this] { return std::vector<Task*>{f}; },
         [this] { InGroup([&] { EXPECT_TRUE(Projects().SetBaselines(true, false, 0)); }); },
         [this] { return c->baseStart >= 0 && e->baseStart >= 0; }, false},
        {"Remove Baseline, all tasks", nothing, [this] { return std::vector<Task*>{f}; },
         [this] { InGroup([&] { EXPECT_TRUE(Projects().SetBaselines(false, false, 0)); }); },
         [this] { return a->baseStart < 0 && d->baseFinish < 0; }, false},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same project.
        TearDown();
        SetUp();
        manager().Suspend();
        c.prepare();
        for (Task* task = project_->firstSheet; task; task = task->nextInSheet)
            task->MarkChanged();
        manager().Resume();
        Recalc();
        const std::vector<std::string> before = Fields();
        const std::vector<Task*> marked = c.marked();
        for (Task* task : marked)
            Mark({task});
        c.command();
        EXPECT_TRUE(c.done()) << "the command did not do its work";
        for (Task* task : marked)
            EXPECT_EQ(IsMarked(task), c.marksStay) << task->taskName.Text();
        EXPECT_EQ((project_->markFlags & Project::kHasMarkedTasks) != 0, c.marksStay);
        EXPECT_FALSE(project_->IsSaved());
        RunAndCompare("after the command");
        const std::vector<std::string> after = Fields();
        EXPECT_NE(after, before) << "no field changed";
        manager().Undo();
        RunAndCompare("after Undo");
        EXPECT_EQ(Fields(), before) << FirstDifference(Fields(), before);
        manager().Redo();
        RunAndCompare("after Redo");
        EXPECT_EQ(Fields(), after) << FirstDifference(Fields(), after);
    }
}

// Set ALAP leaves a hammock as it is, and still asks for its run.
TEST_F(CommandsUndo, SetAlapPassesOverAHammockButMarksIt)
{
    manager().Suspend();
    f->SetHammock(true);
    manager().Resume();
    Recalc();
    Mark({f});
    EXPECT_TRUE(RunTaskOptionCommand(Projects(), TaskOptionCommand::SetAlap));
    EXPECT_FALSE(f->Is(TaskOption::Alap));
    // The run that ends the command spent the marks; its step keeps them, so that the run
    // after Undo visits the hammock again.
    EXPECT_FALSE(project_->NeedsSchedule());
    manager().Undo();
    EXPECT_TRUE(f->ScheduleChangedMark());
    EXPECT_TRUE(project_->NeedsSchedule());
}

// In sheet order an indent changes nothing; the marks go and no empty step is left to undo.
TEST_F(CommandsUndo, IndentInSheetOrderChangesNothingAndLeavesNoStep)
{
    project_->orderMode = SheetOrder;
    const int32_t groups = manager().GroupCount();
    const std::vector<std::string> before = Fields();
    Mark({d, e});
    EXPECT_FALSE(RunIndentCommand(Projects(), true));
    EXPECT_EQ(Fields(), before);
    EXPECT_FALSE(IsMarked(d));
    EXPECT_EQ(project_->markFlags & Project::kHasMarkedTasks, 0);
    EXPECT_EQ(manager().GroupCount(), groups);
}

// With no task marked an option command changes nothing and leaves no step.
TEST_F(CommandsUndo, AnOptionCommandWithoutMarksLeavesNoStep)
{
    const int32_t groups = manager().GroupCount();
    EXPECT_FALSE(RunTaskOptionCommand(Projects(), TaskOptionCommand::SetAlap));
    EXPECT_EQ(manager().GroupCount(), groups);
    EXPECT_FALSE(RunTaskOptionCommand(Projects(), TaskOptionCommand(99)));
}

// A command that changes nothing leaves the history as it was: the step undone before it can
// still be redone.
TEST_F(CommandsUndo, ACommandThatChangesNothingKeepsTheRedoStep)
{
    Mark({d});
    ASSERT_TRUE(RunTaskOptionCommand(Projects(), TaskOptionCommand::SetAlap));
    manager().Undo();
    std::string redo;
    ASSERT_TRUE(manager().RedoMenuText(redo));
    const int32_t groups = manager().GroupCount();
    EXPECT_FALSE(RunTaskOptionCommand(Projects(), TaskOptionCommand::SetAlap)) << "no task is marked";
    EXPECT_TRUE(manager().RedoMenuText(redo));
    EXPECT_EQ(manager().GroupCount(), groups);
}

}  // namespace
}  // namespace commandtest
