// A project with tasks, links and outlines written and read back; every cut-short file and
// every damaged count, level or link is refused and leaves nothing behind.
#include "model/model_test_support.h"

#include "files/services/files_services.h"
#include "model/link.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"

#include <string>
#include <vector>

namespace {

// Saves a sample project to a byte vector, loads it back and compares the two as text, then feeds
// the reader cut or damaged input and expects a null project with an error code. BuildSample fills
// the fixture's project, Written turns it into bytes, ReadProjectRecords builds a second project
// from them, and Free disposes of that one, since the fixture does not own it. Calendars come back
// by name through a replaced file service, FindTestCalendar, which finds the fixture's calendar
// through this global. SetUp must therefore set the pointer and the hook before a test reads
// anything, and TearDown puts both back.
Calendar* nightShift = nullptr;

// Installed as a plain function pointer, so it cannot reach the fixture and goes through
// nightShift instead. A name that matches neither calendar still returns 0, with *calendar left
// null.
Result FindTestCalendar(const char* name, Calendar** calendar)
{
    *calendar = nullptr;
    // The null check lets the function run outside a test's lifetime as well; it then knows the
    // default calendar alone.
    if (nightShift && CalendarNameEquals(*nightShift, name))
        *calendar = nightShift;
    else if (CalendarNameEquals(*DefaultCalendarCell(), name))
        *calendar = DefaultCalendarCell();
    return 0;
}

class ProjectFileTest : public modeltest::ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        night_.MakeAllPeriod();
        // Points into the fixture object, so it must not outlive the test; TearDown clears it.
        nightShift = &night_;
        GetFilesServices().findOrCreateCalendar = FindTestCalendar;
    }
    void TearDown() override
    {
        // A default-constructed FilesServices supplies the standard hook, so nothing has to be
        // saved in SetUp and later tests do not inherit the test lookup.
        GetFilesServices().findOrCreateCalendar = FilesServices{}.findOrCreateCalendar;
        nightShift = nullptr;
        ModelFixture::TearDown();
    }

    // Five tasks in two outline levels, links of the three types with a lag, a lead, a
    // calendar and a text, and project fields away from their defaults.
    void BuildSample()
    {
        Task* a = AddTask("Survey", 480);
        Task* b = AddTask("Excavate", 960);
        Task* c = AddTask("Footings", 480);
        Task* d = AddTask("Walls", 1440);
        Task* e = AddTask("Roof", 480);
        // Indenting Excavate puts it under Survey in the WBS outline. The OBS outline gets a
        // different shape below, so a reader that mixed up the two would show in the description.
        project_->wbsOutline.Indent(&b->wbsNode);
        project_->wbsOutline.Indent(&c->wbsNode);
        project_->wbsOutline.Indent(&c->wbsNode);
        project_->obsOutline.Indent(&e->obsNode);
        project_->wbsOutline.SetCollapsed(&a->wbsNode, 1);
        ASSERT_EQ(project_->AddLink(a, b, FinishToStart), 0);
        ASSERT_EQ(project_->AddLink(b, c, StartToStart), 0);
        ASSERT_EQ(project_->AddLink(e, d, FinishToFinish), 0) << "reorders the number list";
        ASSERT_EQ(project_->AddLink(c, d, FinishToStart), 0);
        // Footings has a single predecessor at this point, Excavate, so this is the start-to-start
        // link.
        Link* lag = c->FirstPredecessor();
        lag->lag = 240;
        lag->calendar = &night_;
        lag->text = "crew rest";
        lag->flags = 1;
        d->FirstPredecessor()->lag = -60;
        project_->projectName = "Harbour wall";
        project_->manager = "R. Quay";
        project_->texts[2] = "third";
        project_->overviewNames[0] = "Phase";
        project_->readOnlyPassword = "tide";
        project_->priority = 700;
        project_->pertOn = 1;
        project_->pertWeights[2] = 3;
        project_->sortKeys[1] = SortKey{4, 0};
        project_->orderMode = ObsOrder;
        project_->asOfDate = MakeDateTime(2026, 2, 2, 8, 0);
        project_->calendar = &night_;
        project_->highestTaskNumber = 77;
    }

    // Returns a copy of the bytes, so callers can cut or alter them freely. The check is an EXPECT
    // because ASSERT macros need a function returning void.
    std::vector<uint8_t> Written()
    {
        MemoryRecordStream stream;
        EXPECT_EQ(WriteProjectRecords(stream, *project_), 0);
        return stream.Bytes();
    }

    // Flattens a project into one string so that two projects can be compared with a single
    // EXPECT_EQ and a mismatch is readable. Tasks and calendars appear by name, because the loaded
    // project has its own task objects at other addresses. A field that is not printed here is not
    // compared, so a newly stored field needs a place in this text.
    static std::string Describe(const Project& p)
    {
        std::string text = std::string(p.projectName.Text()) + "|" + p.manager.Text() + "|" + p.projectId.Text() + "|" +
                           p.texts[2].Text() + "|" + p.overviewNames[0].Text() + "|" + p.readOnlyPassword.Text() + "|" +
                           std::to_string(p.priority) + "|" + std::to_string(p.pertOn) +
                           std::to_string(p.pertWeights[0]) + std::to_string(p.pertWeights[1]) +
                           std::to_string(p.pertWeights[2]) + "|" + std::to_string(p.sortKeys[1].field) +
                           std::to_string(p.sortKeys[1].ascending) + "|" + std::to_string(p.orderMode) + "|" +
                           std::to_string(p.asOfDate) + "|" + std::to_string(p.startDate) + "|" +
                           std::to_string(p.taskCount) + "|" + std::to_string(p.highestTaskNumber) + "|" +
                           std::to_string(p.projectFlags) + "|" + (p.calendar ? p.calendar->Name() : "-") + "\n";
        text += "sheet:";
        for (const Task* t = p.firstSheet; t; t = t->nextInSheet) {
            text += std::string(" ") + t->taskName.Text() + "#" + std::to_string(t->taskNumber);
            // Each predecessor adds name, type, lag, flags, calendar and text. The link into
            // Footings starts with "<Excavate/" and ends with "/240/1/Night shift/crew rest"; a
            // link without a calendar shows "-".
            for (const Link* l = t->FirstPredecessor(); l; l = l->NextLink()) {
                text += std::string("<") + l->predecessor->taskName.Text() + "/" + std::to_string(l->type) + "/" +
                        std::to_string(l->lag) + "/" + std::to_string(l->flags) + "/" +
                        (l->calendar ? l->calendar->Name() : "-") + "/" + l->text.Text();
            }
        }
        text += "\nnumber:";
        for (const NumberListNode* n = p.firstNumber; n; n = n->next)
            text += std::string(" ") + n->task->taskName.Text();
        // The list end is a pointer of its own, which the forward walk above would not show to be
        // wrong, so it is printed separately. The outlines' tails below get the same treatment.
        text += " last " + std::string(p.lastNumber ? p.lastNumber->task->taskName.Text() : "-");
        for (const OutlineList* outline :
             {static_cast<const OutlineList*>(&p.wbsOutline), static_cast<const OutlineList*>(&p.obsOutline)}) {
            text += "\noutline:";
            for (const OutlineNode* n = outline->head; n; n = n->next) {
                // The nodes are embedded in the tasks, and RecordOf leads from a node back to its
                // task. Excavate under Survey reads "Excavate2^Survey", and a collapsed node gets
                // a "+".
                text += std::string(" ") + RecordOf<Task>(n)->taskName.Text() + std::to_string(n->level) +
                        (n->parent ? std::string("^") + RecordOf<Task>(n->parent)->taskName.Text() : "") +
                        (n->collapsed ? "+" : "");
            }
            text += " tail " + std::string(outline->tail ? RecordOf<Task>(outline->tail)->taskName.Text() : "-");
        }
        return text;
    }

    // Deletes the tasks along the sheet order and then the project. Null is accepted, so the
    // refusal tests can pass whatever the reader returned and do not leak if a project comes back
    // unexpectedly.
    static void Free(Project* p)
    {
        if (!p)
            return;
        Task* t = p->firstSheet;
        while (t) {
            // Read before the delete, since the pointer to the next task lives in the task being
            // freed.
            Task* next = t->nextInSheet;
            delete t;
            t = next;
        }
        delete p;
    }

    Calendar night_{"Night shift"};
};

TEST_F(ProjectFileTest, WrittenAndReadBackEqual)
{
    BuildSample();
    const std::string before = Describe(*project_);
    MemoryRecordStream stream(Written());
    // Starts at a value that is not success, so the check for 0 proves that the reader set it.
    uint16_t result = 99;
    Project* loaded = ReadProjectRecords(stream, result);
    ASSERT_EQ(result, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Describe(*loaded), before);
    EXPECT_EQ(stream.Position(), stream.Bytes().size()) << "every byte consumed";
    // The back pointer to the project is not part of Describe and needs its own check; a task
    // still pointing elsewhere would otherwise pass unnoticed.
    for (const Task* t = loaded->firstSheet; t; t = t->nextInSheet)
        EXPECT_EQ(t->project, loaded);
    Free(loaded);
}

TEST_F(ProjectFileTest, EmptyProjectWritesNoListEnds)
{
    const std::vector<uint8_t> bytes = Written();
    // Tag, record ... the six record numbers, then the end tag.
    ASSERT_GE(bytes.size(), 14u);
    // Covers the 12 bytes before the closing tag: six numbers of two bytes, each 0xFFFF when there
    // is no record to name. With 14 bytes the loop would run from 1 to 12. The size check above
    // also keeps the unsigned subtraction from wrapping.
    for (std::size_t i = bytes.size() - 13; i < bytes.size() - 1; ++i)
        EXPECT_EQ(bytes[i], 0xFF) << "byte " << i;
    MemoryRecordStream stream(bytes);
    uint16_t result = 99;
    Project* loaded = ReadProjectRecords(stream, result);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->firstSheet, nullptr);
    EXPECT_EQ(loaded->firstNumber, nullptr);
    EXPECT_EQ(loaded->wbsOutline.head, nullptr);
    EXPECT_EQ(loaded->obsOutline.tail, nullptr);
    Free(loaded);
}

TEST_F(ProjectFileTest, EveryTruncationIsRefusedAndKeepsNothing)
{
    BuildSample();
    const std::vector<uint8_t> bytes = Written();
    // Runs from an empty stream up to one byte short of the whole; the full length is left out
    // because it loads. A cut just between two records must fail too, as the end tag is then
    // absent.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        MemoryRecordStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size)));
        uint16_t result = 0;
        Project* loaded = ReadProjectRecords(stream, result);
        EXPECT_EQ(loaded, nullptr) << "cut at " << size;
        EXPECT_EQ(result, RecordError::BadRecord) << "cut at " << size;
        Free(loaded);
    }
}

// Damage made in the model before writing, so that each case shows one fault.
TEST_F(ProjectFileTest, DamagedCountsLevelsAndLinksAreFormatErrors)
{
    struct Case {
        const char* what;
        void (*damage)(Project& p);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. The
    // damaged model is still written as complete records, which is why the expected code is
    // kFileFormatError and not the BadRecord of a cut file.
    const Case cases[] = {
        {"task count", [](Project& p) { p.taskCount = int16_t(p.taskCount + 1); }},
        {"first level", [](Project& p) { p.firstSheet->wbsNode.level = 2; }},
        {"level jump", [](Project& p) { p.firstSheet->nextInSheet->nextInSheet->obsNode.level = 3; }},
        {"parent", [](Project& p) { p.firstSheet->nextInSheet->wbsNode.parent = nullptr; }},
        {"link loop",
         [](Project& p) {
             Link* back = new Link();
             back->predecessor = p.lastSheet;
             p.firstSheet->predecessors.InsertAfterNoUndo(nullptr, &back->node);
         }},
        {"self link",
         [](Project& p) {
             Link* self = new Link();
             self->predecessor = p.firstSheet;
             p.firstSheet->predecessors.InsertAfterNoUndo(nullptr, &self->node);
         }},
        {"number list end", [](Project& p) { p.lastNumber = p.lastNumber->prev; }},
        {"same link twice",
         [](Project& p) {
             // Excavate is linked from Survey already; a second link of another type.
             Task* excavate = p.firstSheet->nextInSheet;
             // The existing link is finish-to-start and this one start-to-start, so the refusal
             // has to rest on the pair of tasks, not on an equal type.
             Link* again = new Link();
             again->predecessor = p.firstSheet;
             again->type = StartToStart;
             excavate->predecessors.InsertAfterNoUndo(excavate->predecessors.Head(), &again->node);
         }},
    };
    for (const Case& c : cases) {
        BuildSample();
        c.damage(*project_);
        MemoryRecordStream stream(Written());
        uint16_t result = 0;
        Project* loaded = ReadProjectRecords(stream, result);
        EXPECT_EQ(loaded, nullptr) << c.what;
        EXPECT_EQ(result, kFileFormatError) << c.what;
        Free(loaded);
        // A fresh project for the next case; the damaged one goes with its tasks.
        manager().Clear();
        // The next BuildSample adds its five tasks to this same project, so its lists have to
        // start out empty again.
        testsupport::EmptyProjectOrders(*project_);
    }
}

TEST_F(ProjectFileTest, TaskWithManyPredecessorsReadsBackInOrder)
{
    // The last task is linked from every other, the links stored in a shuffled order.
    constexpr int kTasks = 3000;
    std::vector<Task*> tasks;
    for (int i = 0; i < kTasks; ++i)
        tasks.push_back(AddTask(("T" + std::to_string(i)).c_str(), 60));
    Task* last = tasks.back();
    // The step of 7 shares no factor with 2999, so the index takes each value from 0 to 2998
    // exactly once: 0, 7, 14 ... 2996, then 4, 11 and so on. No pair is linked twice, and the
    // stored order differs from the task order.
    for (int i = 0; i + 1 < kTasks; ++i)
        ASSERT_EQ(project_->AddLink(tasks[std::size_t((i * 7) % (kTasks - 1))], last, FinishToStart), 0) << i;
    // Taken from the list as AddLink left it, so the test demands the same order back without
    // assuming where AddLink inserts.
    std::vector<std::string> before;
    for (const Link* l = last->FirstPredecessor(); l; l = l->NextLink())
        before.push_back(l->predecessor->taskName.Text());
    ASSERT_EQ(before.size(), std::size_t(kTasks - 1));

    MemoryRecordStream stream(Written());
    uint16_t result = 99;
    Project* loaded = ReadProjectRecords(stream, result);
    ASSERT_EQ(result, 0);
    ASSERT_NE(loaded, nullptr);
    std::vector<std::string> after;
    for (const Link* l = loaded->lastSheet->FirstPredecessor(); l; l = l->NextLink()) {
        EXPECT_EQ(l->successor, loaded->lastSheet);
        after.push_back(l->predecessor->taskName.Text());
    }
    EXPECT_EQ(after, before);
    Free(loaded);
}

TEST_F(ProjectFileTest, DamagedTagsAreFormatErrors)
{
    BuildSample();
    const std::vector<uint8_t> good = Written();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> unknownTag = good;
    // The last byte is the end tag, so the records before it stay intact and the reader meets the
    // bad tag after loading them.
    unknownTag.back() = 7;
    std::vector<uint8_t> wrongFirst = good;
    wrongFirst[0] = ProjectTag::TaskRecord;
    // A link record straight after the project record, before any task.
    Project alone;
    MemoryRecordStream head;
    ASSERT_EQ(head.WriteExact("\x02", 1), true);
    ASSERT_EQ(alone.WriteRecord(head), 0);
    std::vector<uint8_t> linkFirst = head.Bytes();
    // WriteRecord yields a record's body without its tag, so the tag is pushed by hand. The end
    // tag is added as well, which leaves the position of the link record as the fault.
    linkFirst.push_back(ProjectTag::LinkRecord);
    Link link;
    MemoryRecordStream body;
    ASSERT_EQ(link.WriteRecord(body), 0);
    linkFirst.insert(linkFirst.end(), body.Bytes().begin(), body.Bytes().end());
    linkFirst.push_back(ProjectTag::End);
    const Case cases[] = {
        {"unknown tag", unknownTag}, {"no project record first", wrongFirst}, {"link before any task", linkFirst}};
    for (const Case& c : cases) {
        MemoryRecordStream stream(c.bytes);
        uint16_t result = 0;
        Project* loaded = ReadProjectRecords(stream, result);
        EXPECT_EQ(loaded, nullptr) << c.what;
        EXPECT_EQ(result, kFileFormatError) << c.what;
        Free(loaded);
    }
}

TEST_F(ProjectFileTest, LinkRecordKeepsLagTypeSelectionCalendarAndText)
{
    Task* a = AddTask("A");
    Task* b = AddTask("B");
    ASSERT_EQ(project_->AddLink(a, b, FinishToFinish), 0);
    Link* link = b->FirstPredecessor();
    link->lag = -480;
    link->flags = 1;
    link->calendar = &night_;
    link->text = "lead";
    // The record names its predecessor by this ordinal, and ResolvePredecessor looks it up in the
    // task array: 0 selects tasks[0], which is a.
    a->fileOrdinal = 0;
    MemoryRecordStream stream;
    ASSERT_EQ(link->WriteRecord(stream), 0);
    Link read;
    ASSERT_EQ(read.ReadRecord(stream), 0);
    Task* tasks[] = {a, b};
    // False means that the predecessor was found. It is a separate step after ReadRecord, because
    // the record holds a number and the tasks are needed to turn it into a pointer.
    EXPECT_FALSE(read.ResolvePredecessor(tasks, 2));
    EXPECT_EQ(read.lag, -480);
    EXPECT_EQ(read.type, FinishToFinish);
    EXPECT_EQ(read.flags, 1);
    // The same object comes back, not an equal copy, because the name is looked up through
    // FindTestCalendar.
    EXPECT_EQ(read.calendar, &night_);
    EXPECT_STREQ(read.text.Text(), "lead");
    EXPECT_EQ(read.predecessor, a);

    // An unknown relation type in the stored block is refused and changes nothing.
    std::vector<uint8_t> bytes = stream.Bytes();
    bytes[4] = 3;
    MemoryRecordStream damaged(bytes);
    Link untouched;
    // The stored lag is -480, so a reader that filled in fields before checking the type would
    // overwrite this 5.
    untouched.lag = 5;
    EXPECT_EQ(untouched.ReadRecord(damaged), RecordError::BadRecord);
    EXPECT_EQ(untouched.lag, 5);
    EXPECT_EQ(untouched.type, FinishToStart);
}

}  // namespace
