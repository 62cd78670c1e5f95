#include "frame/status_line.h"

void RefreshMainStatusLine() {}
