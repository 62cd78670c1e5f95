// The resources of a table by Res#, Res ID and Resource Name: for each value, the first
// resource in list order that holds it, so that a field naming a resource by one of them finds
// it without a walk over the list. Made by one walk at the first question and kept until
// Forget; an Undo or Redo puts bytes back without telling anyone, so after one it is made
// again, and a question asked in the middle of one is answered by a walk of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class Resource;
class UndoManager;

class ResourceKeyLookup {
public:
    // The first resource from `first` on (list order) whose Res#, Res ID or Resource Name
    // equals the value as a field comparison finds it exactly: a Res# is an int16_t, a text a
    // plain text compared case and all. Null when none holds it; nullopt for any other field.
    std::optional<Resource*> Find(Resource* first, int16_t field, const void* value);
    // Drops what is kept; the next question walks the list again.
    void Forget();

private:
    void MakeCurrent(Resource* first);

    bool made_ = false;
    const UndoManager* manager_ = nullptr;
    uint32_t walkCount_ = 0;
    std::unordered_map<int16_t, Resource*> numbers_;
    std::unordered_map<std::string, Resource*> ids_;
    std::unordered_map<std::string, Resource*> names_;
};
