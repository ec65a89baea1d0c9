#pragma once

#include <any>
#include <map>
#include <string>

#include "engine/stage/group.h"

namespace drunvald {

/// One screen of the game, and the group that holds its view. It is made anew for every visit and removed when left.
class Scene : public Group {
public:
    explicit Scene(Group& parent) : Group(parent) {}

    const std::string& name() const { return name_; }
    /// What the scene was loaded or entered with, or null when that is no `T`.
    template <class T>
    const T* params() const {
        return std::any_cast<T>(&params_);
    }
    const std::any& anyParams() const { return params_; }

protected:
    /// Builds the view. The name and the parameters are known from here on.
    virtual void create() {}
    virtual void willShow() {}
    virtual void didShow() {}
    virtual void willHide() {}
    virtual void didHide() {}

private:
    friend class Scenes;

    std::string name_;
    std::any params_;
};

enum class SceneEffect { None, SlideLeft, SlideRight };

struct SceneChange {
    std::any params;
    SceneEffect effect = SceneEffect::None;
    double time = 500;
};

/// Knows the scenes by name and leads from one to the next. A change is made at the end of the frame that asks for it,
/// in this order: the old scene's `willHide`, the new one's `create` and `willShow`, the effect (which takes no input),
/// the old one's `didHide` and removal, the new one's `didShow`.
class Scenes {
public:
    using Factory = std::function<Scene&(Group& parent)>;

    explicit Scenes(Group& stage) : stage_(stage) {}

    void define(std::string name, Factory factory);
    /// Defines a scene that is made as `T(parent, services...)`. The services are kept by reference.
    template <class T, class... Services>
    void define(std::string name, Services&... services) {
        define(std::move(name),
               Factory([&services...](Group& parent) -> Scene& { return parent.add<T>(services...); }));
    }

    /// Of several calls before the change is made, the last counts. An unknown name is logged.
    void gotoScene(std::string_view name, SceneChange change = {});
    /// Creates the scene now and keeps it hidden until it is gone to.
    void loadScene(std::string_view name, std::any params = {});
    /// Discards a scene that was loaded and not yet shown, or the one of that name that is being left: it hides for
    /// good at once, so that a new one can take its place.
    void removeScene(std::string_view name);

    /// The scene that is shown or on its way in.
    Scene* current() const { return current_.get(); }
    std::string_view currentName() const;
    std::string_view previousName() const { return previousName_; }
    bool isChanging() const { return request_ || isSliding_; }
    /// The group that holds every scene.
    Group& stage() const { return stage_; }

private:
    friend class Engine;

    struct Request {
        std::string name;
        SceneChange change;
    };

    bool isDefined(std::string_view name) const;
    Scene& make(std::string_view name);
    void makeRequestedChange();
    void slide(Scene& to, const SceneChange& change);
    void finishChange();
    void discardLeaving();

    Group& stage_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, Ref<Scene>, std::less<>> loaded_;
    std::optional<Request> request_;
    Ref<Scene> current_;
    /// The scene that the change in progress leaves.
    Ref<Scene> leaving_;
    std::string previousName_;
    bool isSliding_ = false;
};

}  // namespace drunvald
