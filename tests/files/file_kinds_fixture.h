// The file kinds on real files: the application-wide kinds made over the setup-file flags, a
// calendar library, and small stream libraries (a list of lines in a file of their own) standing
// for the filter, graph, formula and batch libraries.
#pragma once

#include "calendar/calendar_library.h"
#include "core/disk_file.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/library_file_kinds.h"
#include "files/services/file_kind_services.h"
#include "files/setup_file_flags.h"
#include "files_fixture.h"

#include <string>
#include <vector>

namespace filestest {

// A library of text lines: "LINES n", then the lines. A file that does not begin so, or ends
// before its last line, fails to read, and the lines read up to there stay.
class LineLibrary : public StreamLibrary {
public:
    explicit LineLibrary(std::vector<std::string> builtIn = {}) : builtIn_(std::move(builtIn)), lines(builtIn_) {}

    bool Read(DiskFile& file) override
    {
        ++reads;
        std::string text;
        char chunk[256];
        for (;;) {
            uint32_t done = 0;
            if (file.Read(chunk, sizeof chunk, done) != 0)
                return false;
            if (done == 0)
                break;
            text.append(chunk, done);
        }
        std::vector<std::string> read;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            read.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        if (read.empty() || read[0].rfind("LINES ", 0) != 0)
            return false;
        const std::size_t count = std::size_t(std::atoi(read[0].c_str() + 6));
        for (std::size_t i = 1; i < read.size() && i <= count; ++i)
            lines.push_back(read[i]);
        return read.size() == count + 1;
    }
    bool Write(DiskFile& file) override
    {
        std::string text = "LINES " + std::to_string(lines.size()) + "\n";
        for (const std::string& line : lines)
            text += line + "\n";
        return file.WriteExact(text.data(), uint32_t(text.size()));
    }
    void Reset() override
    {
        ++resets;
        lines = builtIn_;
    }
    void Empty() override
    {
        ++empties;
        lines.clear();
    }
    void BeforeOpen() override { ++beforeOpens; }
    void AfterRead() override { ++afterReads; }

    std::vector<std::string> builtIn_;
    std::vector<std::string> lines;
    int reads = 0;
    int resets = 0;
    int empties = 0;
    int beforeOpens = 0;
    int afterReads = 0;
};

// The opens a batch recorded.
struct RecordedOpen {
    std::string name;
    uint8_t mode;
    int16_t kindNumber;
    uint16_t titleId;
};

class FileKindsFixture : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        RegisterSetupFileFlags(&flags);
        calendars.Append(std::make_unique<Calendar>("Default"));
        RegisterCalendarLibrary(&calendars);
        FileKindServices& services = GetFileKindServices();
        services.filters = &filters;
        services.graphs = &graphs;
        services.formulas = &formulas;
        services.batch = &batch;
        services.batchRecording = [] { return Recording(); };
        services.recordFileCommand = [](const char* name, uint8_t mode, int16_t kind, uint16_t title) {
            Recorded().push_back({name, mode, kind, title});
        };
        Recording() = false;
        Recorded().clear();
        CreateCalendarFileKind();
        CreateFormulaFileKind();
        CreateFileKinds();
        if (!duringStartup_)
            flags.EndStartup(0);
    }
    void TearDown() override
    {
        DestroyFileKinds();
        DestroyFormulaFileKind();
        DestroyCalendarFileKind();
        GetFileKindServices() = FileKindServices{};
        calendars.File().Close();
        RegisterCalendarLibrary(nullptr);
        RegisterSetupFileFlags(nullptr);
        FilesFixture::TearDown();
    }

    static bool& Recording()
    {
        static bool recording = false;
        return recording;
    }
    static std::vector<RecordedOpen>& Recorded()
    {
        static std::vector<RecordedOpen> opens;
        return opens;
    }

    static FileKind& Kind(int16_t id) { return *GetFileKind(id); }
    static SetupLibraryFileKind& Library(int16_t id) { return dynamic_cast<SetupLibraryFileKind&>(Kind(id)); }
    static StreamLibraryFileKind& Stream(int16_t id) { return dynamic_cast<StreamLibraryFileKind&>(Kind(id)); }

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> TakeBoxes()
    {
        std::vector<std::string> texts;
        for (std::size_t i = seenBoxes_; i < boxes().size(); ++i)
            texts.push_back(boxes()[i].text);
        seenBoxes_ = boxes().size();
        return texts;
    }

    // Writes a line library file of the lines.
    std::string WriteLines(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string text = "LINES " + std::to_string(lines.size()) + "\n";
        for (const std::string& line : lines)
            text += line + "\n";
        return temp_.Write(name, text);
    }

    // Set in a test class's constructor: the kinds work as during start-up.
    bool duringStartup_ = false;
    SetupFileFlags flags;
    CalendarLibrary calendars;
    LineLibrary filters{{"All Tasks", "All Resources"}};
    LineLibrary graphs;
    LineLibrary formulas{{"formula"}};
    LineLibrary batch;

private:
    std::size_t seenBoxes_ = 0;
};

}  // namespace filestest
