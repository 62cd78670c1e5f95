// Drives and DOS path names on the host file system.
//
// The program sees DOS paths: a drive letter, backslashes (slashes are accepted too), names
// that compare without regard to case. Drive C: is the host's "/"; further drives come from
// the setting KW6_DRIVES, a list such as "D=/mnt/data;E=/media/usb,removable;F=/srv,remote;
// G=/media/cd,cdrom,label=PLANS". Names are long and keep their case; a lookup that fails
// exactly retries without regard to case, one path component at a time. Names are in the
// program's character set, Windows-1252; the host's UTF-8 names are converted both ways
// (see host_names.h).
//
// The current drive and the current directory of every drive belong to this layer, never to
// the process (no chdir): at start (and after ResetDrives) they are the host's working
// directory as a DOS path.
#pragma once

#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

struct DriveInfo {
    std::string hostRoot;  // absolute host directory, no trailing slash except for "/"
    bool remote = false;
    bool removable = false;
    bool cdrom = false;
    std::string label;  // volume label, empty when the drive has none
};

// A DOS path resolved to a host path. parts are the components below the drive's root, in
// the case found on disk for those that exist.
struct ResolvedPath {
    uint8_t drive = 0;  // 1 = A
    std::vector<std::string> parts;
    std::string host;
    bool exists = false;       // the last component exists (file or directory)
    bool isDirectory = false;  // ... and is a directory
    uint32_t hostMode = 0;     // ... and its host mode as the resolution found it (0 for a root)

    std::string DosForm() const;  // "C:\DIR\NAME" in canonical form
};

// Maps drive letter ('A'..'Z', either case) to a host directory; replaces a mapping.
// FALSE for a letter out of range or a root that is not an absolute path.
BOOL MapDrive(char letter, const std::string& hostRoot, bool removable = false, bool remote = false, bool cdrom = false,
              const std::string& label = std::string());
void UnmapDrive(char letter);
// Back to the start-up state: C: is "/", the drives of KW6_DRIVES, current drive and
// directory from the host's working directory.
void ResetDrives();
// The drive, or null when it is not mapped (1 = A).
const DriveInfo* FindDrive(uint8_t drive);

// DOS current drive services. Drive numbers here are 0 = A as DOS counts them in 19h/0Eh.
uint8_t DosGetCurrentDrive();
// Makes drive (0 = A) current when it is mapped; returns the number of drive letters (26).
uint8_t DosSelectDrive(uint8_t drive);
// Bit i set when drive i + 1 (1 = A) is mapped.
uint32_t DosGetDriveMap();
// The current directory of drive (0 current, 1 = A), without drive and leading backslash,
// NUL-ended into buffer. 15 for a drive that is not mapped; 111 when it does not fit.
uint16_t DosGetCurrentDirectory(uint8_t drive, char* buffer, uint16_t size);
// Changes the current directory of the path's drive (the current drive is not changed).
// 3 when the directory does not exist.
uint16_t DosChangeDirectory(const char* path);

// Drive queries of the device control service. drive: 1 = A. 15 when the drive is not
// mapped. Removable: answer 0 removable, 1 fixed; remote and CD-ROM drives do not answer it
// (1, invalid function). Remote: the device attributes, with 0x1000 for a remote drive.
uint16_t DosIoctlIsRemovable(uint8_t drive, uint16_t& answer);
uint16_t DosIoctlIsRemote(uint8_t drive, uint16_t& attributes);
constexpr uint16_t kDosDeviceRemote = 0x1000;
// The CD-ROM extension: how many CD-ROM drives there are, and whether drive (0 = A) is one.
uint16_t CdromDriveCount();
bool IsCdromDrive(uint8_t drive);

// Resolves a DOS path. 0 when the drive is mapped and every directory on the way exists (the
// last component may be missing: see exists); 3 when a directory on the way is missing or
// the path is empty; 15 for a drive that is not mapped; 206 for a path too long for the host.
uint16_t ResolveDosPath(const char* dosPath, ResolvedPath& out);

// Conversions for names given on the command line and for tests. DosPathToHostPath resolves
// as above and also succeeds when the last component is missing.
uint16_t DosPathToHostPath(const char* dosPath, std::string& hostPath);
// A host path (relative ones to the host's working directory) as a DOS path on the mapped
// drive with the longest root that holds it. 87 when a component holds a backslash.
uint16_t HostPathToDosPath(const std::string& hostPath, std::string& dosPath);

// Case-insensitive comparison of names as the file system does it (ASCII letters folded).
bool SameFileName(const std::string& a, const std::string& b);

}  // namespace win
