// A string list kept in step with a widget's entries (combo, list and radio group items).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../sysutils/Classes.h"

namespace vcl::detail {

// The widget's side of each edit. BoundStrings calls these without checking, so all four must be
// set; an empty std::function throws when called.
struct StringsBinding {
    std::function<void(int index, const std::string& s)> insert;
    std::function<void(int index)> remove;
    std::function<void(int index, const std::string& s)> put;
    std::function<void()> clear;
};

// Reads are answered from items_ alone. Edits change items_ first and then the widget, so a
// callback that reads the list sees the new state.
class BoundStrings : public TStrings {
public:
    explicit BoundStrings(StringsBinding binding) : binding_(std::move(binding)) {}
    int Count() const override { return int(items_.size()); }
    std::string Strings(int index) const override { return items_.at(size_t(index)); }
    void Put(int index, const std::string& s) override
    {
        // at throws on a bad index before the widget is touched.
        items_.at(size_t(index)) = s;
        binding_.put(index, s);
    }
    void Insert(int index, const std::string& s) override
    {
        // Both sides get the clamped index: with three entries, 9 becomes 3 and appends. The
        // inherited Add arrives here too.
        index = std::max(0, std::min(index, Count()));
        items_.insert(items_.begin() + index, s);
        binding_.insert(index, s);
    }
    void Delete(int index) override
    {
        items_.erase(items_.begin() + index);
        binding_.remove(index);
    }
    void Clear() override
    {
        items_.clear();
        binding_.clear();
    }

private:
    StringsBinding binding_;
    std::vector<std::string> items_;
};

}  // namespace vcl::detail
