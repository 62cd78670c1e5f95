/*
 * Decides whether the program may exit while the table or projects have unsaved changes. Walk
 * scans the projects once, then Decide picks the first question and hands over what Save and
 * Discard lead to, which may be a second question. A failed save or any other answer cancels, and
 * choosing Save for something without a name ends the walk with a code that tells the caller so.
 * Only a walk that ends in going on reaches the question about setup changes.
 */
#include "files/exit_walk.h"

#include "files/services/files_services.h"

namespace {

constexpr int16_t kGoOn = ExitWalkResult::Done;
constexpr int16_t kCancel = ExitWalkResult::Cancelled;

class Walk {
public:
    explicit Walk(ExitWalkSubject& subject) : s_(subject)
    {
        for (int32_t i = 0; i < s_.ProjectCount(); ++i) {
            if (!s_.ProjectSaved(i))
                anyUnsaved_ = true;
            if (s_.ProjectNeedsName(i) && firstNeedingName_ < 0)
                firstNeedingName_ = i;
        }
    }

    int16_t Decide()
    {
        const bool anyOpen = s_.ProjectCount() > 0;
        const bool tableUnsaved = !s_.TableSaved();
        const bool tableNeedsName = s_.TableNeedsName();
        const bool anyNeedsName = firstNeedingName_ >= 0;

        if (!anyOpen) {
            if (!tableUnsaved)
                return kGoOn;
            return tableNeedsName ? AskTableNeverSaved([] { return kGoOn; }) : AskTable();
        }
        if (!tableUnsaved) {
            if (!anyUnsaved_)
                return kGoOn;
            return AskProjects([this, anyNeedsName] { return anyNeedsName ? NameFirstProject() : SaveProjects(false); },
                               [] { return kGoOn; });
        }
        // In this branch Save on the projects writes nothing and ends the walk, as a name is
        // needed first.
        if (anyNeedsName) {
            if (!tableNeedsName)
                return AskProjects([this] { return NameFirstProject(); }, [this] { return AskTable(); });
            return AskTableNeverSaved(
                [this] { return AskProjects([this] { return NameFirstProject(); }, [] { return kGoOn; }); });
        }
        if (!tableNeedsName) {
            if (!anyUnsaved_)
                return AskTable();
            // Save covers the table too: it is saved first, and if that fails no project is
            // touched. Discard covers only the projects, so the table then gets its own question.
            return AskProjects([this] { return s_.SaveTable() ? SaveProjects(true) : kCancel; },
                               [this] { return AskTable(); });
        }
        return AskTableNeverSaved([this] {
            if (!anyUnsaved_)
                return kGoOn;
            return AskProjects([this] { return SaveProjects(true); }, [] { return kGoOn; });
        });
    }

private:
    // Save goes on as onSave says, Discard as onDiscard says; anything else cancels.
    template <typename OnSave, typename OnDiscard>
    int16_t Ask(int16_t number, OnSave onSave, OnDiscard onDiscard)
    {
        // The callbacks run only after the answer, so a nested question appears only when its
        // branch is taken.
        switch (s_.AskUnsavedChanges(number)) {
        case SavePromptAnswer::Save:
            return onSave();
        case SavePromptAnswer::Discard:
            return onDiscard();
        default:
            return kCancel;
        }
    }

    // The named table is unsaved: save it or discard its changes.
    int16_t AskTable()
    {
        return Ask(
            ExitQuestion::TableUnsaved, [this] { return s_.SaveTable() ? kGoOn : kCancel; }, [] { return kGoOn; });
    }

    // The table was never saved: Save hands it to the Save As dialog.
    template <typename OnDiscard>
    int16_t AskTableNeverSaved(OnDiscard onDiscard)
    {
        return Ask(
            ExitQuestion::TableNeverSaved, [] { return ExitWalkResult::TableNeedsName; }, onDiscard);
    }

    template <typename OnSave, typename OnDiscard>
    int16_t AskProjects(OnSave onSave, OnDiscard onDiscard)
    {
        return Ask(ExitQuestion::ProjectsUnsaved, onSave, onDiscard);
    }

    // Needs firstNeedingName_ to be 0 or more; Decide checks anyNeedsName before leading here.
    int16_t NameFirstProject()
    {
        s_.MakeActive(firstNeedingName_);
        return ExitWalkResult::ProjectNeedsName;
    }

    // Saves the unsaved projects (all of them with all set) in list order, stopping at the
    // first failure, then closes the named ones.
    int16_t SaveProjects(bool all)
    {
        for (int32_t i = 0; i < s_.ProjectCount(); ++i) {
            if (!all && s_.ProjectSaved(i))
                continue;
            s_.MakeActive(i);
            // Projects saved before a failure stay saved, but none is closed.
            if (!s_.SaveProject(i))
                return kCancel;
        }
        // Closing waits until the loop is done, because it could shift the indexes the loop goes
        // by.
        s_.CloseNamedProjects();
        return kGoOn;
    }

    ExitWalkSubject& s_;
    bool anyUnsaved_ = false;
    int32_t firstNeedingName_ = -1;
};

}  // namespace

// Builds a new Walk on each call, so a call made after the table or a project got its name judges
// the new state.
int16_t PrepareExit(ExitWalkSubject& subject)
{
    const int16_t answer = Walk(subject).Decide();
    return answer == kGoOn ? subject.AskSetupChanges() : answer;
}
