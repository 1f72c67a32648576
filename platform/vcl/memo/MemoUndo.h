// The undo of a memo, as an edit control has it: one step, and undoing it makes the step
// that undoes the undo. Keys typed one after the other make one step, and so do the
// characters that Backspace or Delete take away one after the other.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vcl::memo {

enum class EditKind { Typing, Backspace, Delete, Other };

class MemoUndo {
public:
    // What an edit replaced: `removed` stood at `from`, `insertedLength` bytes stand there now.
    struct Step {
        size_t from = 0;
        std::string removed;
        size_t insertedLength = 0;
        EditKind kind = EditKind::Other;
    };

    void Clear() { step_.reset(); }
    bool CanUndo() const { return step_.has_value(); }
    // Takes `removed` over: the step that undoes an undo keeps the bytes it took away, not a copy.
    void Record(EditKind kind, size_t from, std::string removed, size_t insertedLength);
    std::optional<Step> Take() { return std::exchange(step_, std::nullopt); }

private:
    std::optional<Step> step_;
};

}  // namespace vcl::memo
