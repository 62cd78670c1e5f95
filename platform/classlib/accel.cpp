/*
 * Ties an accelerator table's registration with the current application to the object's lifetime.
 * The destructor unregisters the table before destroying it, so the message loop can't translate
 * with a dead handle.
 */
#include "platform/classlib/accel.h"

#include "platform/classlib/app.h"
#include "platform/classlib/window.h"
#include "platform/kernel/resources.h"
#include "platform/user/menus.h"

Accel::Accel(uint16_t resourceId, Window& window)
    : table_(win::LoadAccelerators(0, win::MAKEINTRESOURCE(resourceId))), window_(window.Handle())
{
    if (table_ && window_)
        if (App* app = App::Current())
            app->AddAccelerators(window_, table_);
}

Accel::~Accel()
{
    if (!table_)
        return;
    if (App* app = App::Current())
        app->RemoveAccelerators(window_, table_);
    win::DestroyAccelerators(table_);
}
