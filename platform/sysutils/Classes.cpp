/*
 * Keeps the ownership tree of components and the operations that string lists share. A component
 * enters its owner's list when constructed and leaves it when destroyed, so deleting an owner
 * takes its whole tree along. TStrings builds its operations on the virtual Insert, Clear, Count
 * and Strings, so a derived list that supplies these gets the rest.
 */
#include "Classes.h"

#include <algorithm>

void TObject::operator delete(TObject* object, std::destroying_delete_t)
{
    // A destroying delete gets the object still alive and the language runs no destructor for it,
    // so all three steps must stand here in this order.
    object->BeforeDestruction();
    object->~TObject();  // virtual: the whole chain, the most derived class first
    ::operator delete(object);
}

void* TObject::operator new(std::size_t size) { return ::operator new(size); }

void TObject::operator delete(void* memory) { ::operator delete(memory); }

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Must come while components_ still exists, because the destructor of each owned component
    // erases itself from it.
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    // Each component unhooks itself from this list as it goes.
    while (!components_.empty()) delete components_.back();
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    for (TComponent* component : components_)
        if (component->Name() == name) return component;
    return nullptr;
}

int TStrings::Add(const std::string& s)
{
    Insert(Count(), s);
    return Count() - 1;
}

std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
    return text;
}

void TStrings::SetText(const std::string& text)
{
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        Add(text.substr(start, end - start));
        // CR LF counts as one break, so a CR LF LF b gives three lines: a, an empty one and b. A
        // break at the very end adds no empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void TStrings::Assign(const TStrings& source)
{
    // Without this check Clear would empty the source before it is copied.
    if (&source == this) return;
    Clear();
    for (int i = 0; i < source.Count(); ++i) Add(source.Strings(i));
}

int TStrings::IndexOf(const std::string& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) == s) return i;
    return -1;
}

void TStringList::Insert(int index, const std::string& s)
{
    // With three items, index -1 inserts at the front and 9 appends.
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), s);
}

void TStringList::Delete(int index) { items_.erase(items_.begin() + index); }

int TStringList::Add(const std::string& s)
{
    items_.push_back(s);
    return Count() - 1;
}
