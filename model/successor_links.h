// The links that name a task as their predecessor, chained under that task, so that a task's
// successors are found without a walk of its project. A link stands in the chain of the task
// it names exactly while it stands in its successor's predecessor list; the link commands
// (model/link.h) keep the two together, with undo.
#pragma once

class Link;

struct SuccessorLinks {
    Link* first = nullptr;

    SuccessorLinks() = default;
    SuccessorLinks(const SuccessorLinks&) = delete;
    SuccessorLinks& operator=(const SuccessorLinks&) = delete;
    // A task that is freed while links still name it (a whole project closed, a damaged file
    // given up) leaves them out of any chain, so that freeing them later touches nothing of it.
    ~SuccessorLinks();
};
