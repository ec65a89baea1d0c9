#pragma once

#include <string>
#include <vector>

#include "engine/stage/group.h"

namespace drunvald {

class Rect;

/// A plain question over the whole game, which runs on behind it. It needs no picture and no scene, and it takes all
/// input until a button is chosen: Enter chooses the marked one, the arrows move the mark and Escape chooses the last.
/// Made with `engine.overlay.add<NativeAlert>({...})`.
class NativeAlert : public Group {
public:
    struct Params {
        std::string title;
        std::string message;
        std::vector<std::string> buttons = {"OK"};
        /// Gets the button's number, from 1.
        std::function<void(int)> onChoice;
    };

    NativeAlert(Group& parent, Params params);

    void pressKey(const KeyEvent& key);

private:
    void addButton(Group& panel, int number, Bounds area);
    void mark(int number);
    void choose(int number);

    Params params_;
    std::vector<Rect*> faces_;
    int marked_ = 1;
};

}  // namespace drunvald
