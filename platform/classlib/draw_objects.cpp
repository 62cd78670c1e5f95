// The draw objects are plain values; Window::Draw draws them.
#include "platform/classlib/draw_objects.h"
