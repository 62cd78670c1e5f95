/*
 * Joins, splits and rewrites DOS path texts without touching the disk. The joining and splitting
 * functions copy their String arguments into std::string, work on the copies and store results
 * through Assign, which leaves either the whole text or an empty one. Since the inputs are copied
 * first, a result may go into the same String as an input. The splitters answer flags for what
 * they found or could not store.
 */
#include "core/dos_path.h"

#include "core/string.h"

#include <string>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsSeparatorOrColon(char c) { return IsSeparator(c) || c == ':'; }

std::string TextOf(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

// Sets out to text whole, or leaves it empty and answers false.
bool Assign(String& out, const std::string& text)
{
    if (text.size() > std::size_t(kMaxTextLength)) {
        out.Clear();
        return false;
    }
    out = text.c_str();
    // The text is handed over as a C string, so a null character inside would cut it short;
    // comparing the lengths catches that.
    if (std::size_t(out.Length()) != text.size()) {
        out.Clear();
        return false;
    }
    return true;
}

// An empty part answers 0 and one that does not fit answers only kPathPartTooLong, so flag means
// present and stored.
uint16_t AssignPart(String& out, const std::string& text, uint16_t flag)
{
    if (!Assign(out, text))
        return kPathPartTooLong;
    return text.empty() ? 0 : flag;
}

// No separator is added after a colon, so C: and A.TXT give C:A.TXT, which is relative to the
// drive's current directory. An empty name still adds one: C:\DOC becomes C:\DOC\.
void AppendPart(std::string& path, const std::string& name)
{
    if (!path.empty() && !IsSeparatorOrColon(path.back()))
        path += '\\';
    path += name;
}

void AppendExtension(std::string& path, const std::string& ext)
{
    if (!ext.empty() && ext[0] != '.')
        path += '.';
    path += ext;
}

std::string DrivePart(const std::string& path) { return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ""; }

std::string DirectoryPart(const std::string& path)
{
    for (std::size_t i = path.size(); i-- > 0;) {
        char c = path[i];
        bool ends = IsSeparator(c) || (c == '.' && (i == 0 || IsSeparator(path[i - 1])));
        if (!ends)
            continue;
        std::size_t start = path.size() >= 2 && path[1] == ':' ? 2 : 0;
        return i + 1 > start ? path.substr(start, i + 1 - start) : std::string();
    }
    return std::string();
}

std::string FileNamePart(const std::string& path)
{
    std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The extension with its period, or empty; see SplitExtension.
std::string ExtensionPart(const std::string& name)
{
    int passed = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if (IsSeparatorOrColon(c))
            return std::string();
        if (c == '.') {
            // A period that starts the name begins no extension, so .INI has none.
            if (i == 0 || IsSeparatorOrColon(name[i - 1]))
                return std::string();
            return name.substr(i);
        }
        // At most three characters may follow the period: A.TXT gives .TXT, while A.HTML has no
        // extension and stays whole as the base name.
        if (++passed > 3)
            return std::string();
    }
    return std::string();
}

bool HasWildcard(const std::string& path) { return path.find_first_of("?*") != std::string::npos; }

}  // namespace

bool AppendPathPart(String& path, const String& name)
{
    std::string text = TextOf(path);
    AppendPart(text, TextOf(name));
    return Assign(path, text);
}

bool JoinPath(String& out, const String& dir, const String& name)
{
    std::string text = TextOf(dir);
    AppendPart(text, TextOf(name));
    return Assign(out, text);
}

bool MakePath(String& out, const String& dir, const String& name, const String& ext)
{
    std::string text = TextOf(dir);
    AppendPart(text, TextOf(name));
    AppendExtension(text, TextOf(ext));
    return Assign(out, text);
}

bool MakeDrivePath(String& out, const String& drive, const String& dir, const String& name)
{
    std::string text = TextOf(drive) + TextOf(dir);
    AppendPart(text, TextOf(name));
    return Assign(out, text);
}

bool MakeFullPath(String& out, const String& drive, const String& dir, const String& name, const String& ext)
{
    std::string text = TextOf(drive) + TextOf(dir);
    AppendPart(text, TextOf(name));
    AppendExtension(text, TextOf(ext));
    return Assign(out, text);
}

uint16_t SplitDrive(const String& path, String& out) { return AssignPart(out, DrivePart(TextOf(path)), kPathDrive); }

uint16_t SplitDirectory(const String& path, String& out)
{
    return AssignPart(out, DirectoryPart(TextOf(path)), kPathDirectory);
}

uint16_t SplitFileName(const String& path, String& out)
{
    // Wildcards are sought in the whole path, so one in a directory name counts too.
    std::string text = TextOf(path);
    uint16_t flags = AssignPart(out, FileNamePart(text), kPathFileName);
    if (HasWildcard(text))
        flags |= kPathWildcard;
    return flags;
}

uint16_t SplitExtension(const String& name, String& out)
{
    return AssignPart(out, ExtensionPart(TextOf(name)), kPathExtension);
}

uint16_t SplitPath4(const String& path, String& drive, String& dir, String& base, String& ext)
{
    std::string text = TextOf(path);
    std::string name = FileNamePart(text);
    std::string extension = ExtensionPart(name);
    uint16_t flags = AssignPart(drive, DrivePart(text), kPathDrive);
    flags |= AssignPart(dir, DirectoryPart(text), kPathDirectory);
    flags |= AssignPart(base, name.substr(0, name.size() - extension.size()), kPathFileName);
    flags |= AssignPart(ext, extension, kPathExtension);
    if (HasWildcard(text))
        flags |= kPathWildcard;
    return flags;
}

uint16_t SplitPath(const String& path, String& dir, String& base, String& ext)
{
    std::string text = TextOf(path);
    std::string drive = DrivePart(text);
    std::string directory = DirectoryPart(text);
    std::string name = FileNamePart(text);
    std::string extension = ExtensionPart(name);
    // Taken from the parts found, before storing, so drive and directory stay flagged even when
    // the joined text is too long. SplitPath4 instead loses the flag of a part that does not fit.
    uint16_t flags = (drive.empty() ? 0 : kPathDrive) | (directory.empty() ? 0 : kPathDirectory);
    if (!Assign(dir, drive + directory))
        flags |= kPathPartTooLong;
    flags |= AssignPart(base, name.substr(0, name.size() - extension.size()), kPathFileName);
    flags |= AssignPart(ext, extension, kPathExtension);
    if (HasWildcard(text))
        flags |= kPathWildcard;
    return flags;
}

uint16_t SplitDirAndName(const String& path, String& dir, String& name)
{
    std::string text = TextOf(path);
    std::string drive = DrivePart(text);
    std::string directory = DirectoryPart(text);
    std::string file = FileNamePart(text);
    uint16_t flags = (drive.empty() ? 0 : kPathDrive) | (directory.empty() ? 0 : kPathDirectory);
    if (!Assign(dir, drive + directory))
        flags |= kPathPartTooLong;
    flags |= AssignPart(name, file, kPathFileName);
    if (!ExtensionPart(file).empty())
        flags |= kPathExtension;
    if (HasWildcard(text))
        flags |= kPathWildcard;
    return flags;
}

uint16_t SplitDriveDirName(const String& path, String& drive, String& dir, String& name)
{
    std::string text = TextOf(path);
    std::string file = FileNamePart(text);
    uint16_t flags = AssignPart(drive, DrivePart(text), kPathDrive);
    flags |= AssignPart(dir, DirectoryPart(text), kPathDirectory);
    flags |= AssignPart(name, file, kPathFileName);
    if (!ExtensionPart(file).empty())
        flags |= kPathExtension;
    if (HasWildcard(text))
        flags |= kPathWildcard;
    return flags;
}

// Answers whether the path had an extension, not whether it was changed. Without force an existing
// one stays; with force, A.TXT and BAK give A.BAK, and an empty ext removes the old one.
bool ReplaceExtension(String& path, const String& ext, bool force)
{
    std::string text = TextOf(path);
    std::string old = ExtensionPart(text);
    const bool had = !old.empty();
    if (!had || force) {
        std::string replaced = text.substr(0, text.size() - old.size());
        AppendExtension(replaced, TextOf(ext));
        // Assign empties its target when the text does not fit, so the old path is kept here to be
        // put back.
        String copy(path);
        if (!Assign(path, replaced))
            path = copy;  // the whole path, never a cut one
    }
    return had;
}

bool AbbreviatePath(const String& path, String& out, int maximum)
{
    std::string text = TextOf(path);
    if (int(text.size()) <= maximum)
        return Assign(out, text);
    // Keeps the first three characters and the last maximum - 12: a path of 30 characters with
    // maximum 20 becomes 3 + 3 + 8 = 14. With a maximum of 12 or less no tail is added.
    std::string shortened = text.substr(0, 3) + "...";
    if (maximum > 12)
        shortened += text.substr(text.size() - std::size_t(maximum - 12));
    return Assign(out, shortened);
}

// Uses the first character only, in either case: c is 99, less 32 is 67, less 64 is 3, so drive A
// is 1.
int16_t DriveNumber(const String& path)
{
    char c = path[0];
    if (c >= 'a' && c <= 'z')
        c = char(c - 32);
    return int16_t(c - 64);
}

// Inverse of DriveNumber for 1 to 26: 3 gives C.
char DriveLetter(int16_t number) { return char(number + 64); }

bool LastPathComponent(const String& path, String& out) { return Assign(out, FileNamePart(TextOf(path))); }
