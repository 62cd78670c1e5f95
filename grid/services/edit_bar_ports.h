// The shared edit bar as a sheet grid sees it: the cell edit field, the field-list popup and
// the OK and Cancel buttons, each through the least interface the grid calls, and the two
// interfaces through which the bar talks back to the grid it is attached to. The edit bar's
// own classes implement the ports; a grid made without them cannot edit.
#pragma once

#include <cstdint>

#include "frame/services/menu_routing.h"
#include "platform/classlib/event.h"
#include "platform/kernel/win_types.h"

class ListBox;

// The command ids of the OK and Cancel buttons of every edit bar.
inline constexpr int16_t kEditBarOkId = 422;
inline constexpr int16_t kEditBarCancelId = 426;

// What the attached cell edit field calls on its grid.
class EditBarClient {
public:
    // A message of the edit field; 0 leaves it to the field.
    virtual long EditFieldMessage(const Event& event) = 0;
    // The field's text changed.
    virtual long EditChange(const ControlEvt& event) = 0;
    // Keys of the field; true when the grid took them.
    virtual bool EditFieldKeyDown(const KeyEvt& event) = 0;
    virtual bool EditFieldKeyUp(const KeyEvt& event) = 0;

protected:
    EditBarClient() = default;
    virtual ~EditBarClient() = default;
    EditBarClient(const EditBarClient&) = default;
    EditBarClient& operator=(const EditBarClient&) = default;
};

// What the field-list popup calls on the focused grid.
class DropListListener {
public:
    virtual void FillDropList(ListBox& list) = 0;
    virtual void AcceptDropListText(const char* text) = 0;

protected:
    DropListListener() = default;
    virtual ~DropListListener() = default;
    DropListListener(const DropListListener&) = default;
    DropListListener& operator=(const DropListListener&) = default;
};

class CellEditPort {
public:
    virtual void Attach(EditBarClient* client) = 0;
    // Only when that client is attached.
    virtual void Detach(EditBarClient* client) = 0;
    virtual EditBarClient* AttachedClient() const = 0;
    virtual void ShowField() = 0;
    virtual void SetFieldText(const char* text) = 0;
    // Up to size - 1 characters and a NUL.
    virtual void GetFieldText(char* text, int16_t size) const = 0;
    virtual void SetTextLimit(int16_t characters) = 0;
    // Characters from..to (999 for the end).
    virtual void SelectText(int16_t from, int16_t to) = 0;
    virtual void EnableField(bool enabled) = 0;
    virtual win::HWND FieldWindow() const = 0;

protected:
    CellEditPort() = default;
    virtual ~CellEditPort() = default;
    CellEditPort(const CellEditPort&) = default;
    CellEditPort& operator=(const CellEditPort&) = default;
};

class FieldListPort {
public:
    virtual void SetListener(DropListListener* listener) = 0;
    // Only when that listener is set.
    virtual void Detach(DropListListener* listener) = 0;
    virtual DropListListener* Listener() const = 0;
    // Hides the drop button and the list.
    virtual void Hide() = 0;
    virtual void ShowDropButton() = 0;
    virtual void CloseList() = 0;
    virtual win::HWND ListWindow() const = 0;
    virtual win::HWND DropButtonWindow() const = 0;

protected:
    FieldListPort() = default;
    virtual ~FieldListPort() = default;
    FieldListPort(const FieldListPort&) = default;
    FieldListPort& operator=(const FieldListPort&) = default;
};

class EditBarButtonPort {
public:
    // Null clears it.
    virtual void SetCommandListener(CommandListener* listener) = 0;
    virtual CommandListener* Listener() const = 0;
    virtual void ShowButton(bool shown) = 0;
    virtual win::HWND ButtonWindow() const = 0;

protected:
    EditBarButtonPort() = default;
    virtual ~EditBarButtonPort() = default;
    EditBarButtonPort(const EditBarButtonPort&) = default;
    EditBarButtonPort& operator=(const EditBarButtonPort&) = default;
};

// The four parts of one edit bar, any of them null.
struct EditBarParts {
    CellEditPort* field = nullptr;
    FieldListPort* popup = nullptr;
    EditBarButtonPort* okButton = nullptr;
    EditBarButtonPort* cancelButton = nullptr;
};
