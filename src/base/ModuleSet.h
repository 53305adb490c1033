#pragma once
// The state of the program's modules: one object of each module class (a
// dialog's form, its lists, its flags; a layer's named hooks), kept in the
// program state and reached through Module<T>() (base/AppState.h). Made on
// first use; ResetApp drops them all, so a test starts every module fresh.
// Which dialog number routes to which module is the dialog table
// (app/DialogModules.cpp).
//
//     namespace {
//     struct AboutBoxState {  // in the module's own .cpp
//         QPointer<TForm> form;
//         ~AboutBoxState() { delete form.data(); }
//     };
//     }  // namespace
//     ... Module<AboutBoxState>().form ...

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace mv {

class ModuleSet final {
public:
    ModuleSet() = default;
    ModuleSet(const ModuleSet&) = delete;
    ModuleSet& operator=(const ModuleSet&) = delete;
    // Destroys the modules, the newest first; once the application object is
    // gone (the end of the process) they are left alone, since their windows
    // can no longer be deleted.
    ~ModuleSet();

    // The object of module class M, made (default-constructed) on first use.
    template <class M>
    M& Get() {
        const std::type_index key(typeid(M));
        for (const Entry& e : entries_)
            if (e.key == key) return *static_cast<M*>(e.object.get());
        // Made before it is listed: its constructor may reach other modules.
        auto object = Object(new M(), [](void* p) { delete static_cast<M*>(p); });
        M& made = *static_cast<M*>(object.get());
        entries_.push_back({key, std::move(object)});
        return made;
    }

private:
    using Object = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index key;
        Object object;
    };
    std::vector<Entry> entries_;
};

// Runs a named hook: how a lower layer asks for work a module above it owns
// (core opening the template list, the list engine rescheduling reminders)
// without including it. Each layer keeps its hooks in one struct of
// std::function members (forms/FormHooks.h, lists/ListHooks.h,
// core/CoreHooks.h), a module of the program state: ResetApp clears them and
// InstallDialogModules (app/DialogModules.cpp) sets them again. An empty hook
// does nothing and gives an empty result.
template <class R, class... Params, class... Args>
R RunHook(const std::function<R(Params...)>& hook, Args&&... args) {
    if (!hook) return R();
    return hook(std::forward<Args>(args)...);
}

}  // namespace mv
