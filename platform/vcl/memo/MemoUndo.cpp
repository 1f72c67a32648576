/*
 * Decides whether an edit continues the kept undo step or replaces it, by comparing its kind and
 * place with that step.
 */
#include "MemoUndo.h"

namespace vcl::memo {

void MemoUndo::Record(EditKind kind, size_t from, std::string removed, size_t insertedLength)
{
    if (step_ && step_->kind == kind) {
        Step& last = *step_;
        const bool typedOn = kind == EditKind::Typing && removed.empty() &&
                             from == last.from + last.insertedLength;
        // Erasing backwards, the new bytes must end where the step began: "c" taken from 2, then
        // "b" from 1, becomes "bc" at 1.
        const bool erasedBack = kind == EditKind::Backspace && insertedLength == 0 &&
                                last.insertedLength == 0 && from + removed.size() == last.from;
        const bool erasedOn = kind == EditKind::Delete && insertedLength == 0 &&
                              last.insertedLength == 0 && from == last.from;
        if (typedOn) {
            last.insertedLength += insertedLength;
            return;
        }
        if (erasedBack) {
            last.removed.insert(0, removed);
            last.from = from;
            return;
        }
        if (erasedOn) {
            last.removed += removed;
            return;
        }
    }
    // Typing over a selection lands here because `removed` is not empty; the keys after it extend
    // that step.
    step_ = Step{from, std::move(removed), insertedLength, kind};
}

}  // namespace vcl::memo
