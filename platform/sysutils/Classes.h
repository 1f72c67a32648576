// Objects, components, string lists and event signatures of the control library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
    // Runs while the whole object still stands, before the first of its destructors.
    virtual void BeforeDestruction() {}
    // Every delete of an object, whoever deletes it and through whatever pointer, runs
    // BeforeDestruction before the destructors: a base's destructor could no longer
    // reach the members of the classes built on it.
    void operator delete(TObject* object, std::destroying_delete_t);
    // The memory itself comes from and goes back to the global functions. The plain pair
    // frees an object whose constructor threw (there is no object yet to destroy) and
    // tells the compiler that new and delete of objects belong together.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A component owns the components created with it as owner and frees them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_[size_t(index)]; }
    TComponent* FindComponent(const std::string& name) const;
    // Frees the owned components, last made first. A window calls it before its own parts
    // go, so that no component outlives what it stands on.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

// An ordered list of strings. Controls hand out lists bound to their items.
class TStrings : public TObject {
public:
    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    virtual void Put(int index, const std::string& s) = 0;
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Add(const std::string& s);
    // Lines joined with CR LF, each line followed by one.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    void Assign(const TStrings& source);
    int IndexOf(const std::string& s) const;
    std::string operator[](int index) const { return Strings(index); }
};

class TStringList : public TStrings {
public:
    int Count() const override { return int(items_.size()); }
    std::string Strings(int index) const override { return items_.at(size_t(index)); }
    void Put(int index, const std::string& s) override { items_.at(size_t(index)) = s; }
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    int Add(const std::string& s) override;

private:
    std::vector<std::string> items_;
};
