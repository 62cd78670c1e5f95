// The text of a LongText field of a record (Task Name, Notes, codes, texts).
#pragma once

#include <string>

using RecordString = std::string;
