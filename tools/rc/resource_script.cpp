/*
 * Compares resource names and gives the word for a resource type number, with RESOURCE for an
 * unlisted one.
 */
#include "tools/rc/resource_script.h"

#include <strings.h>

namespace rc {

bool ResName::Matches(const ResName& other) const
{
    // When either side is an id both must be, so id 5 differs from the text name "5".
    if (isId || other.isId)
        return isId && other.isId && id == other.id;
    return ::strcasecmp(name.c_str(), other.name.c_str()) == 0;
}

const char* TypeKeyword(uint16_t type)
{
    switch (type) {
    case kTypeCursor:
        return "CURSOR";
    case kTypeBitmap:
        return "BITMAP";
    case kTypeIcon:
        return "ICON";
    case kTypeMenu:
        return "MENU";
    case kTypeDialog:
        return "DIALOG";
    case kTypeString:
        return "STRING";
    case kTypeAccelerator:
        return "ACCELERATORS";
    default:
        return "RESOURCE";
    }
}

}  // namespace rc
